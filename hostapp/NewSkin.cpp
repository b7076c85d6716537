/*
 * Writes the folder of a starter skin: a commented settings text, a toolbar file, plain pictures
 * and a cursor. writeNewSkin first refuses an unusable folder, then takes the sample's values from
 * starterValues and hands them to the helpers that draw and encode the pictures. The same values
 * go into the settings text, set the pictures' sizes and name some of the files, so tallyboard.cfg
 * and what lies beside it agree.
 */
#include "NewSkin.h"

#include "SkinValueText.h"
#include "StarterSkin.h"

#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "platform/CursorFile.h"
#include "platform/RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace tallyboard::host {

namespace {

// What each label shows.
QString labelRole(const QString& label)
{
    static const QHash<QString, QString> roles{
        {QStringLiteral("lblTallyboard"), QStringLiteral("the title")},
        {QStringLiteral("lblVellin"), QStringLiteral("the line under the title")},
        {QStringLiteral("lblCurrentUser"), QStringLiteral("the word before the learner's name")},
        {QStringLiteral("lblUserName"), QStringLiteral("the learner's name, which the host gives")},
        {QStringLiteral("lblDate"), QStringLiteral("the heading over the tools' dates")},
        {QStringLiteral("lblTotal"), QStringLiteral("the heading over the lessons' totals")},
        {QStringLiteral("lblStudyTime"), QStringLiteral("the heading over the tools' study times")},
    };
    return roles.value(label);
}

// What a setting changes in the window, in a line.
QString whatItChanges(const QString& name)
{
    // Settings looked up by their whole name. SSLessonTree.TabStops has to be here, since the
    // table of parts further down has no TabStops.
    static const QHash<QString, QString> settings{
        {QStringLiteral("toolbar"), QStringLiteral("the text file of the toolbar entries a host may show, beside this file")},
        {QStringLiteral("CultureTip"), QStringLiteral("a text every skin carries; the Tallyboard does not show it")},
        {QStringLiteral("Help"), QStringLiteral("a text every skin carries; the Tallyboard does not show it")},
        {QStringLiteral("LearningStrategy"), QStringLiteral("a text every skin carries; the Tallyboard does not show it")},
        {QStringLiteral("SelectedForeRGB"), QStringLiteral("the chosen unit's text")},
        {QStringLiteral("SelectedBackRGB"), QStringLiteral("the chosen unit's row")},
        {QStringLiteral("EnteredForeRGB"), QStringLiteral("the text of units, lessons and tools the learner has entered")},
        {QStringLiteral("HiLiteForeRGB"), QStringLiteral("the text of the node under the pointer or the keyboard's mark")},
        {QStringLiteral("HiLiteBackRGB"), QStringLiteral("that node's row; none for no colour of its own")},
        {QStringLiteral("BackGround"), QStringLiteral("the window's picture, 640 x 480, in Gui/")},
        {QStringLiteral("ExitMenu"), QStringLiteral("the exit button's caption")},
        {QStringLiteral("ExitForeRGB"), QStringLiteral("the exit button's caption and frame; optional, black without it")},
        {QStringLiteral("UnitBmp"), QStringLiteral("the picture behind the unit tree, in Gui/, of the tree's size")},
        {QStringLiteral("LessonBmp"), QStringLiteral("the picture behind the lesson tree, in Gui/, of the tree's size")},
        {QStringLiteral("SSLessonTree.TabStops"),
         QStringLiteral("where the lesson tree's columns start, in pixels from its node area's left: a lesson's "
                        "title, a tool's date, its study time, a lesson's total")},
        {QStringLiteral("MinSecondsForToolComplete"), QStringLiteral("the seconds of study after which a tool counts as completed")},
    };
    if (const auto found = settings.constFind(name); found != settings.cend())
        return *found;
    // Names built from a level and a part: UnitFontSize splits into Unit and FontSize, and its
    // text becomes "the size of the units' text in points". A name with a dot belongs to a tree or
    // a label and is left to the code after the loop.
    for (const char* level : {"Unit", "Lesson", "Tool"}) {
        const QString prefix = QLatin1String(level);
        if (!name.startsWith(prefix) || name.contains(u'.'))
            continue;
        const QString what = prefix.toLower() + QStringLiteral("s'");
        const QString part = name.mid(prefix.size());
        if (part == QLatin1String("Font"))
            return QStringLiteral("not used: the trees draw in Arial (Liberation Sans)");
        if (part == QLatin1String("FontSize"))
            return QStringLiteral("the size of the %1 text in points; 0 leaves the tree empty").arg(what);
        if (part == QLatin1String("AttrBold"))
            return QStringLiteral("whether the %1 text is bold").arg(what);
        if (part == QLatin1String("ForeRGB"))
            return prefix == QLatin1String("Lesson")
                       ? QStringLiteral("the lessons' text before they are entered, and their open and close arrows")
                       : QStringLiteral("the %1 text before they are entered").arg(what);
    }
    // What is left reads as owner.part: lblDate.Left gives lblDate and Left, and so "the heading
    // over the tools' dates: its left edge, in the window's pixels".
    const QString owner = name.section(u'.', 0, 0);
    const QString part = name.section(u'.', 1);
    const QString role = owner == QLatin1String("SSUnitTree")     ? QStringLiteral("the unit tree")
                         : owner == QLatin1String("SSLessonTree") ? QStringLiteral("the lesson tree")
                                                                   : labelRole(owner);
    static const QHash<QString, QString> parts{
        {QStringLiteral("Left"), QStringLiteral("%1: its left edge, in the window's pixels")},
        {QStringLiteral("Top"), QStringLiteral("%1: its top edge, in the window's pixels")},
        {QStringLiteral("Width"), QStringLiteral("%1: its width in pixels")},
        {QStringLiteral("Height"), QStringLiteral("%1: its height in pixels")},
        {QStringLiteral("Font"), QStringLiteral("%1: its font family")},
        {QStringLiteral("FontBold"), QStringLiteral("%1: whether it is bold")},
        {QStringLiteral("FontSize"), QStringLiteral("%1: its size in points")},
        {QStringLiteral("ForeColor"), QStringLiteral("%1: its colour")},
        {QStringLiteral("Caption"), QStringLiteral("%1: its text")},
    };
    // A part that is not in the table leaves the role alone as the text, and for an unknown owner
    // that is empty too.
    return parts.value(part, QStringLiteral("%1")).arg(role);
}

// The sample's values, with the labels dark: the starter's pictures are plain and light.
SettingsTable starterValues()
{
    // Keeps the settings that stand between a config header and the next rules header. The flag
    // carries that state from line to line, so the lines must be read in order.
    SettingsTable values;
    bool inSection = false;
    for (const QString& line : QString::fromUtf8(starter::SampleSettings).split(u'\n')) {
        // A name ending in .ForeColor takes RGB(32,32,32) whatever the sample says; one such as
        // SelectedForeRGB keeps the sample's value.
        const ConfigLine read = classifyConfigLine(line);
        if (read.kind == ConfigLine::ConfigHeader)
            inSection = true;
        else if (read.kind == ConfigLine::RulesHeader)
            inSection = false;
        else if (inSection && read.kind == ConfigLine::Setting)
            values.set(read.name, read.name.endsWith(QLatin1String(".ForeColor")) ? QStringLiteral("RGB(32,32,32)")
                                                                                   : read.value);
    }
    return values;
}

// Builds the text of tallyboard.cfg. The settings and their order come from skinSettings(), not
// from the sample, so a setting that is added there appears in new skins too.
QByteArray settingsText()
{
    const SettingsTable values = starterValues();
    QString text = QStringLiteral(
        "# A new Tallyboard skin. Lines are \"name=value\"; whole lines starting with \"#\" are comments\n"
        "# (a \"#\" after a value is part of it). Every setting but ExitForeRGB must be there. Check the\n"
        "# skin with tallyboard-host --check-config --tools <this tools folder>.\n[CONFIG]\n");
    for (const SkinSetting& setting : skinSettings()) {
        // A setting the sample does not carry is written as black. That fallback is a colour
        // whatever the setting's kind, so a setting of another kind needs a value in the sample.
        const QString value = values.contains(setting.name) ? values.text(setting.name) : QStringLiteral("RGB(0,0,0)");
        const auto sentence = [](QString words) {
            // An empty text has no first character to raise, and whatItChanges gives one for a
            // name it does not know.
            if (!words.isEmpty())
                words[0] = words[0].toUpper();
            return words;
        };
        // One call fills in all five arguments in a single pass, so a %1 inside a value stays as
        // it is. The value goes in twice: into the comment and into the setting.
        text += QStringLiteral("\n# %1.\n# %2; it starts as %3.\n%4=%5\n")
                    .arg(sentence(whatItChanges(setting.name)), sentence(skinValueText(setting.kind)), value,
                         setting.name, value);
    }
    return text.toUtf8();
}

// Encodes a picture as BMP in memory, so that it can go through writeOutputFile like the texts.
// The buffer writes straight into bytes.
QByteArray bitmap(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The window's plain picture: light grey, the trees' places white and framed.
QImage windowPicture(const SettingsTable& values)
{
    // A new QImage has undefined pixels, so the fill has to come before the drawing.
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    for (const char* tree : {"SSUnitTree", "SSLessonTree"}) {
        const auto edge = [&](const char* part) {
            return values.text(QLatin1String(tree) + u'.' + QLatin1String(part)).toInt();
        };
        const QRect place(edge("Left"), edge("Top"), edge("Width"), edge("Height"));
        painter.fillRect(place, Qt::white);
        painter.setPen(QColor(180, 180, 180));
        // The frame goes just outside the white place. drawRect with a one-pixel pen reaches one
        // pixel past the width and height, so a place at 10, 20 of 100 x 50, which fills x 10 to
        // 109, is framed at x 9 and x 110.
        painter.drawRect(place.adjusted(-1, -1, 0, 0));
    }
    return image;
}

QImage plain(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A plain arrow, its point the hot spot.
QByteArray pointer()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The path starts at its tip, 1, 1, the point given to cursorFileBytes as the hot spot below.
    // Move one and the other has to follow.
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 22);
    arrow.lineTo(6.5, 17);
    arrow.lineTo(10.5, 26);
    arrow.lineTo(14, 24.5);
    arrow.lineTo(10, 16);
    arrow.lineTo(17, 16);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    // Ends the painting before the image is handed on; the painter would otherwise still be active
    // on it during the call.
    painter.end();
    return cursorFileBytes(image, QPoint(1, 1));
}

} // namespace

