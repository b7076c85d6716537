/*
 * Finds the first object member whose name occurs twice in the same object, which a parsed
 * QJsonObject can no longer show. One pass moves a single cursor through the raw bytes: value()
 * looks at the next character and hands objects and arrays to their own methods, which call
 * value() again for what they hold. The path to the current value grows and shrinks along the way,
 * and the first repeat found ends every level at once.
 */
#include "JsonMembers.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

namespace tallyboard::host {

namespace {

// Walks a text QJsonDocument has accepted, so it need not check what that parser checked.
class Walk {
public:
    explicit Walk(const QByteArray& json)
        : m_at(json.constData())
        , m_end(json.constData() + json.size())
    {
    }

    std::optional<RepeatedMember> value(QStringList& place)
    {
        skipSpace();
        if (m_at == m_end)
            return std::nullopt;
        if (*m_at == '{')
            return object(place);
        if (*m_at == '[')
            return array(place);
        if (*m_at == '"')
            string();
        else
            while (m_at != m_end && !isDelimiter(*m_at))
                ++m_at;
        return std::nullopt;
    }

private:
    static bool isDelimiter(char c) { return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    // A string as QJsonDocument reads it, escapes and all.
    QString string()
    {
        const char* start = m_at++;
        bool escaped = false;
        while (m_at != m_end && *m_at != '"') {
            escaped = escaped || *m_at == '\\';
            // A backslash takes the character after it along, so the quote in \" does not end the
            // string.
            m_at += *m_at == '\\' ? 2 : 1;
        }
        ++m_at;
        if (!escaped) // the common case, without a second parse
            return QString::fromUtf8(start + 1, qsizetype(m_at - start) - 2);
        return QJsonDocument::fromJson("[" + QByteArray(start, qsizetype(m_at - start)) + "]")
            .array()
            .at(0)
            .toString();
    }

    std::optional<RepeatedMember> object(QStringList& place)
    {
        ++m_at;
        QSet<QString> names;
        for (;;) {
            skipSpace();
            if (m_at == m_end || *m_at == '}')
                break;
            if (*m_at == ',') {
                ++m_at;
                continue;
            }
            const QString name = string();
            // Names are compared within one object, and before the second value is walked:
            // {"a":[{"b":1,"b":2}]} gives the place a, 0 and the name b.
            if (names.contains(name))
                return RepeatedMember{place, name};
            names.insert(name);
            skipSpace();
            ++m_at; // the colon
            place.append(name);
            if (auto repeated = value(place))
                return repeated;
            place.removeLast();
        }
        ++m_at;
        return std::nullopt;
    }

    std::optional<RepeatedMember> array(QStringList& place)
    {
        ++m_at;
        int position = 0;
        for (;;) {
            skipSpace();
            if (m_at == m_end || *m_at == ']')
                break;
            if (*m_at == ',') {
                ++m_at;
                continue;
            }
            place.append(QString::number(position++));
            if (auto repeated = value(place))
                return repeated;
            place.removeLast();
        }
        ++m_at;
        return std::nullopt;
    }

    // Both point into the caller's bytes, which must outlive the walk.
    const char* m_at;
    const char* m_end;
};

} // namespace

std::optional<RepeatedMember> firstRepeatedMember(const QByteArray& json)
{
    QStringList place;
    return Walk(json).value(place);
}

} // namespace tallyboard::host
