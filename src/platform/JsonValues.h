#pragma once

#include <QJsonValue>
#include <QString>

// How the readers of JSON files name a value they refuse, in one vocabulary.
namespace tallyboard {

// A scalar as written (null, true, 12.5, "text", cut after 40 characters); an array, an object or
// nothing by its kind.
QString describeJsonValue(const QJsonValue& value);

} // namespace tallyboard
