/*
 * Appends JSON straight to a byte buffer, with no tree built first. Before each item beforeValue
 * adds the comma and indent it needs, judging by the nesting depth, whether the container is still
 * empty and whether a key has just been written. Callers keep begins and ends balanced and give
 * each key one value; the text is valid JSON only then.
 */
#include "JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace tallyboard::host {

void JsonText::key(QStringView name)
{
    // The member's comma and indent go before its name; m_afterKey then keeps the value's own call
    // from adding them again.
    beforeValue();
    string(name);
    m_bytes += ": ";
    m_afterKey = true;
}

void JsonText::key(QLatin1StringView asciiName)
{
    beforeValue();
    m_bytes += '"';
    m_bytes.append(asciiName.data(), asciiName.size());
    m_bytes += "\": ";
    m_afterKey = true;
}

void JsonText::value(QStringView text)
{
    beforeValue();
    string(text);
}

void JsonText::value(qint64 number)
{
    beforeValue();
    m_bytes += QByteArray::number(number);
}

void JsonText::value(double number)
{
    constexpr double LargestExactInteger = 9007199254740992.0; // 2^53
    if (!std::isfinite(number)) {
        null();
    } else if (number == std::trunc(number) && std::abs(number) <= LargestExactInteger) {
        // Up to 2^53 the cast is exact, so 3.0 is written as 3; larger numbers stay doubles, as
        // 1e300 would not fit a qint64.
        value(qint64(number));
    } else {
        beforeValue();
        m_bytes += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }
}

void JsonText::value(bool flag)
{
    beforeValue();
    m_bytes += flag ? "true" : "false";
}

void JsonText::null()
{
    beforeValue();
    m_bytes += "null";
}

void JsonText::value(const QJsonValue& any)
{
    switch (any.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        break;
    case QJsonValue::Bool:
        value(any.toBool());
        break;
    case QJsonValue::Double:
        value(any.toDouble());
        break;
    case QJsonValue::String:
        // The explicit view picks the text overload, since a QString converts to QJsonValue as
        // well.
        value(QStringView(any.toString()));
        break;
    case QJsonValue::Array:
        beginArray();
        for (const QJsonValue& element : any.toArray())
            value(element);
        endArray();
        break;
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = any.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            key(member.key());
            value(member.value());
        }
        endObject();
        break;
    }
    }
}

void JsonText::open(char bracket)
{
    beforeValue();
    m_bytes += bracket;
    ++m_depth;
    m_first = true;
}

void JsonText::close(char bracket)
{
    // Lowered first, so the bracket lines up with the line that opened it.
    --m_depth;
    newLine(); // also in an empty one, as QJsonDocument writes it
    m_bytes += bracket;
    // The closed container was itself an item of the one around it, so a following sibling needs a
    // comma.
    m_first = false;
    if (m_depth == 0)
        m_bytes += '\n';
}

void JsonText::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_depth == 0)
        return;
    if (!m_first)
        m_bytes += ',';
    newLine();
    m_first = false;
}

void JsonText::newLine()
{
    m_bytes += '\n';
    m_bytes.append(4 * m_depth, ' ');
}

void JsonText::string(QStringView text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    m_bytes += '"';
    // Runs without a character to escape go in whole.
    const char* run = utf8.constData();
    const char* const end = run + utf8.size();
    for (const char* at = run; at != end; ++at) {
        // Unsigned, since the bytes of multi-byte UTF-8 are 0x80 and up and must pass unescaped;
        // as negative chars they would count as control characters.
        const auto code = uchar(*at);
        if (code >= 0x20 && code != '"' && code != '\\')
            continue;
        m_bytes.append(run, at - run);
        run = at + 1;
        switch (code) {
        case '"': m_bytes += "\\\""; break;
        case '\\': m_bytes += "\\\\"; break;
        case '\b': m_bytes += "\\b"; break;
        case '\f': m_bytes += "\\f"; break;
        case '\n': m_bytes += "\\n"; break;
        case '\r': m_bytes += "\\r"; break;
        case '\t': m_bytes += "\\t"; break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', Hex[code >> 4], Hex[code & 0xf]};
            m_bytes.append(escape, sizeof escape);
        }
        }
    }
    m_bytes.append(run, end - run);
    m_bytes += '"';
}

} // namespace tallyboard::host
