/*
 * Judges a skin folder by putting it through the tool's own settings reader, conversions and
 * picture loaders, and writes what they refuse as lines of text. checkSkin builds one SkinChecker
 * and runs it: the fixed pictures come first, then the settings file, its values, the toolbar file
 * and the three pictures it names. How the window will look is judged only when no problem has
 * been counted by then. Findings pass through problem, warning and windowWarning, whose counters
 * choose the summary line and the return value. readConfig has to come before the checks of
 * values, which take them from m_settings and their line numbers from m_lines.
 */
#include "SkinCheck.h"

#include "SkinValueText.h"

#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "config/TextFile.h"
#include "platform/Conversions.h"
#include "platform/Pictures.h"

#include <tallyboard/AutomationError.h>

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QRect>
#include <QRegularExpression>
#include <QTextStream>

#include <tuple>

#include <optional>
#include <vector>

namespace tallyboard::host {

namespace {

const QString ConfigName = QStringLiteral("tallyboard.cfg");
// Starts with a semicolon because it is appended to a finished message, both for a missing hover
// colour and for one that is refused.
const QString HoverFallback = QStringLiteral("; the tool uses its built-in hover colours");

using Kind = SkinValue;
using Setting = SkinSetting;

// Why the tool's own call refuses, or nothing when it accepts.
template <typename Judge> std::optional<QString> refusal(const Judge& judge)
{
    // Only an AutomationError counts as a refusal; any other exception passes on to the caller.
    try {
        judge();
    } catch (const AutomationError& error) {
        return error.description();
    }
    // No value means accepted. That differs from a value holding an empty string, which
    // checkSettings uses for a refusal that has no description.
    return std::nullopt;
}

// Counters and tables are never reset, so an object serves one run: a second would add to the
// first one's counts and find the names already in m_lines.
class SkinChecker {
public:
    SkinChecker(const QString& toolsFolder, QTextStream& out);
    int run();

private:
    void checkFixedPictures();
    bool readConfig();
    void scanLines(const QString& path);
    void checkSettings();
    void checkToolbarFile();
    void checkPicture(const QString& name);
    // What passes the tool's reading but makes its window wrong.
    void checkColour(const Setting& setting, const QString& value);
    void checkCaption(const QString& name, const QString& value);
    void checkLook();
    void checkPictureSize(const QString& where, const QString& path, QSize drawnAt, const QString& drawnWhere);
    void checkPlacements(const SkinLook& look);
    void checkInsideWindow(const QString& name, const QRect& placed);
    void checkTabStops(const SkinLook& look);

    // "tallyboard.cfg:<line>" of the line the setting's value came from.
    QString at(const QString& name) const;
    // A problem stops the tool when it starts, or (Stops::No) leaves its window wrong.
    enum class Stops { Yes, No };
    void problem(const QString& where, const QString& subject, const QString& text, Stops stops = Stops::Yes);
    void warning(const QString& where, const QString& text);
    // A warning of what the window will show wrong.
    void windowWarning(const QString& where, const QString& text);

