#include "JsonMembers.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tallyboard {

namespace {

// A member name or an array position on the way from the top to the value being walked.
struct Step {
    QByteArray name; // UTF-8
    int position = -1;
};

// The names of one object so far: a short list searched in turn, a set once it is long, so that an
// object of a million members is not a quadratic walk. The short list lives on the stack: an
// allocation for every small object was a fifth of the walk.
class MemberNames {
public:
    bool insert(const QByteArray& name)
    {
        if (m_set.isEmpty()) {
            if (std::find(m_list.cbegin(), m_list.cend(), name) != m_list.cend())
                return false;
            m_list.push_back(name);
            if (m_list.size() > ShortList)
                m_set = QSet<QByteArray>(m_list.cbegin(), m_list.cend());
            return true;
        }
        const qsizetype before = m_set.size();
        m_set.insert(name);
        return m_set.size() != before;
    }

private:
    static constexpr qsizetype ShortList = 16;
    QVarLengthArray<QByteArray, ShortList + 1> m_list;
    QSet<QByteArray> m_set;
};

// Walks a text QJsonDocument has accepted, so it need not check what that parser checked. Names
// are compared as UTF-8 without copying, unless escapes make them differ from their text.
class Walk {
public:
    explicit Walk(const QByteArray& json)
        : m_at(json.constData())
        , m_end(json.constData() + json.size())
    {
        // A UTF-8 byte order mark, which the parser takes, comes before the text.
        if (json.startsWith("\xEF\xBB\xBF"))
            m_at += 3;
    }

    std::optional<RepeatedMember> value()
    {
        skipSpace();
        if (m_at == m_end)
            return std::nullopt;
        if (*m_at == '{')
            return object();
        if (*m_at == '[')
            return array();
        if (*m_at == '"')
            skipString();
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

    // Past the closing quote; true when the string holds an escape.
    bool skipString()
    {
        ++m_at;
        // Most strings hold no backslash: the first quote ends them.
        const auto rest = std::size_t(m_end - m_at);
        if (const auto* quote = static_cast<const char*>(std::memchr(m_at, '"', rest));
            quote && !std::memchr(m_at, '\\', std::size_t(quote - m_at))) {
            m_at = quote + 1;
            return false;
        }
        bool escaped = false;
        while (m_at != m_end && *m_at != '"') {
            escaped = escaped || *m_at == '\\';
            m_at += *m_at == '\\' ? 2 : 1;
        }
        ++m_at;
        return escaped;
    }

    // A name as QJsonDocument reads it, escapes and all, in UTF-8.
    QByteArray name()
    {
        const char* start = m_at;
        const bool escaped = skipString();
        const auto length = qsizetype(m_at - start);
        if (!escaped) // the common case, without a copy or a second parse
            return QByteArray::fromRawData(start + 1, length - 2);
        return QJsonDocument::fromJson("[" + QByteArray(start, length) + "]").array().at(0).toString().toUtf8();
    }

    std::optional<RepeatedMember> repeated(const QByteArray& name) const
    {
        RepeatedMember found{{}, QString::fromUtf8(name)};
        for (const Step& step : m_place)
            found.place.append(step.position < 0 ? QString::fromUtf8(step.name) : QString::number(step.position));
        return found;
    }

    std::optional<RepeatedMember> object()
    {
        ++m_at;
        MemberNames names;
        for (;;) {
            skipSpace();
            if (m_at == m_end || *m_at == '}')
                break;
            if (*m_at == ',') {
                ++m_at;
                continue;
            }
            const QByteArray member = name();
            if (!names.insert(member))
                return repeated(member);
            skipSpace();
            ++m_at; // the colon
            m_place.push_back({member});
            if (auto found = value())
                return found;
            m_place.pop_back();
        }
        ++m_at;
        return std::nullopt;
    }

    std::optional<RepeatedMember> array()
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
            m_place.push_back({{}, position++});
            if (auto found = value())
                return found;
            m_place.pop_back();
        }
        ++m_at;
        return std::nullopt;
    }

    const char* m_at;
    const char* m_end;
    std::vector<Step> m_place;
};

} // namespace

std::optional<RepeatedMember> firstRepeatedMember(const QByteArray& json)
{
    return Walk(json).value();
}

} // namespace tallyboard
