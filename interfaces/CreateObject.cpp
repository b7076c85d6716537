/*
 * Finds a plug-in by its metadata and has its class factory make the object. Static plug-ins and
 * plug-in files pass the same two steps, servesProgId and then createWith. A null from the second
 * step moves the search on to the next candidate, and only an exhausted search throws.
 */
#include <tallyboard/CreateObject.h>

#include <tallyboard/AutomationError.h>
#include <tallyboard/IClassFactory.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QStringList>

namespace {

bool servesProgId(const QJsonObject& metaData, const QString& progId)
{
    // The IID is compared first, so a plug-in for another interface is passed over whatever its
    // metadata lists.
    if (metaData.value(QLatin1String("IID")).toString() != QLatin1String(IClassFactory_iid))
        return false;
    const QJsonArray progIds =
        metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("ProgIDs")).toArray();
    // The match is exact and case-sensitive; missing metadata reads as an empty array and so gives
    // false.
    return progIds.contains(QJsonValue(progId));
}

std::unique_ptr<QObject> createWith(QObject* root, const QString& progId)
{
    // A plug-in that fails to load has a null root, which the cast passes on as null.
    auto* factory = qobject_cast<IClassFactory*>(root);
    if (!factory)
        return nullptr;
    return std::unique_ptr<QObject>(factory->CreateInstance(progId));
}

std::unique_ptr<QObject> createFromFolder(const QString& folder, const QString& progId)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!QLibrary::isLibrary(file.fileName()))
            continue;
        QPluginLoader loader(file.absoluteFilePath());
        // Reading the metadata does not run the plug-in's code; only instance() below loads the
        // library.
        if (!servesProgId(loader.metaData(), progId))
            continue;
        if (auto object = createWith(loader.instance(), progId))
            return object;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<QObject> CreateObject(const QString& progId)
{
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        if (!servesProgId(plugin.metaData(), progId))
            continue;
        if (auto object = createWith(plugin.instance(), progId))
            return object;
    }

    // For library paths A and B the order is A/tallyboard, B/tallyboard, A, B.
    QStringList folders;
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    for (const QString& folder : libraryPaths)
        folders.append(folder + QStringLiteral("/tallyboard"));
    folders.append(libraryPaths);
    for (const QString& folder : std::as_const(folders)) {
        if (auto object = createFromFolder(folder, progId))
            return object;
    }

    throw AutomationError(AutomationError::CannotCreateObject,
                          QStringLiteral("No plug-in serves the identifier \"%1\"").arg(progId));
}
