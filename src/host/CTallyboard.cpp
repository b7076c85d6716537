/*
 * Carries the host's calls through to the tool's window and keeps the host's own window disabled
 * while a start is under way. Init stores the manager, attaches the window, creates the requestor
 * and uses its paths to set the window up. A Message holding a collection then hands over the menu
 * data and runs Startup, which shows the window; Shutdown hides it and reports its last bounds.
 * The flag set when Init disables the host's window ties the paths together: a failed start, a
 * finished Startup, a Message without a collection and the destructor each lead to the window
 * being enabled again.
 */
#include "CTallyboard.h"

#include "model/LearnerName.h"
#include "platform/Conversions.h"
#include "platform/Logging.h"
#include "platform/User32.h"
#include "window/ReportCodes.h"
#include "window/frmTallyboard.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/CreateObject.h>
#include <tallyboard/Version.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

#include <dlfcn.h>

namespace tallyboard {

namespace {

// The text every failure after the window is attached begins with, whatever its cause; what failed
// follows it.
const QString InitFailureText = QStringLiteral("Could not create Information Requestor");

// An AutomationError gives its description as it is; the text of another exception is bytes,
// decoded in the local 8-bit encoding.
QString describe(const std::exception& failure)
{
    if (const auto* error = dynamic_cast<const AutomationError*>(&failure))
        return error->description();
    return QString::fromLocal8Bit(failure.what());
}

// The values the host passes to Init. attachWindow and Startup have no case for Modeless, so it
// and an unlisted number take their default branches: a top-level window shown without an owner.
enum InitType : qint32 { MdiChild = 0, Owned = 1, Modeless = 2, Modal = 3, HostChild = 4 };

// Serves both as the window's title and as the name given to GetToolPath, so changing it also
// changes which folders are asked for.
const QString ToolName = QStringLiteral("Tallyboard");

// The folder holding the library this code was linked into (the plug-in, or a program).
QString ownFolder()
{
    // The address of this very function tells dladdr which library to report:
    // "/opt/tools/libtool.so" gives "/opt/tools". The result is a null string when the lookup
    // fails.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

CTallyboard::CTallyboard()
    : m_MyForm(new frmTallyboard) // owned: deleted in the destructor unless the host's window took it
{
    // The window only announces that the user wants to close it; the request goes on to the host's
    // manager.
    connect(m_MyForm, &frmTallyboard::UserClose, this, &CTallyboard::relayUserClose);
}

CTallyboard::~CTallyboard()
{
    // Released after the application has gone (a tool held in a static): no widget can be
    // destroyed then, nor a window enabled; the host's objects are released all the same.
    if (!QCoreApplication::instance()) {
        // Clearing the guarded pointer forgets the window without deleting it.
        m_MyForm.clear();
    } else {
        // Released between a successful Init and Startup: the host must get its window back.
        giveHostWindowBack();
        // Null, and so harmless to delete, when the host's widget tree has already destroyed the
        // window.
        delete m_MyForm.data();
    }
    // The three interface pointers borrow from the requestor, so they are cleared before it is
    // destroyed.
    m_Mgr = nullptr;
    m_PathInfo = nullptr;
    m_InfoRequest2 = nullptr;
    m_InfoRequest3 = nullptr;
    m_InfoRequestor.reset();
}

// Cast anew at each call, because the host owns the manager and may destroy it: a manager never
// given and one since destroyed both end in the same error.
IToolManager* CTallyboard::manager() const
{
    auto* mgr = qobject_cast<IToolManager*>(m_Mgr.data());
    if (!mgr)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("The tool has no manager"));
    return mgr;
}

// Turns a window that was deleted along with the host's widget tree into an error the host can
// receive, in place of a null dereference.
frmTallyboard& CTallyboard::form() const
{
    if (!m_MyForm)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("The tool's window is gone"));
    return *m_MyForm;
}

// Acts only while the flag is set, so repeated calls do nothing more. The flag is set only after a
// non-zero handle has been stored.
void CTallyboard::giveHostWindowBack()
{
    if (m_DisabledHostWindow) {
        EnableWindow(m_ParentHwnd, true);
        m_DisabledHostWindow = false;
    }
}

void CTallyboard::requireInitialised() const
{
    if (!m_Initialised)
        throw AutomationError(AutomationError::ObjectRequired,
                              QStringLiteral("The tool has not been initialised: Init has not returned True"));
}

// The result is always false, so that Init can report a failure and return in one statement.
bool CTallyboard::trap(qint32 code, const QString& text)
{
    // A failed start must not leave the host unusable.
    giveHostWindowBack();
    // Comes after the host's window is enabled, since manager() may throw and would otherwise
    // leave it disabled.
    manager()->ReportError(m_ResID, code, text);
    return false;
}

// Only the two child modes change the window here; an Owned window gets its owner later, in
// Startup.
void CTallyboard::attachWindow()
{
    frmTallyboard& window = form();
    window.Load();
    const WId hwnd = window.hWnd();
    switch (m_InitType) {
    case MdiChild:
        // An MDI child belongs to the client area inside the host's frame, not to the frame
        // itself, hence the search by class name.
        SetParent(hwnd, FindWindowEx(m_ParentHwnd, 0, QStringLiteral("MDIClient"), QString()));
        // The current style is read and extended, so the bits already set are kept.
        SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | WS_CHILD);
        SetWindowLong(hwnd, GWL_EXSTYLE,
                      (GetWindowLong(hwnd, GWL_EXSTYLE) & ~WS_EX_APPWINDOW) | WS_EX_MDICHILD);
        break;
    case HostChild:
        SetParent(hwnd, m_ParentHwnd);
        SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | WS_CHILD);
        break;
    default:
        break;
    }
}

