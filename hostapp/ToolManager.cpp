/*
 * Records what a tool calls on its host, owns the one attached tool and releases it after it asks
 * to be closed. RequestClose only queues the close; closeTool runs later from the event loop,
 * calls Shutdown, then releases the tool at once or, while a hold lasts, leaves that to
 * endReleaseHold. m_closePending stays set from the accepted request to the release, so repeated
 * requests are recorded but cause no second Shutdown.
 */
#include "ToolManager.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/IResTalk.h>

namespace tallyboard::host {

ToolManager::ToolManager(QWidget* mainForm, QObject* parent)
    : QObject(parent)
    , m_mainForm(mainForm)
{
    qRegisterMetaType<HostCall>();
}

ToolManager::~ToolManager() = default;

void ToolManager::ReportShutdown(const QString& ResID, float Left, float Top, float Width, float Height)
{
    record({QStringLiteral("ReportShutdown"), ResID, 0, {}, Left, Top, Width, Height});
}

void ToolManager::RequestClose(const QString& ResID)
{
    record({QStringLiteral("RequestClose"), ResID});
    if (!m_tool || ResID != m_toolResId || m_closePending)
        return;
    // The QPointer captured below turns null if the tool is destroyed before the queued call runs,
    // so closeTool never compares a stale address with a newer tool.
    m_closePending = true;
    // Queued: the tool is still inside the call that asked, and must not be shut down under it.
    QMetaObject::invokeMethod(
        this, [this, requested = QPointer<QObject>(m_tool.get())] { closeTool(requested); },
        Qt::QueuedConnection);
}

void ToolManager::ReportError(const QString& ResID, qint32 Code, const QString& Text)
{
    record({QStringLiteral("ReportError"), ResID, Code, Text});
}

QObject* ToolManager::GetMainForm()
{
    return m_mainForm.data();
}

QString ToolManager::GetMainResourceName()
{
    return m_mainResourceName;
}

void ToolManager::setMainForm(QWidget* mainForm)
{
    m_mainForm = mainForm;
}

void ToolManager::setMainResourceName(const QString& name)
{
    m_mainResourceName = name;
}

void ToolManager::attachTool(std::unique_ptr<QObject> tool, const QString& resId)
{
    if (!tool)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("No tool to attach"));
    if (!qobject_cast<IResTalk*>(tool.get()))
        throw AutomationError(
            AutomationError::TypeMismatch,
            QStringLiteral("A %1 is no tool (IResTalk)").arg(QLatin1String(tool->metaObject()->className())));
    // Both checks come before this line, so a refused object leaves the attached tool, its ID and
    // a pending close as they were.
    m_tool = std::move(tool);
    m_toolResId = resId;
    m_closePending = false;
}

void ToolManager::attachTool(std::unique_ptr<QObject> tool)
{
    // The ID is read before the move. No tool or a wrong object passes through with an empty ID,
    // and the other overload throws for it.
    const auto* talk = tool ? qobject_cast<IResTalk*>(tool.get()) : nullptr;
    const QString resId = talk ? talk->ID() : QString();
    attachTool(std::move(tool), resId);
}

void ToolManager::record(const HostCall& call)
{
    m_calls.append(call);
    // The copy, not the list's element: a receiver may make another call and grow the list.
    emit called(call);
}

void ToolManager::closeTool(QObject* requested)
{
    // Another tool attached meanwhile (or none): the request was not its.
    if (!requested || requested != m_tool.get())
        return;
    // Copied because Shutdown may attach another tool and so change m_toolResId before a failure
    // is recorded.
    const QString resId = m_toolResId;
    try {
        qobject_cast<IResTalk*>(m_tool.get())->Shutdown();
    } catch (const AutomationError& error) {
        record({QStringLiteral("ShutdownFailed"), resId, error.number(), error.description()});
    }
    // m_closePending is left set on this path, since the tool is already shut down and only its
    // release is outstanding.
    if (m_releaseHolds > 0 && m_tool.get() == requested) {
        m_heldRelease = requested;
        return;
    }
    // Shutdown may have attached another tool; release only the one asked for.
    if (m_tool.get() == requested) {
        m_tool.reset();
        m_toolResId.clear();
    }
    m_closePending = false;
    emit toolReleased();
}

void ToolManager::endReleaseHold()
{
    // With two holds, the first call counts down to 1 and returns; the second reaches 0 and
    // releases. A call without a hold does nothing.
    if (m_releaseHolds == 0 || --m_releaseHolds > 0)
        return;
    // Null when no close was held back, or when the held tool has been destroyed since; no
    // toolReleased is emitted then.
    const QPointer<QObject> held = m_heldRelease;
    m_heldRelease = nullptr;
    if (!held)
        return;
    if (m_tool.get() == held) {
        m_tool.reset();
        m_toolResId.clear();
    }
    m_closePending = false;
    emit toolReleased();
}

} // namespace tallyboard::host
