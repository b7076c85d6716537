/*
 * Turns text, variants and doubles into 16- and 32-bit integers, singles, flags and text.
 * Whole-text numbers pass the pattern in numberFromText and then parseDecimal; variants enter
 * through numberFromVariant, which sends strings the same way. Both routes arrive at a double,
 * which roundToRange or toSingle narrows with a range check. leadingNumber finds its own prefix
 * and hands it straight to parseDecimal. Failures travel as AutomationError; parseTabStops alone
 * catches them, to report the whole list instead of one piece.
 */
#include "Conversions.h"

#include <tallyboard/AutomationError.h>

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <locale.h>
#include <stdlib.h>

namespace tallyboard {

namespace {

[[noreturn]] void throwOverflow()
{
    throw AutomationError(AutomationError::Overflow);
}

[[noreturn]] void throwTypeMismatch(const QString& what)
{
    throw AutomationError(AutomationError::TypeMismatch,
                          QStringLiteral("\"%1\" is not a number of the expected kind").arg(what));
}

// Locale-independent: Qt applications run with the user's LC_NUMERIC, which strtod would follow.
std::optional<double> parseDecimal(QStringView digits)
{
    QByteArray latin = digits.toLatin1();
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars says the same of a number past the largest double and of one below the
        // smallest; only the first is an overflow, the second is as good as 0.
        static const locale_t cNumeric = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
        // Here "1e400" reads as infinity and overflows, while "1e-400" goes on to give 0.
        if (std::isinf(strtod_l(begin, nullptr, cNumeric)))
            throwOverflow();
        return ptr == end ? std::optional(0.0) : std::nullopt;
    }
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> numberFromText(const QString& text)
{
    // The pattern must come before parseDecimal, since from_chars would also accept "inf" and
    // "nan". It lets "5." and ".5" through but needs at least one digit, so empty text is no
    // number.
    static const QRegularExpression number(
        QStringLiteral("^ *([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?) *$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return parseDecimal(match.capturedView(1));
}

double numberOrMismatch(const QString& text)
{
    if (const auto value = numberFromText(text))
        return *value;
    throwTypeMismatch(text);
}

// Numbers, booleans (true is -1) and the empty variant (0); text goes through the text rule.
double numberFromVariant(const QVariant& value)
{
    if (!value.isValid())
        return 0;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return numberOrMismatch(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Int: // the common case, read without a conversion
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    default:
        throw AutomationError(AutomationError::TypeMismatch,
                              QStringLiteral("A %1 is not a number").arg(value.metaType().name()));
    }
}

template <typename Int> Int roundToRange(double value)
{
    // Rounding comes before the range check, so the edges depend on it: for qint16, 32767.4 fits
    // as 32767 and 32767.5 overflows as 32768, yet -32768.5 rounds to the even -32768 and fits.
    const double rounded = roundHalfEven(value);
    // Written as a negated "within range" because NaN fails both comparisons and so must overflow;
    // casting it to an integer would be undefined.
    if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max()))
        throwOverflow();
    return static_cast<Int>(rounded);
}

} // namespace

QString trimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

double roundHalfEven(double value)
{
    // floor goes down for negative numbers too, so the fraction is never below 0: -2.5 gives floor
    // -3 and fraction 0.5, and as -3 is odd the result is -2. Infinity and NaN make the fraction
    // NaN, fail both tests and come back unchanged for the callers' range checks.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0))
        return floor + 1;
    return floor;
}

qint16 toInt16(double value)
{
    return roundToRange<qint16>(value);
}

qint16 toInt16(const QString& text)
{
    return toInt16(numberOrMismatch(text));
}

qint16 toInt16(const QVariant& value)
{
    return toInt16(numberFromVariant(value));
}

qint32 toInt32(double value)
{
    return roundToRange<qint32>(value);
}

bool roundsIntoInt32(double value)
{
    const double rounded = roundHalfEven(value);
    return rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max();
}

qint32 toInt32(const QString& text)
{
    return toInt32(numberOrMismatch(text));
}

qint32 toInt32(const QVariant& value)
{
    return toInt32(numberFromVariant(value));
}

bool toFlag(const QString& text)
{
    const QString word = trimSpaces(text);
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // The number is not rounded first, so "0.4" is true. Empty text is neither word nor number and
    // fails as a mismatch.
    return numberOrMismatch(text) != 0;
}

bool toFlag(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (value.metaType().id() == QMetaType::QString)
        return toFlag(value.toString());
    return numberFromVariant(value) != 0;
}

QString toText(const QVariant& value)
{
    if (!value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 becomes "0.3".
    return QString::number(numberFromVariant(value), 'g', 15); // anything else: 13
}

float toSingle(double value)
{
    // NaN needs its own test, because the comparison below is false for it; infinity is caught
    // there.
    if (std::isnan(value))
        throwOverflow();
    if (std::fabs(value) > std::numeric_limits<float>::max())
        throwOverflow();
    return static_cast<float>(value);
}

float toSingle(const QString& text)
{
    return toSingle(numberOrMismatch(text));
}

float toSingle(const QVariant& value)
{
    return toSingle(numberFromVariant(value));
}

qint16 leadingNumber(const QString& text)
{
    // Spaces go before the scan, so digits they separate join: "1 2 kg" gives 12.
    QString compact = text;
    compact.remove(u' ');

    // The longest prefix of the form [sign] digits [. digits] [e [sign] digits] with at least one
    // mantissa digit; an exponent marker not followed by digits is not part of it.
    qsizetype pos = 0;
    const qsizetype size = compact.size();
    auto isDigit = [&](qsizetype i) { return i < size && compact.at(i) >= u'0' && compact.at(i) <= u'9'; };
    if (pos < size && (compact.at(pos) == u'+' || compact.at(pos) == u'-'))
        ++pos;
    qsizetype mantissaDigits = 0;
    while (isDigit(pos)) {
        ++pos;
        ++mantissaDigits;
    }
    if (pos < size && compact.at(pos) == u'.') {
        ++pos;
        while (isDigit(pos)) {
            ++pos;
            ++mantissaDigits;
        }
    }
    // A lone sign or point ends here, as does text that starts with a letter.
    if (mantissaDigits == 0)
        return 0;
    // The end moves past the exponent marker only once a digit follows: "3e2x" gives 300, but
    // "3e+x" gives 3.
    qsizetype end = pos;
    if (pos < size && (compact.at(pos) == u'e' || compact.at(pos) == u'E')) {
        qsizetype exponent = pos + 1;
        if (exponent < size && (compact.at(exponent) == u'+' || compact.at(exponent) == u'-'))
            ++exponent;
        if (isDigit(exponent)) {
            while (isDigit(exponent))
                ++exponent;
            end = exponent;
        }
    }
    return toInt16(parseDecimal(QStringView(compact).left(end)).value_or(0));
}

QList<int> parseTabStops(const QString& text)
{
    QList<int> stops;
    if (trimSpaces(text).isEmpty())
        return stops;
    for (const QString& piece : text.split(u',')) {
        // Stays -1 when the conversion throws, so text, overflow and a negative number all meet
        // the same error below.
        int stop = -1;
        try {
            stop = toInt16(trimSpaces(piece));
        } catch (const AutomationError&) {
        }
        // Stops are compared after rounding: "40,40.4" is refused because both become 40. A first
        // stop of 0 is allowed; an empty piece, as in "40,,190", is not.
        if (stop < 0 || (!stops.isEmpty() && stop <= stops.last()))
            throw AutomationError(
                AutomationError::InvalidArgument,
                QStringLiteral("\"%1\" is not a list of increasing pixel positions").arg(text));
        stops.append(stop);
    }
    return stops;
}

} // namespace tallyboard
