#include "frmTallyboard.h"

#include "model/ProgressData.h"
#include "model/TreeNodes.h"
#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/Logging.h"
#include "platform/MousePointer.h"
#include "platform/Pictures.h"
#include "platform/PointerPosition.h"
#include "platform/Twips.h"
#include "platform/User32.h"
#include "platform/WindowHandle.h"
#include "window/ReportCodes.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/ICollection.h>
#include <tallyboard/IToolManager.h>

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace tallyboard {

namespace {

constexpr int CursorCheckIntervalMs = 250;

QString withoutTrailingSeparator(QString folder)
{
    if (folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

int pixelsX(double twips)
{
    return toInt32(twips / twipsPerPixelX());
}

int pixelsY(double twips)
{
    return toInt32(twips / twipsPerPixelY());
}

SkinLabel* makeLabel(QWidget* window, const char* name)
{
    auto* label = new SkinLabel(QStringLiteral("Main Menu"), window); // owned by the window
    label->setObjectName(QLatin1String(name));
    // Captions and the learner's name are shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    label->setSkinFont(font);
    label->setForegroundRole(QPalette::WindowText);
    label->setBackgroundRole(QPalette::Window);
    label->resize(pixelsX(1170), pixelsY(270));
    return label;
}

// The trees' font, which the exit button's caption shares: the skin sets neither. Without Arial,
// fontconfig draws it in its metric twin, Liberation Sans.
QFont controlFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

TreeControl* makeTree(QWidget* window, const char* name)
{
    auto* tree = new TreeControl(window); // owned by the window
    tree->setObjectName(QLatin1String(name));
    tree->setFont(controlFont());
    return tree;
}

} // namespace

frmTallyboard::frmTallyboard()
{
    setObjectName(QStringLiteral("frmTallyboard"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Main Menu"));
    setMouseTracking(true);      // the window's own surface ends the trees' highlights
    PointerPosition::instance(); // where it follows the pointer's events, from now on
    createControls();
    takeOwnLook();
}

// The skin decides how the window looks: a host's palette, style or theme must not show through
// its frames, branch arrows and captions. So every control takes the window's own style, and the
// window a palette whose every colour is set, which the controls inherit from it, not from the host.
void frmTallyboard::takeOwnLook()
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style)
        return;
    style->setParent(this);
    QPalette palette = style->standardPalette();
    palette.setResolveMask(~QPalette::ResolveMask(0)); // every colour set: none comes from the host
    setPalette(palette);
    setStyle(style);
    roseExit->setCaptionLook(controlFont(), palette.color(QPalette::WindowText));
    for (TreeControl* tree : {SSUnitTree, SSLessonTree})
        tree->setOwnLook(style, palette, controlFont());
    for (QWidget* control : findChildren<QWidget*>())
        control->setStyle(style);
}

// Released without being unloaded (the component went away without Shutdown): the window goes
// with it, and so does the MDI sub-window that framed it.
frmTallyboard::~frmTallyboard()
{
    // The pointer belongs to the whole application: a shape this window gave it must not stay.
    setMousePointer(MousePointer::Default);
    m_MenuData = nullptr;
    if (SSUnitTree)
        SSUnitTree->setPicture(QPixmap());
    if (SSLessonTree)
        SSLessonTree->setPicture(QPixmap());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
}

void frmTallyboard::createControls()
{
    tmrCursorCheck = new QTimer(this); // owned by the window
    tmrCursorCheck->setObjectName(QStringLiteral("tmrCursorCheck"));
    tmrCursorCheck->setInterval(CursorCheckIntervalMs);
    tmrCursorCheck->start();

    // Labels are drawn on the window's own surface, so the trees and the button, created after
    // them, cover them where they overlap.
    lblTotal = makeLabel(this, "lblTotal");
    lblStudyTime = makeLabel(this, "lblStudyTime");
    lblDate = makeLabel(this, "lblDate");
    lblCurrentUser = makeLabel(this, "lblCurrentUser");
    lblUserName = makeLabel(this, "lblUserName");
    lblTallyboard = makeLabel(this, "lblTallyboard");
    lblVellin = makeLabel(this, "lblVellin");

    lblMessage = new SkinLabel(QString(), this); // owned by the window
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont messageFont(QStringLiteral("Times New Roman"));
    messageFont.setPointSizeF(14.25);
    lblMessage->setSkinFont(messageFont);
    lblMessage->setSkinColour(colorFromValue(rgbValue(130, 44, 5)));
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(pixelsX(4425), pixelsY(2925), pixelsX(3180), pixelsY(3540));

    roseExit = new ImageButton(this); // owned by the window
    roseExit->setObjectName(QStringLiteral("roseExit"));
    connect(roseExit, &ImageButton::ButtonGotFocus, this, &frmTallyboard::RoseExit_ButtonGotFocus);
    connect(roseExit, &ImageButton::ButtonLostFocus, this, &frmTallyboard::RoseExit_ButtonLostFocus);
    connect(roseExit, &ImageButton::ButtonPress, this, &frmTallyboard::RoseExit_ButtonPress);

    SSUnitTree = makeTree(this, "SSUnitTree");
    SSLessonTree = makeTree(this, "SSLessonTree");
    SSUnitTree->setAccessibleName(unitTreeName());
    SSLessonTree->setAccessibleName(lessonTreeName());
    SSLessonTree->setAccessibleNames(spokenLessonTreeNode);

    const TreeJobContext trees{this, SSUnitTree, SSLessonTree, m_Look, m_MenuData, m_TreePointer};
    m_Hover = new HoverTracking(trees, m_FingerCursor);
    // A fill that stops says so, as the unit tree's does, and ends the click there.
    m_Choosing = new Choosing(trees, lblMessage, *m_Hover, [this](qint16 unit) {
        try {
            FillLessonTree(m_MenuData, unit);
        } catch (const AutomationError& error) {
            ReportError(ReportCode::StartupStep, error.description());
            throw;
        }
    });
    connect(tmrCursorCheck, &QTimer::timeout, m_Hover, &HoverTracking::tmrCursorCheck_Timer);
    connect(SSUnitTree, &TreeControl::NodeClick, m_Choosing, &Choosing::SSUnitTree_NodeClick);
    connect(SSUnitTree, &TreeControl::KeyDown, m_Choosing, &Choosing::SSUnitTree_KeyDown);
    connect(SSUnitTree, &TreeControl::MouseDown, m_Choosing, &Choosing::SSUnitTree_MouseDown);
    connect(SSUnitTree, &TreeControl::MouseUp, m_Choosing, &Choosing::SSUnitTree_MouseUp);
    connect(SSUnitTree, &TreeControl::MouseMove, m_Hover, &HoverTracking::SSUnitTree_MouseMove);
    connect(SSUnitTree, &TreeControl::LostFocus, m_Hover, &HoverTracking::SSUnitTree_LostFocus);
    connect(SSLessonTree, &TreeControl::NodeClick, m_Choosing, &Choosing::SSLessonTree_NodeClick);
    connect(SSLessonTree, &TreeControl::KeyDown, m_Choosing, &Choosing::SSLessonTree_KeyDown);
    connect(SSLessonTree, &TreeControl::MouseDown, m_Choosing, &Choosing::SSLessonTree_MouseDown);
    connect(SSLessonTree, &TreeControl::MouseUp, m_Choosing, &Choosing::SSLessonTree_MouseUp);
    connect(SSLessonTree, &TreeControl::MouseMove, m_Hover, &HoverTracking::SSLessonTree_MouseMove);
    connect(SSLessonTree, &TreeControl::LostFocus, m_Hover, &HoverTracking::SSLessonTree_LostFocus);
}

IToolManager* frmTallyboard::manager() const
{
    auto* mgr = qobject_cast<IToolManager*>(m_Mgr.data());
    if (!mgr)
        throw AutomationError(AutomationError::ObjectRequired,
                              QStringLiteral("The window has no tool manager"));
    return mgr;
}

void frmTallyboard::ReportError(qint32 code, const QString& text)
{
    manager()->ReportError(m_MyID, code, text);
}

bool frmTallyboard::Init(const QString& ConfigPath, const QString& ResourcePath, QObject* Mgr)
{
    m_Mgr = Mgr;
    QObject* hostForm = manager()->GetMainForm();
    auto* hostWindow = qobject_cast<QWidget*>(hostForm);
    if (hostForm && !hostWindow)
        throw AutomationError(AutomationError::TypeMismatch,
                              QStringLiteral("The host's main form is not a window"));
    m_HostForm = hostWindow;
    return InitializeForm(ConfigPath, ResourcePath);
}

bool frmTallyboard::InitializeForm(const QString& ConfigPath, const QString& ResourcePath)
{
    const QString configFolder = withoutTrailingSeparator(ConfigPath);
    const QString resourceFolder = withoutTrailingSeparator(ResourcePath);
    // A host that names no folder gets no file from the working folder either ("/" is a folder).
    const auto resourceFile = [&](const QString& name) {
        return ResourcePath.isEmpty() ? QString() : resourceFolder + u'/' + name;
    };
    try {
        m_Picture = loadSkinPicture(resourceFile(QStringLiteral("1.L.tallyboardbk.bmp")), devicePixelRatioF());
        update();
        m_FingerCursor = LoadCursor(resourceFile(QStringLiteral("Finger16.cur")));

        if (!m_HostForm) {
            ReportError(ReportCode::SetUp, QStringLiteral("There is no host window to measure"));
            return false;
        }
        // Menus are part of a Windows frame, not of its client area.
        const auto* mainWindow = qobject_cast<const QMainWindow*>(m_HostForm.data());
        const int menuHeight =
            mainWindow && mainWindow->menuWidget() ? mainWindow->menuWidget()->height() : 0;
        const QRect outer = m_HostForm->frameGeometry();
        const qint16 border = toInt16((outer.width() - m_HostForm->width()) * twipsPerPixelX() / 2);
        const qint16 caption =
            toInt16((outer.height() - (m_HostForm->height() - menuHeight)) * twipsPerPixelY() - 2.0 * border);

        const double cxFull = GetSystemMetrics(SM_CXFULLSCREEN);
        const double cyFull = GetSystemMetrics(SM_CYFULLSCREEN);
        setLeft(toSingle((cxFull / 2 - 320) * twipsPerPixelX()));
        setTop(toSingle((cyFull / 2 - 240) * twipsPerPixelY() + caption));
        setHeight(toSingle(m_DefaultHeightPixels * twipsPerPixelY()));
        setWidth(toSingle(m_DefaultWidthPixels * twipsPerPixelX()));
    } catch (const AutomationError& error) {
        ReportError(ReportCode::SetUp, error.description());
        return false;
    } catch (const std::exception& error) {
        ReportError(ReportCode::SetUp, QString::fromLocal8Bit(error.what()));
        return false;
    }
    const auto asFolder = [](const QString& given, const QString& folder) {
        return given.isEmpty() ? QString() : folder + u'/';
    };
    return InitMain(asFolder(ResourcePath, resourceFolder), asFolder(ConfigPath, configFolder));
}

void frmTallyboard::setMenuData(QObject* MenuData)
{
    if (MenuData && !qobject_cast<ICollection*>(MenuData))
        throw AutomationError(AutomationError::TypeMismatch,
                              QStringLiteral("The menu data must be a collection"));
    m_MenuData = MenuData;
}

void frmTallyboard::setProgressDataFile(const QString& path)
{
    m_ProgressDataFile = path;
    if (m_Following && m_Following->following())
        m_Following->follow(path); // a new learner's file, followed from now on
}

void frmTallyboard::setFollowProgressFile(bool follow)
{
    if (!m_Following) {
        if (!follow)
            return;
        m_Following = new ProgressFollowing([this] { Reload(); },
                                            [this](const QString& text) { ReportError(ReportCode::SetUp, text); },
                                            this);
    }
    m_Following->follow(follow ? m_ProgressDataFile : QString());
}

bool frmTallyboard::followsProgressFile() const
{
    return m_Following && m_Following->following();
}

void frmTallyboard::setKeyboardNavigation(bool on)
{
    if (!m_Keyboard) {
        if (!on)
            return;
        m_Keyboard = new KeyboardNavigation({this, SSUnitTree, SSLessonTree, m_Look, m_MenuData, m_TreePointer},
                                            roseExit, *m_Hover, *m_Choosing);
    }
    m_Keyboard->setOn(on);
}

bool frmTallyboard::keyboardNavigation() const
{
    return m_Keyboard && m_Keyboard->isOn();
}

void frmTallyboard::setUserName(const QString& name)
{
    lblUserName->setText(name);
    lblUserName->adjustSize();
}

void frmTallyboard::Startup()
{
    if (m_Started)
        return;
    m_Started = true;
    ReadProgressAndFill();
}

void frmTallyboard::ReadProgressAndFill(const QString& unitKey)
{
    // Each step that fails is reported, and the next one taken.
    const auto step = [this](const auto& work) {
        try {
            work();
        } catch (const AutomationError& error) {
            ReportError(ReportCode::StartupStep, error.description());
        }
    };
    step([this] { UpdateProgressData(m_ProgressDataFile, m_MenuData); });
    step([&] { FillUnitTree(m_MenuData, unitKey); });
}

bool frmTallyboard::UpdateProgressData(const QString& filename, QObject* Menu)
{
    // Busy while it reads: a whole unit's entered state may take a scan of the course.
    setMousePointer(MousePointer::Hourglass);
    const auto restore = qScopeGuard([] { setMousePointer(MousePointer::Default); });
    ProgressPosition position{m_CurrentUnit, m_CurrentUnitKey, m_CurrentLessonKey};
    const bool read = readProgressData(filename, Menu, position, [this](const AutomationError& error) {
        ReportError(ReportCode::SetUp, error.description());
    });
    m_CurrentUnit = position.unit;
    m_CurrentUnitKey = position.unitKey;
    m_CurrentLessonKey = position.lessonKey;
    return read;
}

void frmTallyboard::Load()
{
    hwndOf(this);
    m_Loaded = true;
}

void frmTallyboard::Unload()
{
    if (m_Following)
        m_Following->stop(); // the board is closed
    m_UnloadingFromCode = true;
    close();
    m_UnloadingFromCode = false;
    HideWindow();
    if (isWindow() && internalWinId())
        destroy(true, true);
    m_Loaded = false;
    setMousePointer(MousePointer::Default);
}

WId frmTallyboard::hWnd()
{
    return hwndOf(this);
}

void frmTallyboard::ShowModeless(QWidget* owner)
{
    if (owner && isWindow() && parentWidget() != owner)
        setParent(owner, windowFlags()); // a window of its own, kept above its owner
    if (isWindow() && windowModality() != Qt::NonModal) {
        // Qt drops a window from its modal ones only when the change is made while it is hidden;
        // hiding it ends the modal session it was shown in.
        if (isVisible())
            hide();
        setWindowModality(Qt::NonModal);
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->show();
    show();
    m_Loaded = true;
}

void frmTallyboard::ShowModal()
{
    if (isVisible())
        hide(); // modality changes only while hidden
    setWindowModality(Qt::ApplicationModal);
    QPointer<frmTallyboard> window(this);
    QEventLoop loop;
    connect(this, &frmTallyboard::hidden, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    m_Loaded = true;
    loop.exec();
    if (window)
        setWindowModality(Qt::NonModal);
}

void frmTallyboard::HideWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->hide();
    hide();
}

// A user's close (close box, window menu, the system's close key, an MDI area closing its
// windows) is cancelled and becomes a close request; only an unload from code goes through.
void frmTallyboard::closeEvent(QCloseEvent* event)
{
    if (m_UnloadingFromCode) {
        event->accept();
        return;
    }
    event->ignore();
    try {
        emit UserClose();
    } catch (const std::exception& failure) {
        // The host's answer failed; a close event has nobody to report it to.
        logSwallowed("closeEvent", failure);
    }
}

void frmTallyboard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt disables an owned window with its owner; the window system leaves it as it was. Only a
    // disable of this window itself stands.
    if (event->type() == QEvent::EnabledChange && isWindow() && !isEnabled() &&
        !testAttribute(Qt::WA_ForceDisabled))
        setEnabled(true);
}

void frmTallyboard::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimized, the window is still shown: only a real hide ends a modal session.
    if (!isVisible())
        emit hidden();
}

void frmTallyboard::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    m_Hover->Form_MouseMove();
}

// An enter onto the surface is a move there. Entering a child enters this window too, and the
// child has its own reaction.
void frmTallyboard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (ChildWindowFromPoint(hWnd(), event->position().toPoint()) == hWnd())
        m_Hover->Form_MouseMove();
}

