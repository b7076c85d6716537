/*
 * Answers tools' requests for folder paths and resource selections from one process-wide record,
 * so what the host sets through the static functions reaches requesters made before or after. A
 * factory creates the requesters by ProgID and gives up their ownership, keeping only a count of
 * those alive, by which it says whether the plug-in may unload. GetToolPath reads the record at
 * each call, so a changed folder or answer takes effect at once.
 */
#include "InfoRequestor.h"

#include <tallyboard/AutomationError.h>

#include <QCoreApplication>

#include <memory>

namespace tallyboard::host {

namespace {

struct RequestorSettings {
    QString toolsFolder;
    CInfoRequestor::ToolPathAnswer toolPathAnswer;
    bool creatable = true;
    QList<ResourceSelection> selections;
};

RequestorSettings& settings()
{
    static RequestorSettings instance;
    return instance;
}

} // namespace

CInfoRequestor::CInfoRequestor(QObject* parent)
    : QObject(parent)
{
}

CInfoRequestor::~CInfoRequestor() = default;

QString CInfoRequestor::GetToolPath(const QString& ToolName, const QString& SubFolder)
{
    if (ToolName.isEmpty())
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("GetToolPath needs a tool name"));
    // A set answer replaces the folder rule below entirely; an empty name has already thrown by
    // then.
    if (settings().toolPathAnswer)
        return settings().toolPathAnswer(ToolName, SubFolder);
    QString path = toolsFolder();
    // Leaves exactly one slash before the name: "/t//" with "Quiz" and no SubFolder gives
    // "/t/Quiz/".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    path += QLatin1Char('/') + ToolName + QLatin1Char('/');
    if (!SubFolder.isEmpty())
        path += SubFolder + QLatin1Char('/');
    return path;
}

bool CInfoRequestor::SelectResources(const QString& ResourceName, const QString& Folder)
{
    settings().selections.append({ResourceName, Folder});
    return true;
}

void CInfoRequestor::setToolsFolder(const QString& folder)
{
    settings().toolsFolder = folder;
}

void CInfoRequestor::setToolPathAnswer(ToolPathAnswer answer)
{
    settings().toolPathAnswer = std::move(answer);
}

void CInfoRequestor::setCreatable(bool creatable)
{
    settings().creatable = creatable;
}

bool CInfoRequestor::creatable()
{
    return settings().creatable;
}

QString CInfoRequestor::toolsFolder()
{
    if (settings().toolsFolder.isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/tools");
    return settings().toolsFolder;
}

QList<ResourceSelection> CInfoRequestor::selectedResources()
{
    return settings().selections;
}

void CInfoRequestor::clearSelectedResources()
{
    settings().selections.clear();
}

QObject* InfoRequestorFactory::CreateInstance(const QString& ProgID)
{
    if (ProgID != QLatin1String("InfoRequest.CInfoRequestor") || !CInfoRequestor::creatable())
        return nullptr;
    auto requester = std::make_unique<CInfoRequestor>();
    ++m_alive;
    // With this as context the connection ends with the factory, so a requester outliving it never
    // writes to a dead m_alive.
    connect(requester.get(), &QObject::destroyed, this, [this] { --m_alive; });
    return requester.release(); // the caller owns it
}

bool InfoRequestorFactory::CanUnloadNow() const
{
    return m_alive == 0;
}

} // namespace tallyboard::host
