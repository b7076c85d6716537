#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QLatin1String>

#include <optional>
#include <span>
#include <vector>

namespace tallyboard::host {

// One scalar as a plain text gives it, with QJsonValue's names for what reading asks of it. A
// string stays the bytes between its quotes until it is asked for: a QJsonValue of a string is an
// allocation of its own.
class PlainValue {
public:
    PlainValue() = default;
    static PlainValue null();
    static PlainValue boolean(bool value);
    static PlainValue integer(qint64 value);
    static PlainValue number(double value);
    static PlainValue text(QByteArrayView utf8);

    bool isUndefined() const { return m_kind == Kind::Absent; }
    bool isString() const { return m_kind == Kind::Text; }
    bool isDouble() const { return m_kind == Kind::Integer || m_kind == Kind::Double; }
    bool isBool() const { return m_kind == Kind::Boolean; }
    QString toString() const;
    double toDouble() const { return m_kind == Kind::Integer ? double(m_integer) : m_kind == Kind::Double ? m_number : 0; }
    bool toBool() const { return m_kind == Kind::Boolean && m_integer != 0; }
    // What QJsonDocument gives for the same text.
    QJsonValue toJsonValue() const;

private:
    enum class Kind : quint8 { Absent, Null, Boolean, Integer, Double, Text };
    // A course has eight of these to an item: kept to 24 bytes.
    Kind m_kind = Kind::Absent;
    union {
        qint64 m_integer = 0; // also a Boolean's
        double m_number;
        const char* m_text;
    };
    qsizetype m_textSize = 0;
};

// A course file's members read straight from its text, without a JSON document: most of the time
// of reading a large course went to building the document and looking its members up. It reads
// only the plain form that course files have (one object of named scalar members and one array of
// objects of named scalar members, each member once, strings without escapes) and gives up on
// anything else, for QJsonDocument to read and to describe. What it gives is what QJsonDocument
// gives for the same text, value for value (a test and the course fuzzer compare the two).
struct PlainCourseText {
    std::vector<PlainValue> top;     // in the order of topNames; undefined where absent
    std::vector<PlainValue> members; // each element's, in the order of elementNames
    std::size_t elements = 0;
};

// None when the text is not of that form, or not valid JSON. The values' strings point into json.
std::optional<PlainCourseText> readPlainCourseText(const QByteArray& json, std::span<const QLatin1String> topNames,
                                                   QLatin1String arrayName,
                                                   std::span<const QLatin1String> elementNames);

} // namespace tallyboard::host
