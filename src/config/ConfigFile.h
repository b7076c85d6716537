#pragma once

#include "config/TextFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The skin file's settings: the "name = value" lines of its [CONFIG] section, read up to its
// [RULES] section, and the conversions of their values.
namespace tallyboard {

// Tabs count as spaces; spaces at both ends are dropped.
void cleanConfigLine(QString& line);

// Setting names are compared without regard to letter case; each is held once.
class SettingsTable {
public:
    // A name already held in any letter case is replaced, spelling and value.
    void set(const QString& name, const QString& text);
    bool contains(const QString& name) const;
    int size() const { return int(m_entries.size()); }
    // In the order they were first set, with the spelling of their last set.
    QStringList names() const;

    // A missing name throws AutomationError 5.
    QString text(const QString& name) const;
    qint16 integer(const QString& name) const;
    bool flag(const QString& name) const;
    qint32 colour(const QString& name) const;

private:
    struct Entry {
        QString name;
        QString text;
    };
    const Entry* find(const QString& name) const;

    std::vector<Entry> m_entries;
    // Case-folded name -> index in m_entries.
    QHash<QString, qsizetype> m_index;
};

// What one line of the skin file is, once cleaned.
struct ConfigLine {
    enum Kind { Blank, Comment, ConfigHeader, RulesHeader, Setting, Other };
    Kind kind = Blank;
    QString text;  // the cleaned line
    QString name;  // for a Setting: the text before the first "=", without spaces at its ends
    QString value; // for a Setting: the text after it, likewise
};
// A line with "=" but an empty name is Other: no lookup ever uses an empty name.
ConfigLine classifyConfigLine(const QString& line);

// Adds the settings of file's [CONFIG] section to table. An input error propagates; what was read
// before it stays in table.
void readSettings(TextFile& file, SettingsTable& table);

// "RGB(red, green, blue)" as red + 256 * green + 65536 * blue; components may be left out.
// Malformed text throws AutomationError 5, a component outside -32768..32767 6.
qint32 parseRgb(const QString& text);

// The path of a file the skin names, inside folder; empty for a name that is empty, absolute or
// climbs out with "..", so that opening it fails as for a missing file.
QString fileInFolder(const QString& folder, const QString& name);

} // namespace tallyboard
