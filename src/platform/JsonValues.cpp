/*
 * Words a JSON value for an error message by switching on its type; containers are named by kind
 * only, which keeps the message short.
 */
#include "JsonValues.h"

#include <QLocale>

namespace tallyboard {

QString describeJsonValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // The shortest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::String: {
        QString text = value.toString();
        // A text of 41 characters loses its last one and gains three dots inside the quotes.
        if (text.size() > 40)
            text = text.left(40) + QStringLiteral("...");
        return QStringLiteral("\"%1\"").arg(text);
    }
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace tallyboard
