/*
 * Reaches properties and methods of a QObject by name through its meta-object. readMember,
 * writeMember and callMember ask a table of known indexes on every call, while Member and Method
 * remember the last class they met and go back to the table only when the class changes. Values
 * are converted to the declared type before they are handed over, and failures leave as
 * AutomationError. The tables and the mutable fields change without locking, so callers must not
 * use them from several threads at once.
 */
#include "MemberAccess.h"

#include <tallyboard/AutomationError.h>

#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QVarLengthArray>

namespace tallyboard {

namespace {

// Must run before anything asks the object for its meta-object.
void requireObject(const QObject* object)
{
    if (!object)
        throw AutomationError(AutomationError::ObjectRequired);
}

[[noreturn]] void throwMissing(const QObject* object, const char* name)
{
    // Also used for a property that cannot be read or written and for a number of arguments that
    // does not fit, so a caller sees the same error for these as for an unknown name.
    throw AutomationError(AutomationError::MemberNotSupported,
                          QStringLiteral("%1 has no member %2")
                              .arg(QLatin1String(object->metaObject()->className()), QLatin1String(name)));
}

// Hosts hand over thousands of items of one class: an index is looked up once per class and
// member. The names are looked up as they stand, without a copy.
struct MemberKey {
    const QMetaObject* meta;
    int parameterCount; // -1 for a property
    // Borrows the caller's characters in a key made for a lookup and owns a copy in a stored key;
    // both hash and compare by content.
    QByteArray name;
    bool operator==(const MemberKey&) const = default;
};

size_t qHash(const MemberKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.meta, key.parameterCount, key.name);
}

template <typename Find>
int knownIndex(const QMetaObject* meta, int parameterCount, const char* name, Find find)
{
    // A static of a template exists once for each type of Find, so properties and methods have
    // separate tables. Entries are never removed.
    static QHash<MemberKey, int> known;
    const MemberKey lookup{meta, parameterCount, QByteArray::fromRawData(name, qsizetype(qstrlen(name)))};
    if (const auto found = known.constFind(lookup); found != known.cend())
        return *found;
    // A miss is stored as well, as -1, so a class without the member is searched only once.
    const int index = find();
    // The stored key takes a deep copy of the name, because the table outlives the call and the
    // caller's buffer may not.
    known.insert(MemberKey{meta, parameterCount, QByteArray(name)}, index);
    return index;
}

int propertyIndex(const QMetaObject* meta, const char* name)
{
    return knownIndex(meta, -1, name, [&] { return meta->indexOfProperty(name); });
}

// The invokable method or slot of that name and number of parameters.
QMetaMethod findMethod(const QMetaObject* meta, const char* name, int parameterCount)
{
    const int index = knownIndex(meta, parameterCount, name, [&] {
        // Indexes run from the base class to the most derived one, so counting down lets a derived
        // class's method win over an inherited one of the same name and parameter count. Signals
        // are passed over. Parameter types play no part: of two overloads with equal counts, the
        // one with the higher index is taken.
        for (int i = meta->methodCount() - 1; i >= 0; --i) {
            const QMetaMethod candidate = meta->method(i);
            if ((candidate.methodType() == QMetaMethod::Method ||
                 candidate.methodType() == QMetaMethod::Slot) &&
                candidate.name() == name && candidate.parameterCount() == parameterCount)
                return i;
        }
        return -1;
    });
    return index < 0 ? QMetaMethod() : meta->method(index);
}

QMetaProperty findProperty(const QObject* object, const char* name)
{
    const int index = propertyIndex(object->metaObject(), name);
    if (index < 0)
        throwMissing(object, name);
    return object->metaObject()->property(index);
}

QVariant convertedTo(const QVariant& value, QMetaType type, const char* name)
{
    // A member declared as QVariant takes the value as it is, the empty variant included; for
    // other types an empty value has to convert or fail.
    if (type.id() == QMetaType::QVariant)
        return value;
    // Conversion works on a copy, since a failed convert clears the variant and the message still
    // needs the type of the original.
    QVariant converted = value;
    if (value.metaType() != type && !converted.convert(type))
        throw AutomationError(
            AutomationError::TypeMismatch,
            QStringLiteral("A %1 cannot be given to %2 (%3)")
                .arg(QLatin1String(value.metaType().name() ? value.metaType().name() : "empty value"),
                     QLatin1String(name), QLatin1String(type.name())));
    return converted;
}

} // namespace

QVariant readMember(const QObject* object, const char* name)
{
    requireObject(object);
    const QMetaProperty property = findProperty(object, name);
    if (!property.isReadable())
        throwMissing(object, name);
    return property.read(object);
}