void frmTallyboard::paintEvent(QPaintEvent* event)
{
    if (m_Picture.isNull())
        return;
    QPainter painter(this);
    // A rectangle of the exposed region at a time: within one, the raster engine copies the rows
    // straight, where through the whole region's clip it blends span by span on a thread pool.
    // The picture's own pixels of each rectangle: two to the point for a double-size one.
    const qreal ratio = m_Picture.devicePixelRatio();
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawPixmap(QRectF(rect), m_Picture,
                           QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio));
    }
}

// --- placement, in twips of the outer edges ---

QWidget* frmTallyboard::outerWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

const QWidget* frmTallyboard::outerWindow() const
{
    return const_cast<frmTallyboard*>(this)->outerWindow();
}

float frmTallyboard::Left() const
{
    return toSingle(outerWindow()->pos().x() * twipsPerPixelX());
}

float frmTallyboard::Top() const
{
    return toSingle(outerWindow()->pos().y() * twipsPerPixelY());
}

float frmTallyboard::Width() const
{
    const QWidget* outer = outerWindow();
    return toSingle((outer->isWindow() ? outer->frameGeometry().width() : outer->width()) * twipsPerPixelX());
}

float frmTallyboard::Height() const
{
    const QWidget* outer = outerWindow();
    return toSingle((outer->isWindow() ? outer->frameGeometry().height() : outer->height()) *
                    twipsPerPixelY());
}

