/*
 * Judges a skin folder without starting the tool: findings go to the given stream, and the result
 * is 0 if the tool would start and 1 if not. Most verdicts come from making the tool's own calls
 * and catching their refusal, so the rules are not restated here. The configuration is read twice,
 * by readSettings for the values and by scanLines for the line numbers, and the later checks draw
 * on both tables. Problems are counted and decide the result; warnings are only printed. The
 * checks run in the order the window works, because the first problem is named as the place where
 * the tool would stop.
 */
#include "SkinCheck.h"

#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "config/TextFile.h"
#include "platform/Conversions.h"
#include "platform/Pictures.h"

#include <tallyboard/AutomationError.h>

#include <QTextStream>

#include <optional>
#include <vector>

namespace tallyboard::host {

namespace {

const QString ConfigName = QStringLiteral("tallyboard.cfg");
// Begins with its own separator, since checkSettings appends it directly to a finished message.
const QString HoverFallback = QStringLiteral("; the tool uses its built-in hover colours");

using Kind = SkinValue;
using Setting = SkinSetting;

// The phrases have to read well in two places: after "is not" for a bad value, and in brackets
// after "is missing".
QString expectedValue(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::TextFileName:
        return QStringLiteral("the name of a text file beside tallyboard.cfg");
    case Kind::PictureName:
        return QStringLiteral("the name of a picture file in Gui/");
    case Kind::Integer:
        return QStringLiteral("a whole number from -32768 to 32767");
    case Kind::LabelFontSize:
    case Kind::TreeFontSize:
        return QStringLiteral("a font size in points, 1 to 32767");
    case Kind::Flag:
        return QStringLiteral("a flag (True, False or a number)");
    case Kind::Colour:
    case Kind::HoverForeColour:
        return QStringLiteral("a colour RGB(red, green, blue)");
    case Kind::HoverBackColour:
        return QStringLiteral("a colour RGB(red, green, blue), or text without \"RGB\" for none");
    case Kind::TabStops:
        return QStringLiteral("a list of increasing pixel positions separated by commas");
    }
    return {};
}

// Why the tool's own call refuses, or nothing when it accepts.
template <typename Judge> std::optional<QString> refusal(const Judge& judge)
{
    // The call is made only for its exception, and its result is dropped. Only AutomationError
    // counts as a refusal; any other exception passes through.
    try {
        judge();
    } catch (const AutomationError& error) {
        // A refusal with an empty description is still a refusal: callers must test whether the
        // optional holds something, not whether its text is empty.
        return error.description();
    }
    return std::nullopt;
}

// Good for a single run, because the tables and the count only ever grow. m_known is filled by the
// constructor, m_settings and m_lines by readConfig, which therefore has to come before the checks
// that use them. The output stream is held by reference and must outlive the checker.
class SkinChecker {
public:
    SkinChecker(const QString& toolsFolder, QTextStream& out);
    int run();

private:
    void checkFixedPictures();
    // False only when the file cannot be opened. After an error part-way it is true, and what was
    // read is still judged.
    bool readConfig();
    void scanLines(const QString& path);
    void checkSettings();
    void checkToolbarFile();
    void checkPicture(const QString& name);

    // "tallyboard.cfg:<line>" of the line the setting's value came from.
    QString at(const QString& name) const;
    void problem(const QString& where, const QString& subject, const QString& text);
    void warning(const QString& where, const QString& text);

