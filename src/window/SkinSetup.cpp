// The window's set-up from its skin: the configuration file, its settings and pictures.
#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/Pictures.h"
#include "frmTallyboard.h"

#include <tallyboard/AutomationError.h>

namespace tallyboard {

namespace {

const QString ConfigurationError = QStringLiteral("Configuration Error");

// The fall-back hover colours when the skin's cannot be used.
constexpr qint32 DefaultHiLiteForeRGB = rgbValue(92, 82, 66);
constexpr qint32 DefaultHiLiteBackRGB = rgbValue(189, 189, 133);

// Exit button placement and the backdrop size it assumes, in the window's pixels.
constexpr float ExitLeft = 271;
constexpr float ExitTop = 455;
constexpr float ExitWidth = 96;
constexpr float ExitHeight = 18;
constexpr qint16 BackdropWidth = 640;
constexpr qint16 BackdropHeight = 480;

void setLabelColour(QLabel* label, qint32 colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colorFromValue(colour));
    label->setPalette(palette);
}

// A file the skin names, inside its folder; one that would leave it fails as a missing file does.
QString skinFile(const QString& folder, const QString& name)
{
    const QString path = fileInFolder(folder, name);
    if (path.isEmpty())
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("File not found: \"%1\" is not a file in %2").arg(name, folder));
    return path;
}

} // namespace

std::unique_ptr<TextFile> frmTallyboard::OpenInputFile(const QString& path)
{
    auto file = std::make_unique<TextFile>();
    if (file->open(path))
        return file;
    ReportError(7, QStringLiteral("File ") + path + QStringLiteral(" could not be opened."));
    return nullptr;
}

SettingsTable frmTallyboard::ReadToolConfig(const QString& path)
{
    SettingsTable table;
    const std::unique_ptr<TextFile> file = OpenInputFile(path);
    if (!file)
        return table;
    try {
        readSettings(*file, table);
    } catch (const AutomationError&) {
        file->close();
        ReportError(0, QStringLiteral("There was an error reading the config data from tool file: ") + path);
    }
    return table;
}

QString frmTallyboard::ReadTextFile(const QString& path)
{
    QString text;
    TextFile file;
    try {
        if (!file.open(path))
            throw AutomationError(AutomationError::FileNotFound, file.errorString());
        while (const std::optional<QString> line = file.readLine()) {
            if (line->isEmpty() || line->startsWith(u'#'))
                continue;
            text += *line + QStringLiteral("\r\n");
        }
    } catch (const AutomationError& error) {
        file.close();
        ReportError(7, error.description());
        return {};
    }
    return text;
}

void frmTallyboard::applyTreePlacement(const SettingsTable& settings, TreeControl* tree)
{
    const QString name = tree->objectName();
    tree->move(settings.integer(name + QStringLiteral(".Left")), tree->y());
    tree->move(tree->x(), settings.integer(name + QStringLiteral(".Top")));
    tree->resize(settings.integer(name + QStringLiteral(".Width")), tree->height());
    tree->resize(tree->width(), settings.integer(name + QStringLiteral(".Height")));
}

void frmTallyboard::applyLabelSettings(const SettingsTable& settings, QLabel* label)
{
    const QString name = label->objectName() + u'.';
    label->move(settings.integer(name + QStringLiteral("Left")), label->y());
    label->move(label->x(), settings.integer(name + QStringLiteral("Top")));
    // Each font setting is applied as it is read: a failing one keeps those before it.
    QFont font = label->font();
    font.setFamily(settings.text(name + QStringLiteral("Font")));
    label->setFont(font);
    font.setBold(settings.flag(name + QStringLiteral("FontBold")));
    label->setFont(font);
    const qint16 points = settings.integer(name + QStringLiteral("FontSize"));
    if (points <= 0)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("%1FontSize: %2 points").arg(name).arg(points));
    font.setPointSize(points);
    label->setFont(font);
    setLabelColour(label, settings.colour(name + QStringLiteral("ForeColor")));
    // The learner's name comes from the host; the character set a Windows font needs is no concern
    // of Qt's fonts, so the name label takes nothing more.
    if (label != lblUserName)
        label->setText(settings.text(name + QStringLiteral("Caption")));
    label->adjustSize();
}