void frmTallyboard::setLeft(float twips)
{
    Move(twips, Top(), Width(), Height());
}

void frmTallyboard::setTop(float twips)
{
    Move(Left(), twips, Width(), Height());
}

void frmTallyboard::setWidth(float twips)
{
    Move(Left(), Top(), twips, Height());
}

void frmTallyboard::setHeight(float twips)
{
    Move(Left(), Top(), Width(), twips);
}

QSize frmTallyboard::largestWindowSize()
{
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all |= screen->geometry();
    return all.size().boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)).expandedTo(QSize(1, 1));
}

void frmTallyboard::Move(float left, float top, float width, float height)
{
    QWidget* outer = outerWindow();
    const QSize frame = outer->isWindow() ? outer->frameGeometry().size() - outer->size() : QSize(0, 0);
    const int widthPx = pixelsX(width) - frame.width();
    const int heightPx = pixelsY(height) - frame.height();
    if (widthPx < 0 || heightPx < 0)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("A window cannot be %1 x %2 twips").arg(width).arg(height));
    // No larger than all the screens together: a window bigger than any display costs memory and
    // time for nothing (a 30000 x 30000 window took 3.5 GB).
    const QSize largest = largestWindowSize() - frame;
    outer->move(pixelsX(left), pixelsY(top));
    outer->resize(std::min(widthPx, largest.width()), std::min(heightPx, largest.height()));
}

} // namespace tallyboard
