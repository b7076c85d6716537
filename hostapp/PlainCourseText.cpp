/*
 * Reads a JSON text of one known shape in a single pass, without building a document.
 * readPlainCourseText moves a Scanner through the text; a member's name gives its index, and the
 * index picks the slot for the PlainValue that follows. A slot still undefined means that the
 * member has not come yet, which is how a repeated one is caught. A failure at any depth is passed
 * up and the half-filled result is dropped. Text values hold no copy, so the QByteArray must
 * outlive them unchanged.
 */
#include "PlainCourseText.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstring>

namespace tallyboard::host {

// A JSON null is not Absent: isUndefined is false for it, so a member given as null counts as
// read.
PlainValue PlainValue::null()
{
    PlainValue value;
    value.m_kind = Kind::Null;
    return value;
}

PlainValue PlainValue::boolean(bool flag)
{
    PlainValue value;
    value.m_kind = Kind::Boolean;
    value.m_integer = flag ? 1 : 0;
    return value;
}

PlainValue PlainValue::integer(qint64 number)
{
    PlainValue value;
    value.m_kind = Kind::Integer;
    value.m_integer = number;
    return value;
}

PlainValue PlainValue::number(double number)
{
    PlainValue value;
    value.m_kind = Kind::Double;
    value.m_number = number;
    return value;
}

// Keeps the address and length of the bytes. Those the Scanner gives end at a quote, not at a zero
// byte, so the length has to go with the address.
PlainValue PlainValue::text(QByteArrayView utf8)
{
    PlainValue value;
    value.m_kind = Kind::Text;
    value.m_text = utf8.data();
    value.m_textSize = utf8.size();
    return value;
}

QString PlainValue::toString() const
{
    return m_kind == Kind::Text ? QString::fromUtf8(m_text, m_textSize) : QString();
}

QJsonValue PlainValue::toJsonValue() const
{
    switch (m_kind) {
    case Kind::Absent:
        return QJsonValue(QJsonValue::Undefined);
    case Kind::Null:
        return QJsonValue(QJsonValue::Null);
    case Kind::Boolean:
        return QJsonValue(m_integer != 0);
    case Kind::Integer:
        return QJsonValue(m_integer);
    case Kind::Double:
        return QJsonValue(m_number);
    case Kind::Text:
        return QJsonValue(toString());
    }
    return {};
}

namespace {

// Well-formed UTF-8 of characters no JSON reader refuses: no overlong form, no surrogate, nothing
// past U+10FFFF and no noncharacter. Anything else is left to QJsonDocument.
bool isPlainUtf8(const unsigned char* at, const unsigned char* end)
{
    while (at != end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // C0 and C1 could begin only overlong forms, and F5 and above only codes past U+10FFFF, so
        // they are refused here along with a stray continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (end - at < length)
            return false;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 82 and then 20AC,
        // all hexadecimal.
        for (int i = 1; i < length; ++i) {
            if ((at[i] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (at[i] & 0x3F);
        }
        // The smallest code that needs this length: E0 80 80 comes to 0, below 0x800, and is
        // refused as overlong.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // The last test catches the two last codes of each plane, such as U+1FFFE and U+1FFFF.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
            return false;
        at += length;
    }
    return true;
}

// A reading position in a text it does not own. A method that fails may leave the position moved
// on, so a caller either gives up or tries on a copy, which is just two pointers.
class Scanner {
public:
    explicit Scanner(const QByteArray& json)
        : m_at(json.constData())
        , m_end(json.constData() + json.size())
    {
        if (json.startsWith("\xEF\xBB\xBF")) // a byte order mark, which QJsonDocument takes
            m_at += 3;
    }

    // The next character after white space, which it stays on; none at the end.
    std::optional<char> peek()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
        return m_at == m_end ? std::nullopt : std::optional(*m_at);
    }

    // Steps over white space first, even when the character then does not match. At the end peek
    // gives none, which equals no character.
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    bool atEnd() { return !peek(); }

    // A string without escapes or control characters, at the quote: its bytes between the quotes.
    std::optional<QByteArrayView> plainString()
    {
        if (!take('"'))
            return std::nullopt;
        const char* start = m_at;
        // This may stop at an escaped quote, but then the backslash before it lies in the range
        // checked below and the string is refused.
        const auto* quote = static_cast<const char*>(std::memchr(m_at, '"', std::size_t(m_end - m_at)));
        if (!quote)
            return std::nullopt;
        bool ascii = true;
        for (const char* c = start; c != quote; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            if (byte < 0x20 || byte == '\\')
                return std::nullopt;
            ascii = ascii && byte < 0x80;
        }
        if (!ascii && !isPlainUtf8(reinterpret_cast<const unsigned char*>(start),
                                   reinterpret_cast<const unsigned char*>(quote)))
            return std::nullopt;
        m_at = quote + 1;
        return QByteArrayView(start, quote - start);
    }

    // A member's name and its colon: the name's place among names, or none for another name.
    std::optional<std::size_t> memberName(std::span<const QLatin1String> names)
    {
        const std::optional<QByteArrayView> name = plainString();
        if (!name || !take(':'))
            return std::nullopt;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (*name == QByteArrayView(names[i].data(), names[i].size()))
                return i;
        return std::nullopt;
    }

    // A string, number, true, false or null.
    std::optional<PlainValue> scalar()
    {
        const std::optional<char> next = peek();
        if (!next)
            return std::nullopt;
        if (*next == '"') {
            const std::optional<QByteArrayView> text = plainString();
            return text ? std::optional(PlainValue::text(*text)) : std::nullopt;
        }
        if (*next == '-' || (*next >= '0' && *next <= '9'))
            return number();
        // word looks at the prefix alone: truex gives true and leaves x, which the callers refuse
        // because neither a comma nor a closing brace follows.
        if (word("true"))
            return PlainValue::boolean(true);
        if (word("false"))
            return PlainValue::boolean(false);
        if (word("null"))
            return PlainValue::null();
        return std::nullopt;
    }

private:
    bool word(const char* text)
    {
        const auto length = std::ptrdiff_t(std::strlen(text));
        if (m_end - m_at < length || std::memcmp(m_at, text, std::size_t(length)) != 0)
            return false;
        m_at += length;
        return true;
    }

    bool digits()
    {
        const char* start = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        return m_at != start;
    }

    // JSON's number grammar, read by the same conversions as QJsonDocument's: a whole number that
    // fits 64 bits stays one.
    std::optional<PlainValue> number()
    {
        const char* start = m_at;
        if (*m_at == '-')
            ++m_at;
        // A leading zero stands alone: of 012 the 0 is read and 12 is left, which the callers
        // refuse.
        if (m_at != m_end && *m_at == '0')
            ++m_at;
        else if (!digits())
            return std::nullopt;
        bool whole = true;
        if (m_at != m_end && *m_at == '.') {
            ++m_at;
            whole = false;
            if (!digits())
                return std::nullopt;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            whole = false;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (!digits())
                return std::nullopt;
        }
        const QByteArrayView text(start, m_at - start);
        bool ok = false;
        if (whole) {
            // A whole number too large for 64 bits, such as 9223372036854775808, fails here and is
            // read as a double below. One too large for a double, such as 1e999, gives none.
            const qint64 value = text.toLongLong(&ok);
            if (ok)
                return PlainValue::integer(value);
        }
        const double value = text.toDouble(&ok);
        return ok ? std::optional(PlainValue::number(value)) : std::nullopt;
    }

    const char* m_at;
    const char* m_end;
};

// The members of an object of scalars, at its brace, into values (one for each name, each once).
bool readFlatObject(Scanner& scanner, std::span<const QLatin1String> names, PlainValue* values)
{
    // values must have a slot for each name, all undefined on entry. An empty object is accepted
    // and leaves them so.
    if (!scanner.take('{'))
        return false;
    if (scanner.take('}'))
        return true;
    do {
        const std::optional<std::size_t> member = scanner.memberName(names);
        if (!member || !values[*member].isUndefined())
            return false;
        const std::optional<PlainValue> value = scanner.scalar();
        if (!value)
            return false;
        values[*member] = *value;
    } while (scanner.take(','));
    return scanner.take('}');
}

bool readArrayOfFlatObjects(Scanner& scanner, std::span<const QLatin1String> names, PlainCourseText& text)
{
    if (!scanner.take('['))
        return false;
    if (scanner.take(']'))
        return true;
    do {
        // The row is added before it is filled, and data() is taken after the resize, which may
        // move the storage. With 8 names the third element, elements being 2, starts at slot 16.
        text.members.resize(text.members.size() + names.size());
        if (!readFlatObject(scanner, names, text.members.data() + text.elements * names.size()))
            return false;
        ++text.elements;
    } while (scanner.take(','));
    return scanner.take(']');
}

} // namespace

std::optional<PlainCourseText> readPlainCourseText(const QByteArray& json, std::span<const QLatin1String> topNames,
                                                   QLatin1String arrayName,
                                                   std::span<const QLatin1String> elementNames)
{
    Scanner scanner(json);
    PlainCourseText text;
    text.top.resize(topNames.size());
    // Each element is an object, and almost every brace opens one: room made once.
    text.members.reserve(std::size_t(std::count(json.cbegin(), json.cend(), '{')) * elementNames.size());
    // Tells an empty array from a missing one, as both leave elements at 0.
    bool arraySeen = false;
    if (!scanner.take('{'))
        return std::nullopt;
    if (!scanner.take('}')) {
        do {
            const std::array<QLatin1String, 1> array{arrayName};
            if (scanner.peek() != '"')
                return std::nullopt;
            // The array's name, or one of the others.
            Scanner atName = scanner;
            // Tried on a copy: if the name is another one, scanner still stands before it and
            // reads it again among topNames. A match gives index 0, so the test is whether there
            // is an index, not its value.
            if (atName.memberName(array)) {
                if (arraySeen || !readArrayOfFlatObjects(atName, elementNames, text))
                    return std::nullopt;
                arraySeen = true;
                // Takes over the copy's place after the array. The continue goes to the loop's
                // condition, so the comma is still asked for.
                scanner = atName;
                continue;
            }
            const std::optional<std::size_t> member = scanner.memberName(topNames);
            if (!member || !text.top[*member].isUndefined())
                return std::nullopt;
            const std::optional<PlainValue> value = scanner.scalar();
            if (!value)
                return std::nullopt;
            text.top[*member] = *value;
        } while (scanner.take(','));
        if (!scanner.take('}'))
            return std::nullopt;
    }
    // Without the array, or with more than white space after the last brace, the text is given up.
    // Top members may be missing and stay undefined.
    if (!arraySeen || !scanner.atEnd())
        return std::nullopt;
    return text;
}

} // namespace tallyboard::host
