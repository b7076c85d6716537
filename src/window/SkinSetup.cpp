// The window's set-up from its skin: the configuration file, its settings and pictures.
#include "frmTallyboard.h"

#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/Pictures.h"
#include "window/ReportCodes.h"

#include <tallyboard/AutomationError.h>

#include <QLabel>

#include <algorithm>

namespace tallyboard {

namespace {

const QString ConfigurationError = QStringLiteral("Configuration Error");

// Exit button placement and the backdrop size it assumes, in the window's pixels.
constexpr float ExitLeft = 271;
constexpr float ExitTop = 455;
constexpr float ExitWidth = 96;
constexpr float ExitHeight = 18;
constexpr qint16 BackdropWidth = 640;
constexpr qint16 BackdropHeight = 480;

// The label's font is changed a setting at a time, as the skin gives them.
void applyLabelLook(SkinLabel* label, const LabelLook& look)
{
    if (look.left)
        label->move(*look.left, label->y());
    if (look.top)
        label->move(label->x(), *look.top);
    QFont font = label->skinFont();
    if (look.font) {
        font.setFamily(*look.font);
        label->setSkinFont(font);
    }
    if (look.bold) {
        font.setBold(*look.bold);
        label->setSkinFont(font);
    }
    if (look.points) {
        font.setPointSize(*look.points);
        label->setSkinFont(font);
    }
    if (look.colour)
        label->setSkinColour(colorFromValue(*look.colour));
    // The learner's name comes from the host; the character set a Windows font needs is no concern
    // of Qt's fonts, so the name label takes nothing more.
    if (look.caption)
        label->setText(*look.caption);
    if (look.complete)
        label->adjustSize();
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
    ReportError(ReportCode::SkinFile, QStringLiteral("File ") + path + QStringLiteral(" could not be opened."));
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
        ReportError(ReportCode::SetUp, QStringLiteral("There was an error reading the config data from tool file: ") + path);
    }
    return table;
}

QString frmTallyboard::ReadTextFile(const QString& path)
{
    QString text;
    TextFile file;
    if (!file.open(path)) {
        ReportError(ReportCode::SkinFile, file.errorString());
        return {};
    }
    try {
        while (const std::optional<QString> line = file.readLine()) {
            if (line->isEmpty() || line->startsWith(u'#'))
                continue;
            text += *line + QStringLiteral("\r\n");
        }
    } catch (const AutomationError& error) {
        file.close();
        ReportError(ReportCode::SkinFile, error.description());
        return {};
    }
    return text;
}

// What the skin gave, as far as it gave it: a failing setting keeps those before it applied.
void frmTallyboard::applySkinLook()
{
    for (const auto& [tree, placement] : {std::pair{SSUnitTree, m_Look.unitTree}, std::pair{SSLessonTree, m_Look.lessonTree}}) {
        if (placement.left)
            tree->move(*placement.left, tree->y());
        if (placement.top)
            tree->move(tree->x(), *placement.top);
        if (placement.width)
            tree->resize(*placement.width, tree->height());
        if (placement.height)
            tree->resize(tree->width(), *placement.height);
    }
    for (const auto& [name, look] : m_Look.labels)
        if (auto* label = findChild<SkinLabel*>(name, Qt::FindDirectChildrenOnly))
            applyLabelLook(label, look);
    if (m_Look.lessonTabStops)
        SSLessonTree->setTabStops(*m_Look.lessonTabStops);
    // What the skin colours beside the nodes: the exit caption, and the lessons' open and close
    // arrows in the lessons' own colour, so that a dark skin shows both.
    roseExit->setCaptionColour(colorFromValue(m_Look.exitForeRGB));
    SSLessonTree->setBranchColour(colorFromValue(m_Look.lesson.foreRGB));
}

bool frmTallyboard::InitMain(const QString& BmpPath, const QString& ConfigPath)
{
    const SettingsTable settings = ReadToolConfig(fileInFolder(ConfigPath, QStringLiteral("tallyboard.cfg")));
    try {
        readSkinLook(settings, m_Look);
    } catch (const AutomationError&) {
        applySkinLook();
        ReportError(ReportCode::SetUp, ConfigurationError);
        return false;
    }
    applySkinLook();
    try {
        // Read for the hosts that want it; its text is not used, and a failure is only reported.
        try {
            ReadTextFile(skinFile(ConfigPath, m_Look.toolbar));
        } catch (const AutomationError& error) {
            ReportError(ReportCode::SkinFile, error.description());
        }

        QString bmpFolder = BmpPath;
        if (bmpFolder.endsWith(u'/'))
            bmpFolder.chop(1);
        // An empty folder (a host that named none) stays empty: nothing comes from the working folder.
        const QString pictureFolder = bmpFolder.isEmpty() ? QString() : bmpFolder + u'/';

        m_Choosing->reset();

        const qreal pixelRatio = devicePixelRatioF();
        m_Picture = loadSkinPicture(skinFile(pictureFolder, m_Look.backGround), pixelRatio);
        update();
        m_FingerCursor = loadSkinCursor(skinFile(pictureFolder, QStringLiteral("Finger16.cur")), pixelRatio);

        roseExit->Move(ExitLeft, ExitTop, ExitWidth, ExitHeight);
        roseExit->setImageFolder(bmpFolder);
        // The same picture as the window's, decoded once: a 640 x 480 bitmap is a costly read.
        roseExit->SetBackdrop(m_Picture, BackdropWidth, BackdropHeight, qint16(ExitLeft), qint16(ExitTop), 1);
        roseExit->AddButton(QStringLiteral("ExitButton"));
        roseExit->SetButtonMenu(QStringLiteral("ExitMenu"),
                                QStringLiteral("109,") + m_Look.exitMenu + QStringLiteral(",0,0"));
        roseExit->ApplyButtons();
        roseExit->ShowButton(QStringLiteral("ExitButton"));

        SSUnitTree->setPicture(loadSkinPicture(skinFile(pictureFolder, m_Look.unitBmp), pixelRatio));
        SSLessonTree->setPicture(loadSkinPicture(skinFile(pictureFolder, m_Look.lessonBmp), pixelRatio));
        SSLessonTree->setColumnHeadings(lessonColumnHeadings());
    } catch (const AutomationError&) {
        ReportError(ReportCode::SetUp, ConfigurationError);
        return false;
    }
    return true;
}

// The skin's labels over the lesson tree's columns are its headings, left to right.
QStringList frmTallyboard::lessonColumnHeadings() const
{
    QList<const QLabel*> labels{lblDate, lblStudyTime, lblTotal};
    std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    QStringList headings;
    for (const QLabel* label : labels)
        if (!label->text().isEmpty())
            headings << label->text();
    return headings;
}

} // namespace tallyboard
