#pragma once

#include <tallyboard/Export.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <exception>

// The failure of a call across the host contract: an error number and a description.
// Thrown by either side and caught by the caller; host and plug-ins share one copy of
// this class (the contract library), so it crosses plug-in boundaries.
class TALLYBOARD_INTERFACES_EXPORT AutomationError : public std::exception {
public:
    enum Number : qint32 {
        InvalidArgument = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        BadFileName = 52,
        FileNotFound = 53,
        InputPastEndOfFile = 62,
        BadRecordNumber = 63,
        ObjectRequired = 424,
        CannotCreateObject = 429,
        MemberNotSupported = 438,
        InvalidPicture = 481,
    };

    // An empty description takes the standard one for the number.
    explicit AutomationError(qint32 number, const QString& description = {});
    ~AutomationError() override;

    qint32 number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override;

    static QString standardDescription(qint32 number);

private:
    qint32 m_number;
    QString m_description;
    QByteArray m_what;
};
