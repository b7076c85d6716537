/*
 * Fixes an error's number, text and UTF-8 bytes at construction, so that reading them later
 * computes nothing. The standard texts serve as the fallback when the thrower gives no
 * description.
 */
#include <tallyboard/AutomationError.h>

// The initialisers run in the order the header declares the members, so m_description must stay
// ahead of m_what, which is converted from it.
AutomationError::AutomationError(qint32 number, const QString& description)
    : m_number(number)
    , m_description(description.isEmpty() ? standardDescription(number) : description)
    , m_what(m_description.toUtf8())
{
}

AutomationError::~AutomationError() = default;

const char* AutomationError::what() const noexcept
{
    // The pointer is into m_what, so it is valid only while this error object lives.
    return m_what.constData();
}

QString AutomationError::standardDescription(qint32 number)
{
    switch (number) {
    case InvalidArgument:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("The value is too large for its type");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("The value has the wrong type");
    case BadFileName:
        return QStringLiteral("Bad file name");
    case FileNotFound:
        return QStringLiteral("File not found");
    case InputPastEndOfFile:
        return QStringLiteral("Input past end of file");
    case BadRecordNumber:
        return QStringLiteral("Bad record number");
    case ObjectRequired:
        return QStringLiteral("An object is required");
    case CannotCreateObject:
        return QStringLiteral("The object cannot be created");
    case MemberNotSupported:
        return QStringLiteral("The object does not support this property or method");
    case InvalidPicture:
        return QStringLiteral("Invalid picture");
    // A number without a text of its own still gets a description: 7 gives "Error 7".
    default:
        return QStringLiteral("Error %1").arg(number);
    }
}