bool frmTallyboard::InitMain(const QString& BmpPath, const QString& ConfigPath)
{
    const SettingsTable settings = ReadToolConfig(fileInFolder(ConfigPath, QStringLiteral("tallyboard.cfg")));
    try {
        const QString toolbar = settings.text(QStringLiteral("toolbar"));
        for (const char* unused : {"CultureTip", "Help", "LearningStrategy", "UnitFont"})
            settings.text(QLatin1String(unused));
        m_UnitFontSize = settings.integer(QStringLiteral("UnitFontSize"));
        m_UnitAttrBold = settings.flag(QStringLiteral("UnitAttrBold"));
        m_UnitForeRGB = settings.colour(QStringLiteral("UnitForeRGB"));
        settings.text(QStringLiteral("LessonFont"));
        m_LessonFontSize = settings.integer(QStringLiteral("LessonFontSize"));
        m_LessonAttrBold = settings.flag(QStringLiteral("LessonAttrBold"));
        m_LessonForeRGB = settings.colour(QStringLiteral("LessonForeRGB"));
        settings.text(QStringLiteral("ToolFont"));
        m_ToolFontSize = settings.integer(QStringLiteral("ToolFontSize"));
        m_ToolAttrBold = settings.flag(QStringLiteral("ToolAttrBold"));
        m_ToolForeRGB = settings.colour(QStringLiteral("ToolForeRGB"));
        m_SelectedForeRGB = settings.colour(QStringLiteral("SelectedForeRGB"));
        m_SelectedBackRGB = settings.colour(QStringLiteral("SelectedBackRGB"));
        m_EnteredForeRGB = settings.colour(QStringLiteral("EnteredForeRGB"));

        // The hover colours fall back to the built-in ones instead of failing the set-up.
        try {
            m_HiLiteForeRGB = settings.colour(QStringLiteral("HiLiteForeRGB"));
            try {
                const QString back = settings.text(QStringLiteral("HiLiteBackRGB"));
                m_HiLiteBackRGB = back.toUpper().contains(QLatin1String("RGB")) ? ParseRGB(back) : NoColor;
            } catch (const AutomationError&) {
                m_HiLiteForeRGB = DefaultHiLiteForeRGB;
                m_HiLiteBackRGB =
                    settings.contains(QStringLiteral("HiLiteBackRGB")) ? DefaultHiLiteBackRGB : NoColor;
            }
        } catch (const AutomationError&) {
            m_HiLiteForeRGB = DefaultHiLiteForeRGB;
            m_HiLiteBackRGB = DefaultHiLiteBackRGB;
        }

        m_BackGround = settings.text(QStringLiteral("BackGround"));
        m_ExitMenu = settings.text(QStringLiteral("ExitMenu"));
        m_UnitBmp = settings.text(QStringLiteral("UnitBmp"));
        m_LessonBmp = settings.text(QStringLiteral("LessonBmp"));

        applyTreePlacement(settings, SSUnitTree);
        applyTreePlacement(settings, SSLessonTree);
        for (QLabel* label :
             {lblTallyboard, lblVellin, lblCurrentUser, lblUserName, lblDate, lblTotal, lblStudyTime})
            applyLabelSettings(settings, label);
        SSLessonTree->setTabStops(settings.text(QStringLiteral("SSLessonTree.TabStops")));
        m_MinSecondsForToolComplete = settings.integer(QStringLiteral("MinSecondsForToolComplete"));

        // Read for the hosts that want it; its text is not used, and a failure is only reported.
        try {
            ReadTextFile(skinFile(ConfigPath, toolbar));
        } catch (const AutomationError& error) {
            ReportError(7, error.description());
        }

        QString bmpFolder = BmpPath;
        if (bmpFolder.endsWith(u'/'))
            bmpFolder.chop(1);
        // An empty folder (a host that named none) stays empty: nothing comes from the working folder.
        const QString pictureFolder = bmpFolder.isEmpty() ? QString() : bmpFolder + u'/';

        m_SelectedUnit = 0;
        m_SelectedUnitKey.clear();

        m_Picture = LoadPicture(skinFile(pictureFolder, m_BackGround));
        update();
        m_FingerCursor = LoadCursor(skinFile(pictureFolder, QStringLiteral("Finger16.cur")));

        roseExit->Move(ExitLeft, ExitTop, ExitWidth, ExitHeight);
        roseExit->setImageFolder(bmpFolder);
        // The same picture as the window's, decoded once: a 640 x 480 bitmap is a costly read.
        roseExit->SetBackdrop(m_Picture, BackdropWidth, BackdropHeight, qint16(ExitLeft), qint16(ExitTop), 1);
        roseExit->AddButton(QStringLiteral("ExitButton"));
        roseExit->SetButtonMenu(QStringLiteral("ExitMenu"),
                                QStringLiteral("109,") + m_ExitMenu + QStringLiteral(",0,0"));
        roseExit->ApplyButtons();
        roseExit->ShowButton(QStringLiteral("ExitButton"));

        SSUnitTree->setPicture(LoadPicture(skinFile(pictureFolder, m_UnitBmp)));
        SSLessonTree->setPicture(LoadPicture(skinFile(pictureFolder, m_LessonBmp)));
    } catch (const AutomationError&) {
        ReportError(0, ConfigurationError);
        return false;
    }
    return true;
}

} // namespace tallyboard
