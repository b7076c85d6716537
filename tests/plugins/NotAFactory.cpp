// A Qt plug-in of another kind in the same folder: listing an identifier is not enough.
#include <QObject>

class NotAFactory : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Tests.SomethingElse/1.0" FILE "NotAFactory.json")
};

#include "NotAFactory.moc"
