#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallyboard {

// A member name given twice in one object of a JSON text, which QJsonDocument would take in silence
// (the last one wins): the object's place (member names and array positions from 0, outermost
// first) and the name.
struct RepeatedMember {
    QStringList place;
    QString name;
};

// The first repeated member of a valid JSON text, or none.
std::optional<RepeatedMember> firstRepeatedMember(const QByteArray& json);

} // namespace tallyboard