    // Held by reference, so the stream must outlive the checker.
    QTextStream& m_out;
    QString m_skinFolder;
    QString m_pictureFolder;
    SettingsTable m_settings; // as the tool reads them
    SettingsTable m_lines;    // name -> the number of the line that sets it
    SettingsTable m_known;    // the tool's names, compared as the tool compares them
    int m_problems = 0;
    QString m_firstProblem; // the first that stops the tool, else the first
    bool m_firstStops = false;
    // Kept apart from m_problems: these replace the OK summary but leave the return value at 0.
    int m_windowWarnings = 0;
};

namespace {

// A message as a terminal may show it: control characters escaped, and no more than a few hundred
// characters of what a skin holds.
QString printable(const QString& text)
{
    // The limit applies before escaping, so it counts characters of the source. An escaped
    // character takes four in the output: 27 becomes \x1b.
    constexpr qsizetype MostCharacters = 300;
    QString shown;
    for (const QChar c : text.left(MostCharacters)) {
        // Line breaks and tabs fall in the first range, so a value cannot spread its message over
        // several lines.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    // Gives the full length of a text that was cut; one of exactly 300 characters is shown whole
    // and gets no note.
    if (text.size() > MostCharacters)
        shown += QStringLiteral("... (%1 characters)").arg(text.size());
    return shown;
}

} // namespace

SkinChecker::SkinChecker(const QString& toolsFolder, QTextStream& out)
    : m_out(out)
{
    // The folders as the information requester and the window make them.
    QString folder = toolsFolder;
    // "skins/" and "skins" both end up as "skins/Tallyboard/". A folder of "/" alone becomes
    // empty, which still gives "/Tallyboard/" at the root.
    while (folder.endsWith(u'/'))
        folder.chop(1);
    // Both folders keep their closing slash, because file names are appended to them directly.
    m_skinFolder = folder + QStringLiteral("/Tallyboard/");
    m_pictureFolder = m_skinFolder + QStringLiteral("Gui/");
    for (const Setting& setting : skinSettings())
        m_known.set(setting.name, QString());
}

QString SkinChecker::at(const QString& name) const
{
    return m_lines.contains(name) ? ConfigName + u':' + m_lines.text(name) : ConfigName;
}

void SkinChecker::problem(const QString& where, const QString& subject, const QString& text, Stops stops)
{
    m_out << where << ": " << printable(text) << '\n';
    // A stopping problem takes over as the first from one that does not stop, since m_firstStops
    // is still false then; later ones leave it alone. The increment stands on the left of the test
    // so that every problem is counted.
    if (m_problems++ == 0 || (stops == Stops::Yes && !m_firstStops))
        m_firstProblem = subject;
    // Updated after the test above, which needs to know whether an earlier problem stopped the
    // tool.
    m_firstStops = m_firstStops || stops == Stops::Yes;
}

void SkinChecker::warning(const QString& where, const QString& text)
{
    // Touches no counter, so a skin with nothing but plain warnings still gets the OK summary.
    m_out << where << ": warning: " << printable(text) << '\n';
}

void SkinChecker::windowWarning(const QString& where, const QString& text)
{
    warning(where, text);
    ++m_windowWarnings;
}

// The window loads these two before it reads the skin's file.
void SkinChecker::checkFixedPictures()
{
    const QString background = QStringLiteral("1.L.tallyboardbk.bmp");
    // The loaded picture is thrown away: loading it is the test. A failure here does not skip the
    // cursor, so both can be reported in one run.
    if (const auto reason = refusal([&] { LoadPicture(m_pictureFolder + background); }))
        problem(QStringLiteral("Gui/") + background, background,
                QStringLiteral("the picture cannot be loaded: ") + *reason);
    const QString finger = QStringLiteral("Finger16.cur");
    if (const auto reason = refusal([&] { LoadCursor(m_pictureFolder + finger); }))
        problem(QStringLiteral("Gui/") + finger, finger,
                QStringLiteral("the cursor cannot be loaded: ") + *reason);
}

// A file saved as UTF-16 reads as a setting per line with a 0 byte between every two characters:
// said once, and nothing more is judged.
bool savedAsUtf16(const QString& path)
{
    QFile raw(path);
    // A file that cannot be opened is not called UTF-16, which leaves it to readConfig's own
    // attempt to open it to report the reason.
    if (!raw.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = raw.read(4096);
    // A byte order mark of either order decides at once. Without one, more than a quarter of zero
    // bytes does: plain English text in UTF-16 has a zero in every second byte, so 4096 bytes hold
    // 2048 of them against a limit of 1024. Below 16 bytes the share says too little and is not
    // judged.
    return start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF") ||
           (start.size() >= 16 && start.count('\0') > start.size() / 4);
}

bool SkinChecker::readConfig()
{
    const QString path = m_skinFolder + ConfigName;
    if (savedAsUtf16(path)) {
        problem(ConfigName, ConfigName,
                QStringLiteral("is saved as UTF-16: the tool reads UTF-8 and Windows-1252, so none of its settings "
                               "read; save it as UTF-8 or Windows-1252"));
        // False sends run straight to its summary: with no settings read, every required one would
        // otherwise be reported as missing.
        return false;
    }
    TextFile file;
    if (!file.open(path)) {
        problem(ConfigName, ConfigName, QStringLiteral("cannot be opened: ") + file.errorString());
        return false;
    }
    // A failure part of the way through is reported but does not end the check; the values that
    // m_settings holds by then are still judged.
    try {
        readSettings(file, m_settings);
    } catch (const AutomationError& error) {
        problem(ConfigName, ConfigName,
                QStringLiteral("cannot be read to its end; the tool reports it and reads no more: ") +
                    error.description());
    }
    // Has to run before checkSettings, whose messages take their line numbers from m_lines.
    scanLines(path);
    return true;
}

// A second reading, for line numbers and for what readSettings passes over in silence; it follows
// readSettings' grammar, while the values judged are readSettings' own.
void SkinChecker::scanLines(const QString& path)
{
    TextFile file;
    if (!file.open(path))
        return;
    bool inSection = false;
    bool afterRules = false;
    int number = 0;
    try {
        while (const std::optional<QString> read = file.readLine()) {
            // Counted before any of the skips below, so that blank lines and comments keep the
            // number in step with the file, whose first line is 1.
            ++number;
            const ConfigLine line = classifyConfigLine(*read);
            const QString& name = line.name;
            const QString where = ConfigName + u':' + QString::number(number);
            if (line.kind == ConfigLine::Blank || line.kind == ConfigLine::Comment)
                continue;
            // Does not clear afterRules, which is tested first below: a [CONFIG] header that
            // follows [RULES] does not open the section again.
            if (line.kind == ConfigLine::ConfigHeader) {
                inSection = true;
                continue;
            }
            // Takes effect even when no [CONFIG] header has come yet, and lasts to the end of the
            // file.
            if (line.kind == ConfigLine::RulesHeader) {
                afterRules = true;
                continue;
            }
            if (afterRules) {
                // Rules have a grammar of their own: only the tool's own names are likely slips.
                if (m_known.contains(name))
                    warning(where, name + QStringLiteral(" comes after [RULES]: ignored"));
                continue;
            }
            // Lines without a name are passed over silently here, whereas inside the section they
            // get a warning.
            if (!inSection) {
                if (!name.isEmpty())
                    warning(where, name + QStringLiteral(" comes before [CONFIG]: ignored"));
                continue;
            }
            if (line.kind == ConfigLine::Other) {
                warning(where, line.text.contains(u'=')
                                   ? QStringLiteral("a line without a name before \"=\" is ignored")
                                   : QStringLiteral("a line without \"=\" is ignored: ") + line.text);
                continue;
            }
            // Repetition is tested first, so an unknown name is called unknown at its first line
            // and repeated at later ones.
            if (m_lines.contains(name))
                warning(where, QStringLiteral("%1 is given twice: this line wins over line %2")
                                   .arg(name, m_lines.text(name)));
            else if (!m_known.contains(name))
                warning(where, name + QStringLiteral(" is not a setting of the tool: ignored"));
            m_lines.set(name, QString::number(number));
        }
    } catch (const AutomationError&) {
        // readSettings met the same error, and it is reported.
    }
}

void SkinChecker::checkSettings()
{
    // Problems come out in the order of skinSettings(), which therefore decides which of several
    // is named as the first.
    for (const Setting& setting : skinSettings()) {
        const QString& name = setting.name;
        const bool hover = setting.kind == Kind::HoverForeColour || setting.kind == Kind::HoverBackColour;
        // An optional setting may be absent without a word; a required one is a problem, or a
        // warning if it is a hover colour.
        if (!m_settings.contains(name) && setting.optional)
            continue;
        if (!m_settings.contains(name)) {
            const QString text = QStringLiteral("%1 is missing (%2)").arg(name, skinValueText(setting.kind));
            if (hover)
                warning(ConfigName, text + HoverFallback);
            else
                problem(ConfigName, name, text);
            continue;
        }
        const QString value = m_settings.text(name);
        // A reason that holds a value, even an empty string, means the setting is refused. The
        // three variables after it then choose between a stopping problem, a problem of the window
        // only and a warning, and what the message adds at its end.
        std::optional<QString> reason;
        bool stops = true;
        bool windowWrong = false;
        QString consequence;
        switch (setting.kind) {
        case Kind::Text:
            checkCaption(name, value);
            break;
        case Kind::TextFileName:
        case Kind::PictureName:
            // Any text; files are judged where the tool uses them.
            break;
        case Kind::Integer:
            reason = refusal([&] { m_settings.integer(name); });
            break;
        case Kind::LabelFontSize:
        case Kind::TreeFontSize: {
            qint16 points = 0;
            reason = refusal([&] { points = m_settings.integer(name); });
            if (!reason && points <= 0) {
                // The number was read without error, so there is no description to quote: the
                // message for 0 ends after "is not a font size in points, 1 to 32767". A size that
                // is no number at all keeps the description given by integer.
                reason = QString();
                // A label's size fails the set-up; a tree's the filling of the tree, later, which
                // the tool reports.
                if (setting.kind == Kind::TreeFontSize) {
                    // Reached only for a number of 0 or less. A tree size that cannot be read as a
                    // number remains a stopping problem.
                    windowWrong = true;
                    consequence = QStringLiteral("; the tool starts, but cannot fill its trees");
                }
            }
            break;
        }
        case Kind::Flag:
            reason = refusal([&] { m_settings.flag(name); });
            break;
        case Kind::Colour:
            reason = refusal([&] { m_settings.colour(name); });
            // checkColour calls parseRgb without catching what it throws, so it may only see
            // values that have been accepted.
            if (!reason)
                checkColour(setting, value);
            break;
        case Kind::HoverForeColour:
            reason = refusal([&] { m_settings.colour(name); });
            if (!reason)
                checkColour(setting, value);
            // With stops false, a refused hover colour becomes a plain warning, which is not
            // counted and does not change the summary.
            stops = false;
            consequence = HoverFallback;
            break;
        case Kind::HoverBackColour:
            // The tool's rule: text without "RGB" means no back colour.
            if (value.toUpper().contains(QLatin1String("RGB")))
                reason = refusal([&] { parseRgb(value); });
            // A value without "RGB" gets here unparsed; checkColour deals with it before it would
            // reach parseRgb.
            if (!reason)
                checkColour(setting, value);
            stops = false;
            consequence = HoverFallback;
            break;
        case Kind::TabStops:
            reason = refusal([&] { parseTabStops(value); });
            break;
        }
        if (!reason)
            continue;
        // Passing the three texts in one call fills the places in a single pass, so a "%3" inside
        // the skin's own value is not replaced.
        QString text = QStringLiteral("%1 = \"%2\" is not %3").arg(name, value, skinValueText(setting.kind));
        if (!reason->isEmpty())
            text += QStringLiteral(": ") + *reason;
        // Recognises "RGB(215 215 215)", with blanks where commas belong. The test for a comma
        // below leaves out mixed forms such as "RGB(215 215,215)", for which the advice would be
        // only half true.
        static const QRegularExpression spaced(QStringLiteral(R"(^RGB\(\s*\d+\s+\d)"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (spaced.match(value).hasMatch() && !value.contains(u','))
            text += QStringLiteral("; the three numbers are separated by commas, as in RGB(215, 215, 215)");
        text += consequence;
        // Tested before stops, which is still true for a tree's font size.
        if (windowWrong)
            problem(at(name), name, text, Stops::No);
        else if (stops)
            problem(at(name), name, text);
        else
            warning(at(name), text);
    }
}

// The tool reads the file only to report a failure, and goes on.
void SkinChecker::checkToolbarFile()
{
    const QString name = QStringLiteral("toolbar");
    // An absent entry is checkSettings' business and gets no second message here.
    if (!m_settings.contains(name))
        return;
    const QString value = m_settings.text(name);
    const QString path = fileInFolder(m_skinFolder, value);
    std::optional<QString> reason;
    // An empty path is how fileInFolder turns a name down, so nothing is opened for it.
    if (path.isEmpty()) {
        reason = QStringLiteral("it is not a file beside tallyboard.cfg");
    } else {
        TextFile file;
        if (file.open(path))
            reason = refusal([&] {
                // Reads to the end and drops the lines, because a file that opens can still fail
                // at a later line.
                while (file.readLine()) {
                }
            });
        else
            reason = file.errorString();
    }
    if (reason)
        warning(at(name),
                QStringLiteral("toolbar = \"%1\" cannot be read; the tool reports it and goes on: %2")
                    .arg(value, *reason));
}

void SkinChecker::checkPicture(const QString& name)
{
    if (!m_settings.contains(name))
        return; // reported as missing
    const QString value = m_settings.text(name);
    const QString path = fileInFolder(m_pictureFolder, value);
    // A name that fileInFolder turns down is refused here with its own text and never reaches
    // LoadPicture.
    const std::optional<QString> reason =
        path.isEmpty() ? std::optional<QString>(QStringLiteral("\"%1\" is not a file in Gui/").arg(value))
                       : refusal([&] { LoadPicture(path); });
    if (reason)
        problem(at(name), name,
                QStringLiteral("%1 = \"%2\": the picture cannot be loaded: %3").arg(name, value, *reason));
}

QString rgbText(qint32 value)
{
    // Red sits in the lowest byte: 255 gives RGB(255,0,0) and 65280 gives RGB(0,255,0).
    return QStringLiteral("RGB(%1,%2,%3)").arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF);
}

// The tool takes the characters between the first four and the last as the numbers, whatever the
// four are: "#FFFFFF" is black and "150,220,255" RGB(220,25,0). Only RGB(r,g,b) says what it means.
void SkinChecker::checkColour(const Setting& setting, const QString& value)
{
    const QString& name = setting.name;
    // Allows blanks around each number and around the whole, and any case, so " rgb( 1, 2, 3 ) "
    // is accepted as properly written.
    static const QRegularExpression literal(
        QStringLiteral(R"(^\s*RGB\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (setting.kind == Kind::HoverBackColour && !value.toUpper().contains(QLatin1String("RGB"))) {
        // "none" in any case and with blanks around it is a clear choice and passes silently; any
        // other text without "RGB", an empty one included, is pointed out.
        if (value.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) != 0)
            windowWarning(at(name), QStringLiteral("%1 = \"%2\" is taken as none, no back colour of its own: write "
                                                   "RGB(red, green, blue), or none if that is meant")
                                        .arg(name, value));
        return;
    }
    const QRegularExpressionMatch match = literal.match(value);
    if (!match.hasMatch()) {
        // The colour in the message is what parseRgb makes of the text, so it agrees with the
        // conversion the settings go through.
        const qint32 drawn = parseRgb(value);
        windowWarning(at(name), QStringLiteral("%1 = \"%2\" is not written RGB(red, green, blue): the tool draws "
                                               "it as %3")
                                    .arg(name, value, rgbText(drawn)));
        return;
    }
    // Only the upper end needs a test, since the pattern admits no minus sign. The first number
    // that is too large ends the loop: one warning covers the whole colour.
    for (int part = 1; part <= 3; ++part)
        if (match.captured(part).toInt() > 255) {
            windowWarning(at(name), QStringLiteral("%1 = \"%2\" has a number above 255: the tool draws it as %3")
                                        .arg(name, value, rgbText(parseRgb(value))));
            return;
        }
}

// The rest of a line is the value: a comment after it is part of the caption.
void SkinChecker::checkCaption(const QString& name, const QString& value)
{
    const bool caption = name == QLatin1String("ExitMenu") || name.endsWith(QLatin1String(".Caption"));
    // Finds the blank before the "#", so the quoted part starts one character later: "Exit # quit"
    // quotes "# quit". A "#" with no blank before it, as in "C#", is taken as meant.
    const qsizetype hash = value.indexOf(QLatin1String(" #"));
    if (caption && hash >= 0)
        windowWarning(at(name), QStringLiteral("%1 = \"%2\": \"%3\" is part of the caption, which the window "
                                               "shows whole; a comment stands on a line of its own")
                                    .arg(name, value, value.mid(hash + 1)));
}

void SkinChecker::checkPictureSize(const QString& where, const QString& path, QSize drawnAt, const QString& drawnWhere)
{
    const QSize plain = QImageReader(path).size();
    // An invalid size on either side, from a picture that does not tell its size or a tree without
    // both measures, skips the comparison. One larger measure is enough for "cuts it off": 700 x
    // 400 in a 640 x 480 window is cut, while 600 x 480 leaves a strip beside it.
    if (plain.isValid() && drawnAt.isValid() && plain != drawnAt)
        windowWarning(where, QStringLiteral("the picture is %1 x %2 pixels, and %3 is %4 x %5: the window %6")
                                 .arg(plain.width())
                                 .arg(plain.height())
                                 .arg(drawnWhere)
                                 .arg(drawnAt.width())
                                 .arg(drawnAt.height())
                                 .arg(plain.width() > drawnAt.width() || plain.height() > drawnAt.height()
                                          ? QStringLiteral("cuts it off")
                                          : QStringLiteral("shows its own grey or white beside it")));
    const QString doubled = doubleSizeName(path);
    // The double-size picture is optional, so its absence is not worth a word.
    if (!QFileInfo(doubled).isFile())
        return;
    const QString name = QFileInfo(doubled).fileName();
    const QSize twice = QImageReader(doubled).size();
    // The size must match exactly: 320 x 200 needs 640 x 400. Age is looked at only when this
    // finds nothing wrong, so a picture gets at most one of the two warnings. The comparison of
    // times is strict: two seconds older passes, three does not.
    if (plain.isValid() && twice != plain * 2)
        windowWarning(where, QStringLiteral("%1 is %2 x %3 pixels, not twice the plain picture's %4 x %5: on a "
                                            "screen of two pixels to the point the tool shows the plain one, scaled")
                                 .arg(name)
                                 .arg(twice.width())
                                 .arg(twice.height())
                                 .arg(plain.width())
                                 .arg(plain.height()));
    // A copy of a folder gives its files the times of the copy, a moment apart.
    else if (QFileInfo(doubled).lastModified().addSecs(2) < QFileInfo(path).lastModified())
        windowWarning(where, QStringLiteral("%1 is older than the plain picture: it may be another skin's, copied "
                                            "along; a screen of two pixels to the point shows it instead")
                                 .arg(name));
}

// A control placed partly outside the 640 x 480 window is cut off there.
void SkinChecker::checkInsideWindow(const QString& name, const QRect& placed)
{
    // The edges belong to the window: a control at left 0 with width 640 fits, one at left 1 with
    // the same width does not.
    if (QRect(0, 0, 640, 480).contains(placed))
        return;
    // Points to the line of the .Left setting even when the top or a size is the cause. QRect's
    // right() is left + width - 1, hence the added 1: left 600 and width 50 read as ending at 650.
    windowWarning(at(name + QStringLiteral(".Left")),
                  QStringLiteral("%1 lies from (%2, %3) to (%4, %5), partly outside the 640 x 480 window, which cuts "
                                 "it off")
                      .arg(name)
                      .arg(placed.left())
                      .arg(placed.top())
                      .arg(placed.right() + 1)
                      .arg(placed.bottom() + 1));
}

void SkinChecker::checkPlacements(const SkinLook& look)
{
    for (const auto& [name, placement] : {std::pair{QStringLiteral("SSUnitTree"), look.unitTree},
                                          std::pair{QStringLiteral("SSLessonTree"), look.lessonTree}}) {
        // All four values are needed to form a rectangle; a tree lacking one is not judged.
        if (!placement.left || !placement.top || !placement.width || !placement.height)
            continue;
        checkInsideWindow(name, QRect(*placement.left, *placement.top, *placement.width, *placement.height));
    }
    for (const auto& [name, label] : look.labels) {
        // A label needs only its corner, as its size is worked out below from the caption and the
        // font.
        if (!label.left || !label.top)
            continue;
        QFont font(label.font.value_or(QString()));
        if (label.points)
            font.setPointSize(*label.points);
        font.setBold(label.bold.value_or(false));
        // Made after size and weight are set, because QFontMetrics keeps the font as it is at that
        // moment and does not follow later changes.
        const QFontMetrics metrics(font);
        const QString text = label.caption.value_or(QString());
        // An empty caption counts as one pixel wide, so that the label's position is still tested.
        checkInsideWindow(name, QRect(*label.left, *label.top, text.isEmpty() ? 1 : metrics.horizontalAdvance(text),
                                      metrics.height()));
    }
}

// The lesson's columns sit at the tab stops; one past the tree's width is not shown.
void SkinChecker::checkTabStops(const SkinLook& look)
{
    const QString name = QStringLiteral("SSLessonTree.TabStops");
    const QString value = look.lessonTabStops.value_or(QString());
    // Nothing catches a refusal here. A list that parseTabStops refuses was counted as a problem
    // in checkSettings, and then run does not come this far.
    const QList<int> stops = parseTabStops(value);
    if (stops.isEmpty()) {
        windowWarning(at(name), QStringLiteral("%1 is empty: the lessons' columns have no place, and their study "
                                               "times and totals do not show")
                                    .arg(name));
        return;
    }
    if (!look.lessonTree.width)
        return;
    // A stop equal to the width is already outside, as pixels are counted from 0: in a tree 300
    // wide, 299 passes and 300 is reported. The first one found ends the check.
    for (const int stop : stops)
        if (stop >= *look.lessonTree.width) {
            windowWarning(at(name), QStringLiteral("the tab stop at %1 lies past the lesson tree's width of %2: "
                                                   "the column there is not shown")
                                        .arg(stop)
                                        .arg(*look.lessonTree.width));
            return;
        }
}

// Once the tool would start: the skin as the window draws it.
void SkinChecker::checkLook()
{
    SkinLook look;
    if (refusal([&] { readSkinLook(m_settings, look); }))
        return; // reported setting by setting
    const QSize window(640, 480);
    checkPictureSize(QStringLiteral("Gui/1.L.tallyboardbk.bmp"), m_pictureFolder + QStringLiteral("1.L.tallyboardbk.bmp"),
                     window, QStringLiteral("the window"));
    // A tree without both measures gives an invalid size, with which checkPictureSize leaves out
    // the comparison but still looks at the double-size picture.
    const auto treeSize = [](const TreePlacement& tree) {
        return tree.width && tree.height ? QSize(*tree.width, *tree.height) : QSize();
    };
    for (const auto& [name, drawnAt, drawnWhere] :
         {std::tuple{QStringLiteral("BackGround"), window, QStringLiteral("the window")},
          std::tuple{QStringLiteral("UnitBmp"), treeSize(look.unitTree), QStringLiteral("the unit tree")},
          std::tuple{QStringLiteral("LessonBmp"), treeSize(look.lessonTree), QStringLiteral("the lesson tree")}}) {
        const QString path = fileInFolder(m_pictureFolder, m_settings.text(name));
        if (!path.isEmpty() && QFileInfo(path).isFile())
            checkPictureSize(at(name), path, drawnAt, drawnWhere);
    }
    checkPlacements(look);
    checkTabStops(look);
}

// In the window's order, so that the first problem is the one the tool would stop at.
int SkinChecker::run()
{
    checkFixedPictures();
    if (readConfig()) {
        checkSettings();
        checkToolbarFile();
        checkPicture(QStringLiteral("BackGround"));
        checkPicture(QStringLiteral("UnitBmp"));
        checkPicture(QStringLiteral("LessonBmp"));
        // A problem of either kind holds this back, as checkLook relies on values that have passed
        // checkSettings.
        if (m_problems == 0)
            checkLook();
    }
    if (m_problems == 0 && m_windowWarnings == 0) {
        m_out << "OK: the tool starts with this skin\n";
        return 0;
    }
    if (m_problems == 0) {
        m_out << "The tool starts with this skin, but its window will be wrong: " << m_windowWarnings
              << (m_windowWarnings == 1 ? " warning says" : " warnings say") << " where\n";
        return 0;
    }
    // Any counted problem leads here and returns 1, a Stops::No one too. The milder wording is
    // used only when none of them stops the tool.
    m_out << m_problems << (m_problems == 1 ? " problem" : " problems")
          << (m_firstStops ? ": the tool would stop at the first, " : ": the tool starts, but its window will be wrong at ")
          << m_firstProblem << '\n';
    return 1;
}

} // namespace

QString skinValueText(SkinValue kind)
{
    // The phrases are built to follow "is not" and to stand in the brackets after "is missing".
    // There is no default case, so that a compiler can point out a kind added without its text.
    switch (kind) {
    case SkinValue::Text:
        return QStringLiteral("text");
    case SkinValue::TextFileName:
        return QStringLiteral("the name of a text file beside tallyboard.cfg");
    case SkinValue::PictureName:
        return QStringLiteral("the name of a picture file in Gui/");
    case SkinValue::Integer:
        return QStringLiteral("a whole number from -32768 to 32767");
    case SkinValue::LabelFontSize:
    case SkinValue::TreeFontSize:
        return QStringLiteral("a font size in points, 1 to 32767");
    case SkinValue::Flag:
        return QStringLiteral("a flag (True, False or a number)");
    case SkinValue::Colour:
    case SkinValue::HoverForeColour:
        return QStringLiteral("a colour RGB(red, green, blue)");
    case SkinValue::HoverBackColour:
        return QStringLiteral("a colour RGB(red, green, blue), or text without \"RGB\" for none");
    case SkinValue::TabStops:
        return QStringLiteral("a list of increasing pixel positions separated by commas");
    }
    return {};
}

int checkSkin(const QString& toolsFolder, QTextStream& out)
{
    SkinChecker checker(toolsFolder, out);
    const int status = checker.run();
    // Pushes out what the stream still buffers, so that the report is complete before the caller
    // acts on the status.
    out.flush();
    return status;
}

} // namespace tallyboard::host
