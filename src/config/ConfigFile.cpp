/*
 * Turns the lines of a skin file into a table of named settings and converts their text on demand.
 * Each line is cleaned and classified, and settings inside the config section go into the table,
 * where a later line replaces an earlier one of the same name. Values stay text until a typed
 * getter asks for them, so a malformed number or colour shows up at that lookup and not while the
 * file is read. Colours and the paths of files named by the skin have their own conversions at the
 * end.
 */
#include "ConfigFile.h"

#include "platform/ColorValue.h"
#include "platform/Conversions.h"

#include <tallyboard/AutomationError.h>

#include <algorithm>
#include <array>

namespace tallyboard {

void cleanConfigLine(QString& line)
{
    // Tabs are turned first so that those at the ends go with the trim. Inner ones change too: a
    // tab within a value becomes a space.
    line.replace(u'\t', u' ');
    line = trimSpaces(line);
}

// Entries are replaced in place and never removed, so the positions in m_index stay valid and the
// first-set order is kept. Setting "Font" and then "FONT" leaves one entry, in the old position,
// spelled "FONT".
void SettingsTable::set(const QString& name, const QString& text)
{
    const QString key = name.toCaseFolded();
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        m_entries[*found] = Entry{name, text};
        return;
    }
    // The size before the push is the position the new entry is about to get, so this line has to
    // come first.
    m_index.insert(key, qsizetype(m_entries.size()));
    m_entries.push_back(Entry{name, text});
}

// The pointer leads into the vector: a later set() that adds an entry may move the storage and
// leave it dangling.
const SettingsTable::Entry* SettingsTable::find(const QString& name) const
{
    const auto found = m_index.constFind(name.toCaseFolded());
    return found == m_index.constEnd() ? nullptr : &m_entries[*found];
}

bool SettingsTable::contains(const QString& name) const
{
    return find(name) != nullptr;
}

QStringList SettingsTable::names() const
{
    QStringList names;
    names.reserve(qsizetype(m_entries.size()));
    for (const Entry& entry : m_entries)
        names.append(entry.name);
    return names;
}

// The typed getters all go through here, so a missing name throws before any conversion is tried.
QString SettingsTable::text(const QString& name) const
{
    if (const Entry* entry = find(name))
        return entry->text;
    throw AutomationError(AutomationError::InvalidArgument,
                          QStringLiteral("The setting %1 is missing").arg(name));
}

qint16 SettingsTable::integer(const QString& name) const
{
    return toInt16(text(name));
}

bool SettingsTable::flag(const QString& name) const
{
    return toFlag(text(name));
}

qint32 SettingsTable::colour(const QString& name) const
{
    return parseRgb(text(name));
}

ConfigLine classifyConfigLine(const QString& line)
{
    ConfigLine classified;
    classified.text = line;
    cleanConfigLine(classified.text);
    const QString& text = classified.text;
    if (text.isEmpty())
        return classified;
    // The order of the tests matters: "# a = b" is a comment although it has an equals sign. A
    // header must be the whole cleaned line, in any letter case.
    if (text.startsWith(u'#')) {
        classified.kind = ConfigLine::Comment;
    } else if (text.compare(QLatin1String("[CONFIG]"), Qt::CaseInsensitive) == 0) {
        classified.kind = ConfigLine::ConfigHeader;
    } else if (text.compare(QLatin1String("[RULES]"), Qt::CaseInsensitive) == 0) {
        classified.kind = ConfigLine::RulesHeader;
    } else if (const qsizetype equals = text.indexOf(u'='); equals >= 0) {
        // Split at the first equals sign, so "a = b = c" has the name "a" and the value "b = c".
        // An empty value is still a Setting.
        classified.name = trimSpaces(text.left(equals));
        classified.value = trimSpaces(text.mid(equals + 1));
        classified.kind = classified.name.isEmpty() ? ConfigLine::Other : ConfigLine::Setting;
    } else {
        classified.kind = ConfigLine::Other;
    }
    return classified;
}

void readSettings(TextFile& file, SettingsTable& table)
{
    bool inSection = false;
    // The loop ends when there is no line; an empty line is still a value and goes on as Blank.
    while (const std::optional<QString> read = file.readLine()) {
        const ConfigLine line = classifyConfigLine(*read);
        switch (line.kind) {
        case ConfigLine::ConfigHeader:
            inSection = true;
            break;
        case ConfigLine::RulesHeader:
            // Nothing after the rules header is a setting: the rest of the file is left unread.
            return;
        // Settings before the config header are skipped. An unknown header is classified as Other
        // and does not end the section, so settings after it are still taken.
        case ConfigLine::Setting:
            if (inSection)
                table.set(line.name, line.value);
            break;
        default:
            break;
        }
    }
}

namespace {

// Callers pass the whole setting, not the rest of the list being read, so the message shows the
// text as it was given.
[[noreturn]] void throwNotAColour(const QString& text)
{
    throw AutomationError(
        AutomationError::InvalidArgument,
        QStringLiteral("\"%1\" is not a colour of the form RGB(red, green, blue)").arg(text));
}

} // namespace

qint32 parseRgb(const QString& text)
{
    // The four characters of "RGB(" and the closing one are dropped unseen: skins have always been
    // read that way, whatever those characters are.
    if (text.size() < 5)
        throwNotAColour(text);
    // Five characters are dropped in all: "RGB(1, 2, 3)" has 12, and the 7 from position 4 on are
    // "1, 2, 3".
    QString list = text.mid(4, text.size() - 5);
    std::array<int, 3> components = {0, 0, 0};
    // Each pass takes one component up to the next comma; those not given stay 0, so "RGB(10)" is
    // 10, 0, 0. An empty rest is refused, which covers both "RGB()" and the trailing comma of
    // "RGB(1,)".
    for (std::size_t i = 0;; ++i) {
        if (list.isEmpty())
            throwNotAColour(text);
        // A fourth component is refused before its number is read.
        if (i == components.size())
            throwNotAColour(text);
        const qsizetype comma = list.indexOf(u',');
        if (comma < 0) {
            components[i] = leadingNumber(trimSpaces(list));
            break;
        }
        components[i] = leadingNumber(trimSpaces(list.left(comma)));
        list = list.mid(comma + 1);
    }
    // Out-of-range components are clamped, not refused: a negative one counts as 0, one above 255
    // as 255.
    for (int& component : components)
        component = std::clamp(component, 0, 255);
    // "RGB(300, -5, 16)" arrives here as 255, 0, 16, which makes 255 + 65536 * 16 = 1048831.
    return rgbValue(components[0], components[1], components[2]);
}

QString fileInFolder(const QString& folder, const QString& name)
{
    // An empty folder names none: nothing is taken from the process's working folder.
    if (folder.isEmpty() || name.isEmpty() || name.startsWith(u'/'))
        return {};
    // Whole path parts are compared: "img/../x.png" is refused, while "a..b.png" is an ordinary
    // name.
    if (name.split(u'/').contains(QLatin1String("..")))
        return {};
    // No separator is put in, so folder has to end with its own "/".
    return folder + name;
}

} // namespace tallyboard