void writeMember(QObject* object, const char* name, const QVariant& value)
{
    requireObject(object);
    const QMetaProperty property = findProperty(object, name);
    if (!property.isWritable())
        throwMissing(object, name);
    // Converting first separates the two failures: a value of the wrong kind is a type mismatch,
    // and only a write that the property itself turns down is reported as refused.
    if (!property.write(object, convertedTo(value, property.metaType(), name)))
        throw AutomationError(AutomationError::MemberNotSupported,
                              QStringLiteral("%1 refused the value").arg(QLatin1String(name)));
}

namespace {

constexpr qsizetype MostArguments = 10;

// Calls a method found for the object's class (invalid for none), with the arguments converted to
// its parameters; index is its index among all the class's methods.
QVariant invoke(const QMetaMethod& method, int index, QObject* object, const char* name,
                const QVariantList& arguments)
{
    if (!method.isValid())
        throwMissing(object, name);
    QVarLengthArray<QVariant, 4> converted;
    QVarLengthArray<void*, 5> argv{nullptr};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        converted.append(convertedTo(arguments.at(i), method.parameterMetaType(int(i)), name));
        argv.append(converted.back().data());
    }
    // The metacall convention keeps argv[0] for the return value. For a void method it stays null,
    // and the caller receives an invalid variant.
    QVariant result;
    const QMetaType returnType = method.returnMetaType();
    if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        argv[0] = result.data();
    }
    // The object's own dispatch, as a direct call of QMetaMethod::invoke makes it, without its
    // comparisons of type names.
    if (QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, index, argv.data()) >= 0)
        throw AutomationError(AutomationError::MemberNotSupported,
                              QStringLiteral("The call of %1 failed").arg(QLatin1String(name)));
    // Reached only when the metacall returned a negative number, which is how a class reports that
    // it took the call.
    return result;
}

} // namespace

QVariant callMember(QObject* object, const char* name, const QVariantList& arguments)
{
    requireObject(object);
    if (arguments.size() > MostArguments)
        throwMissing(object, name);
    const QMetaMethod method = findMethod(object->metaObject(), name, int(arguments.size()));
    // methodIndex counts from the root class, as the metacall expects. For a method that was not
    // found it is -1, but invoke checks validity before using it.
    return invoke(method, method.methodIndex(), object, name, arguments);
}

QVariant Method::call(QObject* object, const QVariantList& arguments) const
{
    requireObject(object);
    if (arguments.size() != m_parameterCount || arguments.size() > MostArguments)
        throwMissing(object, m_name);
    const QMetaObject* meta = object->metaObject();
    // Comparing the class pointer is the whole cost for a run of objects of one class. A class
    // without the method is remembered too, with an invalid m_method that makes invoke throw each
    // time.
    if (meta != m_meta) {
        m_method = findMethod(meta, m_name, m_parameterCount);
        m_index = m_method.methodIndex();
        m_meta = meta;
    }
    return invoke(m_method, m_index, object, m_name, arguments);
}

// Brings m_property, m_index and m_type in line with the object's class. The reference returned is
// to the field itself, so it changes when an object of another class is met; read relies on this
// call having refreshed m_index and m_type.
const QMetaProperty& Member::propertyOf(const QObject* object) const
{
    requireObject(object);
    const QMetaObject* meta = object->metaObject();
    if (meta != m_meta) {
        m_index = propertyIndex(meta, m_name);
        m_property = m_index < 0 ? QMetaProperty() : meta->property(m_index);
        m_type = m_property.metaType();
        m_meta = meta;
    }
    if (!m_property.isValid())
        throwMissing(object, m_name);
    return m_property;
}

QVariant Member::read(const QObject* object) const
{
    const QMetaProperty& property = propertyOf(object);
    if (!property.isReadable())
        throwMissing(object, m_name);
    // The object's own dispatch, as QMetaProperty::read makes it, into a value of the property's
    // type made once: a fill reads thousands of members, and read() makes and copies a second one.
    if (m_type.id() == QMetaType::QVariant)
        return property.read(object);
    QVariant value(m_type);
    // Stays -1 unless the class reports through argv[2] that it has filled the variant in argv[1]
    // itself. Otherwise the result is wherever argv[0] points afterwards.
    int status = -1;
    void* argv[] = {value.data(), &value, &status};
    QMetaObject::metacall(const_cast<QObject*>(object), QMetaObject::ReadProperty, m_index, argv);
    if (status == -1 && argv[0] != value.data())
        return QVariant(m_type, argv[0]); // the class gave a pointer to a value of its own
    return value;
}

void Member::write(QObject* object, const QVariant& value) const
{
    const QMetaProperty& property = propertyOf(object);
    if (!property.isWritable())
        throwMissing(object, m_name);
    if (!property.write(object, convertedTo(value, property.metaType(), m_name)))
        throw AutomationError(AutomationError::MemberNotSupported,
                              QStringLiteral("%1 refused the value").arg(QLatin1String(m_name)));
}

} // namespace tallyboard
