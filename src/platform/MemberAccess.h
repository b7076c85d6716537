#pragma once

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>
#include <QVariantList>

// Late-bound access to the members of a host object: its Q_PROPERTYs and Q_INVOKABLE methods,
// reached by name. A missing member throws AutomationError 438 (never a dynamic property), a
// null object 424, a value that does not convert to the member's type 13.
namespace tallyboard {

QVariant readMember(const QObject* object, const char* name);
void writeMember(QObject* object, const char* name, const QVariant& value);
// Calls the invokable method or slot of that name taking as many arguments as given.
QVariant callMember(QObject* object, const char* name, const QVariantList& arguments = {});

// One property of the host's objects, its index found once for each class it meets: a fill reads
// the same few members of thousands of items of one class, each through the index alone. Fails as
// readMember and writeMember do.
class Member {
public:
    explicit constexpr Member(const char* name)
        : m_name(name)
    {
    }
    QVariant read(const QObject* object) const;
    void write(QObject* object, const QVariant& value) const;
    const char* name() const { return m_name; }

private:
    const QMetaProperty& propertyOf(const QObject* object) const;

    const char* m_name;
    mutable const QMetaObject* m_meta = nullptr; // the class m_property belongs to
    mutable QMetaProperty m_property;            // invalid when that class has no such property
    mutable int m_index = -1;                    // among all the class's properties
    mutable QMetaType m_type;
};

// One invokable method or slot of the host's objects, found once for each class it meets, as
// Member finds a property. Fails as callMember does.
class Method {
public:
    constexpr Method(const char* name, int parameterCount)
        : m_name(name)
        , m_parameterCount(parameterCount)
    {
    }
    // As many arguments as the method has parameters.
    QVariant call(QObject* object, const QVariantList& arguments) const;
    const char* name() const { return m_name; }

private:
    const char* m_name;
    int m_parameterCount;
    mutable const QMetaObject* m_meta = nullptr; // the class m_method belongs to
    mutable QMetaMethod m_method;                // invalid when that class has no such method
    mutable int m_index = -1;                    // among all the class's methods
};

} // namespace tallyboard
