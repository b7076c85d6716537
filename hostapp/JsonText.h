#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace tallyboard::host {

// A JSON text written as it goes, laid out as QJsonDocument's indented form. The host's report
// holds every menu item of a course; built as QJsonObjects and then converted, it was a third of
// the host's start-up on a large course.
class JsonText {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The name of the next member of the object being written.
    void key(QStringView name);
    // A name of the program's own, plain ASCII with nothing to escape, written as it stands.
    void key(QLatin1StringView asciiName);

    void value(QStringView text);
    void value(qint64 number);
    // Written as an integer where it is one, as QJsonDocument does; JSON has no infinity or NaN, so
    // those are null.
    void value(double number);
    void value(bool flag);
    void null();
    // Any QJson value, objects and arrays with their members in their own order.
    void value(const QJsonValue& any);

    // The text so far, ending in a newline once the outermost value is closed.
    const QByteArray& bytes() const { return m_bytes; }

private:
    void open(char bracket);
    void close(char bracket);
    void beforeValue();
    void newLine();
    void string(QStringView text);

    QByteArray m_bytes;
    int m_depth = 0;
    bool m_first = true;      // nothing written yet in the object or array being written
    bool m_afterKey = false;  // the next value is a member's
};

} // namespace tallyboard::host