void writeNewSkin(const QString& folder)
{
    // An empty path would make QDir mean the current directory, and the skin would land there.
    if (folder.isEmpty())
        throw AutomationError(AutomationError::BadFileName, QStringLiteral("--new-skin needs a folder"));
    const QString skin = QDir(folder).filePath(QStringLiteral("Tallyboard"));
    // The given folder may exist and hold other things; a file or folder named Tallyboard inside
    // it is what stops the work.
    if (QFileInfo::exists(skin))
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("%1 is there already: a new skin goes into a folder without one").arg(skin));
    if (!QDir().mkpath(skin + QStringLiteral("/Gui")))
        throw AutomationError(AutomationError::BadFileName, QStringLiteral("%1 cannot be made").arg(skin));
    const SettingsTable values = starterValues();
    const auto size = [&](const char* tree) {
        return QSize(values.text(QLatin1String(tree) + QStringLiteral(".Width")).toInt(),
                     values.text(QLatin1String(tree) + QStringLiteral(".Height")).toInt());
    };
    const QImage window = windowPicture(values);
    writeOutputFile(skin + QStringLiteral("/tallyboard.cfg"), settingsText());
    writeOutputFile(skin + QStringLiteral("/") + values.text(QStringLiteral("toolbar")), starter::SampleToolbar);
    // The window's picture is written twice: under this fixed name and under the one BackGround
    // gives.
    writeOutputFile(skin + QStringLiteral("/Gui/1.L.tallyboardbk.bmp"), bitmap(window));
    writeOutputFile(skin + QStringLiteral("/Gui/") + values.text(QStringLiteral("BackGround")), bitmap(window));
    writeOutputFile(skin + QStringLiteral("/Gui/") + values.text(QStringLiteral("UnitBmp")), bitmap(plain(size("SSUnitTree"))));
    writeOutputFile(skin + QStringLiteral("/Gui/") + values.text(QStringLiteral("LessonBmp")),
                    bitmap(plain(size("SSLessonTree"))));
    writeOutputFile(skin + QStringLiteral("/Gui/Finger16.cur"), pointer());
}

} // namespace tallyboard::host