    QTextStream& m_out;
    QString m_skinFolder;
    QString m_pictureFolder;
    SettingsTable m_settings; // as the tool reads them
    SettingsTable m_lines;    // name -> the number of the line that sets it
    SettingsTable m_known;    // the tool's names, compared as the tool compares them
    int m_problems = 0;
    // The setting or file behind the first problem, for the closing line; empty as long as
    // m_problems is 0.
    QString m_firstProblem;
};

namespace {

// A message as a terminal may show it: control characters escaped, and no more than a few hundred
// characters of what a skin holds.
QString printable(const QString& text)
{
    constexpr qsizetype MostCharacters = 300;
    QString shown;
    // The limit applies before escaping, so the result can be longer than 300 characters. A line
    // feed becomes the four characters \x0a, which keeps each finding on one line.
    for (const QChar c : text.left(MostCharacters)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    // Gives the length of the whole text, not of the part left out.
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
    // With the slashes gone, "tools" and "tools//" lead to the same paths. A bare "/" becomes
    // empty, and the slash added next makes it right again.
    while (folder.endsWith(u'/'))
        folder.chop(1);
    m_skinFolder = folder + QStringLiteral("/Tallyboard/");
    m_pictureFolder = m_skinFolder + QStringLiteral("Gui/");
    // Only the names matter, as the table is just asked whether it contains one; the values stay
    // empty.
    for (const Setting& setting : skinSettings())
        m_known.set(setting.name, QString());
}

QString SkinChecker::at(const QString& name) const
{
    // Gives for example "tallyboard.cfg:12". The file name stands alone when scanLines recorded no
    // line for the setting.
    return m_lines.contains(name) ? ConfigName + u':' + m_lines.text(name) : ConfigName;
}

void SkinChecker::problem(const QString& where, const QString& subject, const QString& text)
{
    // Only the text is escaped: the place is put together from fixed names and line numbers, never
    // from the skin's content.
    m_out << where << ": " << printable(text) << '\n';
    // Later problems raise the count but leave the subject alone, so the order of the checks
    // decides which one is named.
    if (m_problems++ == 0)
        m_firstProblem = subject;
}

void SkinChecker::warning(const QString& where, const QString& text)
{
    m_out << where << ": warning: " << printable(text) << '\n';
}

// The window loads these two before it reads the skin's file.
void SkinChecker::checkFixedPictures()
{
    const QString background = QStringLiteral("1.L.tallyboardbk.bmp");
    // The loaded picture is thrown away. A failure does not end the method, so one run can report
    // both files.
    if (const auto reason = refusal([&] { LoadPicture(m_pictureFolder + background); }))
        problem(QStringLiteral("Gui/") + background, background,
                QStringLiteral("the picture cannot be loaded: ") + *reason);
    const QString finger = QStringLiteral("Finger16.cur");
    if (const auto reason = refusal([&] { LoadCursor(m_pictureFolder + finger); }))
        problem(QStringLiteral("Gui/") + finger, finger,
                QStringLiteral("the cursor cannot be loaded: ") + *reason);
}

bool SkinChecker::readConfig()
{
    const QString path = m_skinFolder + ConfigName;
    TextFile file;
    if (!file.open(path)) {
        problem(ConfigName, ConfigName, QStringLiteral("cannot be opened: ") + file.errorString());
        return false;
    }
    try {
        readSettings(file, m_settings);
    } catch (const AutomationError& error) {
        problem(ConfigName, ConfigName,
                QStringLiteral("cannot be read to its end; the tool reports it and reads no more: ") +
                    error.description());
    }
    // Done even after readSettings failed, so that findings on the lines before the error still
    // get their numbers.
    scanLines(path);
    return true;
}

// A second reading, for line numbers and for what readSettings passes over in silence; it follows
// readSettings' grammar, while the values judged are readSettings' own.
void SkinChecker::scanLines(const QString& path)
{
    TextFile file;
    // Nothing is reported here, as readConfig has already opened this file. If it fails now,
    // messages merely lose their line numbers.
    if (!file.open(path))
        return;
    bool inSection = false;
    bool afterRules = false;
    int number = 0;
    try {
        while (const std::optional<QString> read = file.readLine()) {
            // Counted before the line is classified, so blank lines and comments count too.
            ++number;
            const ConfigLine line = classifyConfigLine(*read);
            const QString& name = line.name;
            const QString where = ConfigName + u':' + QString::number(number);
            if (line.kind == ConfigLine::Blank || line.kind == ConfigLine::Comment)
                continue;
            if (line.kind == ConfigLine::ConfigHeader) {
                inSection = true;
                continue;
            }
            if (line.kind == ConfigLine::RulesHeader) {
                // Nothing sets this back: a second [CONFIG] after [RULES] does not reopen the
                // section, because afterRules is tested before inSection.
                afterRules = true;
                continue;
            }
            if (afterRules) {
                // Rules have a grammar of their own: only the tool's own names are likely slips.
                if (m_known.contains(name))
                    warning(where, name + QStringLiteral(" comes after [RULES]: ignored"));
                continue;
            }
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
    for (const Setting& setting : skinSettings()) {
        const QString& name = setting.name;
        const bool hover = setting.kind == Kind::HoverForeColour || setting.kind == Kind::HoverBackColour;
        if (!m_settings.contains(name)) {
            const QString text = QStringLiteral("%1 is missing (%2)").arg(name, expectedValue(setting.kind));
            if (hover)
                warning(ConfigName, text + HoverFallback);
            else
                problem(ConfigName, name, text);
            continue;
        }
        const QString value = m_settings.text(name);
        // Three states: unset means the value is accepted, a text is the refusal's own
        // explanation, and an empty text is a refusal that the expected value already explains.
        std::optional<QString> reason;
        // Decides between problem and warning at the end of the loop; a case clears it when the
        // tool starts in spite of the bad value.
        bool stops = true;
        QString consequence;
        switch (setting.kind) {
        case Kind::Text:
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
                // The number itself was readable, so there is no description to add. A tree size
                // of 0 only warns, while one of "abc" is refused by integer() and stays a problem.
                reason = QString();
                // A label's size fails the set-up; a tree's only the filling of the tree, later.
                if (setting.kind == Kind::TreeFontSize) {
                    stops = false;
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
            break;
        case Kind::HoverForeColour:
            reason = refusal([&] { m_settings.colour(name); });
            stops = false;
            consequence = HoverFallback;
            break;
        case Kind::HoverBackColour:
            // The tool's rule: text without "RGB" means no back colour.
            if (value.toUpper().contains(QLatin1String("RGB")))
                reason = refusal([&] { parseRgb(value); });
            stops = false;
            consequence = HoverFallback;
            break;
        case Kind::TabStops:
            reason = refusal([&] { parseTabStops(value); });
            break;
        }
        if (!reason)
            continue;
        // The three parts are filled in by one call, so a "%1" in the skin's value stays as it is.
        QString text = QStringLiteral("%1 = \"%2\" is not %3").arg(name, value, expectedValue(setting.kind));
        if (!reason->isEmpty())
            text += QStringLiteral(": ") + *reason;
        text += consequence;
        if (stops)
            problem(at(name), name, text);
        else
            warning(at(name), text);
    }
}

// The tool reads the file only to report a failure, and goes on.
void SkinChecker::checkToolbarFile()
{
    const QString name = QStringLiteral("toolbar");
    if (!m_settings.contains(name))
        return;
    const QString value = m_settings.text(name);
    const QString path = fileInFolder(m_skinFolder, value);
    std::optional<QString> reason;
    // An empty path means that the value names no file in the skin's folder, so opening is not
    // attempted.
    if (path.isEmpty()) {
        reason = QStringLiteral("it is not a file beside tallyboard.cfg");
    } else {
        TextFile file;
        if (file.open(path))
            reason = refusal([&] {
                // Reads to the end and drops the lines, because an error may show up only part-way
                // through the file.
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
    // The value must name a file in the folder before LoadPicture is tried. The first branch
    // spells out the optional so that both have the same type.
    const std::optional<QString> reason =
        path.isEmpty() ? std::optional<QString>(QStringLiteral("\"%1\" is not a file in Gui/").arg(value))
                       : refusal([&] { LoadPicture(path); });
    if (reason)
        problem(at(name), name,
                QStringLiteral("%1 = \"%2\": the picture cannot be loaded: %3").arg(name, value, *reason));
}

// In the window's order, so that the first problem is the one the tool would stop at.
int SkinChecker::run()
{
    checkFixedPictures();
    // Without a configuration there are no values to judge, and the run ends with the fixed
    // pictures and that one problem.
    if (readConfig()) {
        checkSettings();
        checkToolbarFile();
        checkPicture(QStringLiteral("BackGround"));
        checkPicture(QStringLiteral("UnitBmp"));
        checkPicture(QStringLiteral("LessonBmp"));
    }
    // Warnings do not prevent this: a skin that has only warnings is reported as OK, below its
    // warnings.
    if (m_problems == 0) {
        m_out << "OK: the tool starts with this skin\n";
        return 0;
    }
    m_out << m_problems << (m_problems == 1 ? " problem" : " problems")
          << ": the tool would stop at the first, " << m_firstProblem << '\n';
    return 1;
}

} // namespace

int checkSkin(const QString& toolsFolder, QTextStream& out)
{
    SkinChecker checker(toolsFolder, out);
    const int status = checker.run();
    // The stream buffers its text; flushing puts the findings out before the caller acts on the
    // status.
    out.flush();
    return status;
}

} // namespace tallyboard::host