bool CTallyboard::Init(QObject* Mgr, const QString& ResID, bool UseMainAppResources, qint32 InitType,
                       WId ParentHwnd)
{
    if (ParentHwnd != 0) {
        m_ParentHwnd = ParentHwnd;
        EnableWindow(ParentHwnd, false);
        m_DisabledHostWindow = true;
    }
    // Checked before the manager, identifier or mode is stored, so a wrong object leaves those of
    // an earlier Init in place.
    if (!qobject_cast<IToolManager*>(Mgr)) {
        if (ParentHwnd != 0)
            EnableWindow(ParentHwnd, true);
        m_DisabledHostWindow = false;
        throw AutomationError(AutomationError::TypeMismatch, QStringLiteral("Mgr is not a tool manager"));
    }
    m_Mgr = Mgr;
    m_ResID = ResID;
    m_InitType = InitType;
    form().setMyID(ResID);

    try {
        attachWindow();
    } catch (const std::exception& failure) {
        logSwallowed("Init: attaching the window", failure); // the host gets the code alone
        return trap(ReportCode::AttachWindow, QString());
    }

    // Code 12 for every failure from here on; the text says which step failed and why.
    QString step;
    // Each step is named before it runs, so the handler below can tell which one threw. A failure
    // in SelectResources gives "Could not create Information Requestor: SelectResources: " and
    // then the cause.
    try {
        step = QStringLiteral("InfoRequest.CInfoRequestor could not be created");
        m_InfoRequestor = CreateObject(QStringLiteral("InfoRequest.CInfoRequestor"));
        // One object must offer all three interfaces; the report names the first one lacking, in
        // the order tested below.
        m_InfoRequest2 = qobject_cast<IInfoRequest2*>(m_InfoRequestor.get());
        m_PathInfo = qobject_cast<IPathInfo*>(m_InfoRequestor.get());
        m_InfoRequest3 = qobject_cast<IInfoRequest3*>(m_InfoRequestor.get());
        if (!m_InfoRequest2 || !m_PathInfo || !m_InfoRequest3)
            return trap(ReportCode::InitAfterAttach,
                        InitFailureText + QStringLiteral(": InfoRequest.CInfoRequestor lacks %1")
                                              .arg(!m_InfoRequest2 ? QStringLiteral("IInfoRequest2")
                                                   : !m_PathInfo   ? QStringLiteral("IPathInfo")
                                                                   : QStringLiteral("IInfoRequest3")));

        // Either the manager names the resources, or they are the tool's own, looked for beside
        // its library: the identifier "7" gives "Resource7".
        if (UseMainAppResources) {
            step = QStringLiteral("GetMainResourceName");
            const QString name = manager()->GetMainResourceName();
            step = QStringLiteral("SelectResources");
            m_PathInfo->SelectResources(name, QString());
        } else {
            step = QStringLiteral("SelectResources");
            m_PathInfo->SelectResources(QStringLiteral("Resource") + ResID, ownFolder());
        }

        form().setDefaultWidthPixels(640);
        form().setDefaultHeightPixels(480);
        step = QStringLiteral("GetToolPath(\"%1\", \"\")").arg(ToolName);
        const QString configFolder = m_PathInfo->GetToolPath(ToolName, QString());
        step = QStringLiteral("GetToolPath(\"%1\", \"Gui\")").arg(ToolName);
        const QString resourceFolder = m_PathInfo->GetToolPath(ToolName, QStringLiteral("Gui"));

        step = QStringLiteral("the window's set-up");
        const bool ok = form().Init(configFolder, resourceFolder, m_Mgr);
        // A set-up that returns false is not reported as an error: the manager is asked to close
        // the tool, and the host's window is enabled.
        if (!ok) {
            step = QStringLiteral("RequestClose");
            manager()->RequestClose(ResID);
            EnableWindow(ParentHwnd, true);
            m_DisabledHostWindow = false;
        }
        m_Initialised = m_Initialised || ok; // a second Init that fails leaves the first one's window working
        // After success the host's window stays disabled until Startup has shown the tool's
        // window.
        return ok;
    } catch (const std::exception& failure) {
        logSwallowed("Init", failure);
        return trap(ReportCode::InitAfterAttach, InitFailureText + QStringLiteral(": ") + step + QStringLiteral(": ") +
                                                     describe(failure));
    }
}

