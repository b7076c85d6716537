#pragma once

#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "controls/ImageButton.h"
#include "controls/TreeControl.h"
#include "window/Choosing.h"
#include "window/HoverTracking.h"
#include "window/KeyboardNavigation.h"
#include "window/ProgressFollowing.h"
#include "window/TreeJobs.h"

#include <QCursor>
#include "controls/SkinLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class ICollection;
class IToolManager;

namespace tallyboard {

// The tool's one window: a skinned 640 x 480 board with the unit tree, the lesson tree, seven
// configured labels, a message label and the exit button. It is frameless, so its outer edges are
// its client area and the skin's 640 x 480 pixels show whole. Its Left, Top, Width and Height are
// twips; its controls are placed in pixels.
class frmTallyboard : public QWidget {
    Q_OBJECT
    // The appearance settings record, for hosts and tests that look at what the skin gave.
    Q_PROPERTY(qint16 UnitFontSize READ unitFontSize CONSTANT)
    Q_PROPERTY(bool UnitAttrBold READ unitAttrBold CONSTANT)
    Q_PROPERTY(qint32 UnitForeRGB READ unitForeRGB CONSTANT)
    Q_PROPERTY(qint16 LessonFontSize READ lessonFontSize CONSTANT)
    Q_PROPERTY(bool LessonAttrBold READ lessonAttrBold CONSTANT)
    Q_PROPERTY(qint32 LessonForeRGB READ lessonForeRGB CONSTANT)
    Q_PROPERTY(qint16 ToolFontSize READ toolFontSize CONSTANT)
    Q_PROPERTY(bool ToolAttrBold READ toolAttrBold CONSTANT)
    Q_PROPERTY(qint32 ToolForeRGB READ toolForeRGB CONSTANT)
    Q_PROPERTY(qint32 SelectedForeRGB READ selectedForeRGB CONSTANT)
    Q_PROPERTY(qint32 SelectedBackRGB READ selectedBackRGB CONSTANT)
    Q_PROPERTY(qint32 EnteredForeRGB READ enteredForeRGB CONSTANT)
    Q_PROPERTY(qint32 HiLiteForeRGB READ hiLiteForeRGB CONSTANT)
    Q_PROPERTY(qint32 HiLiteBackRGB READ hiLiteBackRGB CONSTANT)
    Q_PROPERTY(qint16 MinSecondsForToolComplete READ minSecondsForToolComplete CONSTANT)
    Q_PROPERTY(QString ProgressDataFile READ ProgressDataFile CONSTANT)
    // The re-entry guards, readable so that a host or test can see the window at rest.
    Q_PROPERTY(bool ProgrammaticClick READ programmaticClick CONSTANT)
    Q_PROPERTY(bool FillingLessonTree READ fillingLessonTree CONSTANT)
    Q_PROPERTY(bool InUnitClick READ inUnitClick CONSTANT)

public:
    frmTallyboard();
    ~frmTallyboard() override;

    void setMyID(const QString& id) { m_MyID = id; }
    void setDefaultWidthPixels(qint16 pixels) { m_DefaultWidthPixels = pixels; }
    void setDefaultHeightPixels(qint16 pixels) { m_DefaultHeightPixels = pixels; }

    // The appearance record's values, by the skin's names.
    qint16 unitFontSize() const { return m_Look.unit.fontSize; }
    bool unitAttrBold() const { return m_Look.unit.bold; }
    qint32 unitForeRGB() const { return m_Look.unit.foreRGB; }
    qint16 lessonFontSize() const { return m_Look.lesson.fontSize; }
    bool lessonAttrBold() const { return m_Look.lesson.bold; }
    qint32 lessonForeRGB() const { return m_Look.lesson.foreRGB; }
    qint16 toolFontSize() const { return m_Look.tool.fontSize; }
    bool toolAttrBold() const { return m_Look.tool.bold; }
    qint32 toolForeRGB() const { return m_Look.tool.foreRGB; }
    qint32 selectedForeRGB() const { return m_Look.selectedForeRGB; }
    qint32 selectedBackRGB() const { return m_Look.selectedBackRGB; }
    qint32 enteredForeRGB() const { return m_Look.enteredForeRGB; }
    qint32 hiLiteForeRGB() const { return m_Look.hiLiteForeRGB; }
    qint32 hiLiteBackRGB() const { return m_Look.hiLiteBackRGB; }
    qint16 minSecondsForToolComplete() const { return m_Look.minSecondsForToolComplete; }

    bool programmaticClick() const { return m_Choosing->programmaticClick(); }
    bool fillingLessonTree() const { return m_Choosing->fillingLessonTree(); }
    bool inUnitClick() const { return m_Choosing->inUnitClick(); }

    bool Init(const QString& ConfigPath, const QString& ResourcePath, QObject* Mgr);
    bool InitializeForm(const QString& ConfigPath, const QString& ResourcePath);

    // A collection (ICollection), or null to clear; any other object fails with 13.
    void setMenuData(QObject* MenuData);
    QObject* MenuData() const { return m_MenuData; }
    void setProgressDataFile(const QString& path);
    QString ProgressDataFile() const { return m_ProgressDataFile; }
    void setUserName(const QString& name);

    void Startup();
    // After the start: the progress file read again onto the menu data's items and the trees
    // filled as a fresh start would fill them, keeping the chosen unit, the open lessons and
    // where each tree was scrolled, where they still exist. Before the start it does nothing.
    void Reload();
    // While on, the window reloads itself when the progress file changes on disk.
    void setFollowProgressFile(bool follow);
    bool followsProgressFile() const;
    // While on, the keys the trees swallow move the focus, a focus mark and the learner's clicks.
    void setKeyboardNavigation(bool on);
    bool keyboardNavigation() const;

    // Reads the learner's progress onto the menu's items and the current position; false when
    // nothing could be read (each failure is reported to the manager). Startup calls it.
    bool UpdateProgressData(const QString& filename, QObject* Menu);

    // Loading creates the native window, hidden; unloading from code destroys it and is never
    // cancelled by the unload check.
    void Load();
    void Unload();
    bool isLoaded() const { return m_Loaded; }
    WId hWnd();

    // Shows the window (and its MDI sub-window); owner: a window that owns it, modal: runs a
    // nested event loop until the window is hidden or destroyed.
    void ShowModeless(QWidget* owner = nullptr);
    void ShowModal();
    void HideWindow();

    // The outer edges in twips.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);
    void Move(float left, float top, float width, float height);
    // The size no window of the tool exceeds: the union of the screens (or Qt's own limit).
    static QSize largestWindowSize();

signals:
    void UserClose();
    void hidden();

protected:
    void closeEvent(QCloseEvent* event) override; // the unload check
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private slots:
    // The exit button (window/ExitButton.cpp).
    void RoseExit_ButtonGotFocus(const QString& buttonName, const QString& ButtonIndex);
    void RoseExit_ButtonLostFocus(const QString& buttonName, const QString& ButtonIndex);
    void RoseExit_ButtonPress(const QString& buttonName, const QString& ButtonIndex);

private:
    // Set-up from the skin (window/SkinSetup.cpp).
    bool InitMain(const QString& BmpPath, const QString& ConfigPath);
    SettingsTable ReadToolConfig(const QString& path);
    std::unique_ptr<TextFile> OpenInputFile(const QString& path);
    QString ReadTextFile(const QString& path);
    void applySkinLook();
    QStringList lessonColumnHeadings() const;

    // The trees filled with the nodes the model describes (window/TreeFill.cpp).
    // The start's work, and a reload's: the progress file read onto the menu data, the unit tree
    // filled and a unit chosen (unitKey's when there is one, else the learner's current unit).
    void ReadProgressAndFill(const QString& unitKey = QString());
    // Chooses the unit of unitKey when there is one (a reload's), else the learner's current unit.
    void FillUnitTree(QObject* MenuData, const QString& unitKey = QString());
    void FillLessonTree(QObject* MenuData, qint16 Unit);

    void ReportError(qint32 code, const QString& text);
    IToolManager* manager() const;
    QWidget* outerWindow();
    const QWidget* outerWindow() const;
    void createControls();
    void takeOwnLook();

    // Members the host-facing class reaches.
    QPointer<QObject> m_Mgr;
    QString m_MyID;
    QPointer<QWidget> m_HostForm;
    bool m_Started = false;
    qint16 m_DefaultWidthPixels = 0;
    qint16 m_DefaultHeightPixels = 0;
    QPointer<QObject> m_MenuData;
    QString m_ProgressDataFile;
    bool m_Loaded = false;
    bool m_UnloadingFromCode = false;
    QPixmap m_Picture; // the window's background

    // The appearance settings record, written by InitMain as far as the skin gives it.
    SkinLook m_Look;
    QCursor m_FingerCursor;

    // The learner's current position, from the progress file.
    qint16 m_CurrentUnit = 0;
    QString m_CurrentUnitKey;
    QString m_CurrentLessonKey;

    // Controls, in creation order; owned by the window.
    QTimer* tmrCursorCheck = nullptr;
    ImageButton* roseExit = nullptr;
    TreeControl* SSUnitTree = nullptr;
    TreeControl* SSLessonTree = nullptr;
    SkinLabel* lblTotal = nullptr;
    SkinLabel* lblStudyTime = nullptr;
    SkinLabel* lblDate = nullptr;
    SkinLabel* lblCurrentUser = nullptr;
    SkinLabel* lblUserName = nullptr;
    SkinLabel* lblTallyboard = nullptr;
    SkinLabel* lblVellin = nullptr;
    SkinLabel* lblMessage = nullptr;

    // The window's two jobs over its trees, owned by it, and what they share.
    TreePointer m_TreePointer;
    HoverTracking* m_Hover = nullptr;
    Choosing* m_Choosing = nullptr;
    // Made when the host first asks the window to follow its progress file.
    ProgressFollowing* m_Following = nullptr;
    // Made when the host first turns keyboard navigation on.
    KeyboardNavigation* m_Keyboard = nullptr;
};

} // namespace tallyboard