void CTallyboard::Startup()
{
    // Without menu data this returns quietly, even before Init, so the host may call it early;
    // Message calls it again once the data is there.
    frmTallyboard& window = form();
    if (!window.MenuData())
        return;
    requireInitialised();
    // However showing the window ends, the host gets its window back (from the destructor when
    // the host released the tool during a modal session).
    const auto enableHost = qScopeGuard([self = QPointer<CTallyboard>(this)] {
        // Tests the handle and not the flag, so the host's window is enabled here even if the flag
        // is already down.
        if (self && self->m_ParentHwnd != 0) {
            EnableWindow(self->m_ParentHwnd, true);
            self->m_DisabledHostWindow = false;
        }
    });
    window.Startup();
    window.setWindowTitle(ToolName);
    switch (m_InitType) {
    case Owned:
        // The owner is null when the manager's main form is not a widget.
        window.ShowModeless(qobject_cast<QWidget*>(manager()->GetMainForm()));
        break;
    case Modal:
        // The tool may be gone when this returns, so nothing after it may touch a member except
        // through the guard's checked pointer.
        window.ShowModal();
        break;
    default:
        window.ShowModeless();
        break;
    }
}

void CTallyboard::Shutdown()
{
    frmTallyboard& window = form();
    // The bounds are read before the window is hidden and unloaded, for the report that ends the
    // shutdown.
    const float top = window.Top();
    const float left = window.Left();
    const float width = window.Width();
    const float height = window.Height();
    window.HideWindow();
    window.Unload();
    manager()->ReportShutdown(m_ResID, left, top, width, height);
}

// The type held in the variant decides the meaning: an object is menu data, a string a progress
// file's path, a list a position. Other types are ignored.
void CTallyboard::Message(const QVariant& Msg)
{
    if (!Msg.isValid())
        return;
    if (Msg.metaType().flags() & QMetaType::PointerToQObject) {
        QObject* collection = Msg.value<QObject*>();
        // Checked before anything changes: a call that fails leaves nothing behind.
        if (collection)
            requireInitialised();
        form().setMenuData(collection);
        // With a collection, only the local pointer is read after this call, because a modal
        // session may end with the tool released.
        Startup();
        // No menu data: no start is coming, and the host gets its window back.
        if (!collection)
            giveHostWindowBack();
        return;
    }
    if (Msg.metaType().id() == QMetaType::QString) {
        ProgressDataFileMessage(Msg.toString());
        return;
    }
    if (Msg.metaType().id() == QMetaType::QVariantList) {
        // Element 0 is not used: a list of 0, 120, 80 puts the left edge at 120 and the top at 80.
        const QVariantList position = Msg.toList();
        const auto element = [&position](qsizetype index) {
            if (position.size() <= index)
                throw AutomationError(AutomationError::SubscriptOutOfRange,
                                      QStringLiteral("A position has its left and top at elements 1 and 2"));
            return toSingle(position.at(index));
        };
        // The left edge is set before the top is looked at.
        frmTallyboard& window = form();
        window.setLeft(element(1));
        window.setTop(element(2));
    }
}

// An empty path is still passed on to the window, but the user name stays as it was.
void CTallyboard::ProgressDataFileMessage(const QString& path)
{
    form().setProgressDataFile(path);
    if (!path.isEmpty())
        form().setUserName(learnerNameFromPath(path));
}

// An invalid variant stands for an argument left out and keeps the current value, so Move(10)
// changes only the left edge.
void CTallyboard::Move(float Left, const QVariant& Top, const QVariant& Width, const QVariant& Height)
{
    frmTallyboard& window = form();
    const float top = window.Top();
    const float width = window.Width();
    const float height = window.Height();
    window.Move(Left, Top.isValid() ? toSingle(Top) : top, Width.isValid() ? toSingle(Width) : width,
                Height.isValid() ? toSingle(Height) : height);
}

// Shows the window modeless and without an owner, whatever mode Init was given.
void CTallyboard::Show()
{
    form().ShowModeless();
}

void CTallyboard::Hide()
{
    form().HideWindow();
}

// Ignores its arguments; the answer is the same for every caller.
qint32 CTallyboard::DirectConnect(QObject*, const QString&)
{
    return -1;
}

QString CTallyboard::ID() const
{
    return m_ResID;
}

// Null once the window is gone, where form() would throw.
QWidget* CTallyboard::window() const
{
    return m_MyForm.data();
}

void CTallyboard::Reload()
{
    requireInitialised();
    form().Reload();
}

void CTallyboard::setFollowProgressFile(bool follow)
{
    form().setFollowProgressFile(follow);
}

void CTallyboard::setKeyboardNavigation(bool on)
{
    form().setKeyboardNavigation(on);
}

QString CTallyboard::version() const
{
    return QStringLiteral(TALLYBOARD_VERSION_STRING);
}

// Nothing is hidden or unloaded here; that happens when the host calls Shutdown.
void CTallyboard::relayUserClose()
{
    manager()->RequestClose(m_ResID);
}

} // namespace tallyboard
