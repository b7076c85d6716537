/*
 * Checks how CreateObject turns an identifier into an object made by a plug-in: the order in which
 * plug-ins are searched, the error when none serves it, and what callers may do with the result.
 * The test plug-ins name each object after its maker and identifier, so a comparison of names
 * shows which plug-in won. The plug-in folder has to be registered before the first lookup, which
 * initTestCase does. The last tests use the objects themselves: several interfaces on one object,
 * errors thrown across the plug-in boundary, and a factory's readiness to unload.
 */
#include <tallyboard/AutomationError.h>
#include <tallyboard/CreateObject.h>
#include <tallyboard/IClassFactory.h>
#include <tallyboard/IInfoRequest2.h>
#include <tallyboard/IInfoRequest3.h>
#include <tallyboard/IPathInfo.h>

#include <QtTest>

class TestCreateObject : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, when the application object already exists.
    void initTestCase() { QCoreApplication::addLibraryPath(QStringLiteral(TEST_PLUGIN_DIR)); }

    void createsFromTheFirstPluginThatServes_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("madeBy");
        QTest::newRow("static plug-in") << "Tests.CStaticThing"
                                        << "static:Tests.CStaticThing";
        QTest::newRow("plug-in in a folder") << "Tests.CRequester"
                                             << "shared:Tests.CRequester";
        // Identifiers that more than one plug-in serves show the precedence: static plug-ins, then
        // the tallyboard subfolder, then the folder itself.
        QTest::newRow("static plug-ins come first") << "Tests.CEverywhere"
                                                    << "static:Tests.CEverywhere";
        // Being listed is no promise. When the plug-in that lists an identifier makes no object,
        // the search goes on to the next one.
        QTest::newRow("listed but not made goes on") << "Tests.CListedButNotMade"
                                                     << "shared:Tests.CListedButNotMade";
        QTest::newRow("plug-in in the folder's tallyboard folder") << "Tests.CNested"
                                                                   << "nested:Tests.CNested";
        QTest::newRow("the tallyboard folder comes before the folder") << "Tests.CInBoth"
                                                                       << "nested:Tests.CInBoth";
    }
    void createsFromTheFirstPluginThatServes()
    {
        QFETCH(QString, progId);
        QFETCH(QString, madeBy);
        const std::unique_ptr<QObject> object = CreateObject(progId);
        QVERIFY(object);
        QCOMPARE(object->objectName(), madeBy);
        // The first object is still alive, so the second cannot have been given the same address
        // by chance.
        QVERIFY(CreateObject(progId).get() != object.get()); // a new object every time
    }

    void unknownIdentifierCannotBeCreated_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::newRow("nobody lists it") << "Tests.CNobody";
        // The identifier appears in a plug-in's list, but without the factory interface that
        // plug-in cannot make anything.
        QTest::newRow("listed by a plug-in that is no class factory") << "Tests.COtherKind";
        // Differs from the served "Tests.CStaticThing" in case alone.
        QTest::newRow("case matters") << "tests.cstaticthing";
        QTest::newRow("empty") << "";
    }
    void unknownIdentifierCannotBeCreated()
    {
        QFETCH(QString, progId);
        try {
            CreateObject(progId);
            QFAIL("created an object nobody serves");
        } catch (const AutomationError& error) {
            QCOMPARE(error.number(), 429);
            QVERIFY(error.description().contains(progId));
        }
    }

    void oneObjectIsReachedThroughEachOfItsInterfaces()
    {
        const std::unique_ptr<QObject> requester = CreateObject(QStringLiteral("Tests.CRequester"));
        auto* first = qobject_cast<IInfoRequest2*>(requester.get());
        auto* paths = qobject_cast<IPathInfo*>(requester.get());
        auto* third = qobject_cast<IInfoRequest3*>(requester.get());
        // All three casts start from the same object, so a caller needs one CreateObject call and
        // can ask for the interfaces afterwards.
        QVERIFY(first && paths && third);
        QCOMPARE(paths->GetToolPath(QStringLiteral("Known"), QStringLiteral("Gui")),
                 QStringLiteral("/tools/Known/Gui"));

        const std::unique_ptr<QObject> plain = CreateObject(QStringLiteral("Tests.CStaticThing"));
        // An object without the interface gives a null pointer and no error, so callers have to
        // test the result of the cast.
        QVERIFY(!qobject_cast<IPathInfo*>(plain.get()));
    }

    void errorThrownInAPluginReachesItsCaller()
    {
        const std::unique_ptr<QObject> requester = CreateObject(QStringLiteral("Tests.CRequester"));
        auto* paths = qobject_cast<IPathInfo*>(requester.get());
        QVERIFY(paths);
        try {
            // The exception is thrown inside the plug-in's library and must be caught here by its
            // type, with number and text intact.
            paths->GetToolPath(QStringLiteral("Unknown"), QString());
            QFAIL("no error crossed the plug-in boundary");
        } catch (const AutomationError& error) {
            QCOMPARE(error.number(), 5);
            QCOMPARE(error.description(), QStringLiteral("unknown tool Unknown"));
        }
    }

    // The factory may be unloaded only while none of its objects is alive. The test therefore
    // checks before, during and after the life of one object.
    void factoryCanUnloadOnceItsObjectsAreGone()
    {
        // CreateObject hands out objects and not their factory, so the factory is found among the
        // static plug-ins by the class name in its metadata.
        QObject* root = nullptr;
        for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
            if (plugin.metaData().value(QLatin1String("className")).toString() ==
                QLatin1String("StaticTestFactory"))
                root = plugin.instance();
        auto* factory = qobject_cast<IClassFactory*>(root);
        QVERIFY(factory);
        QVERIFY(factory->CanUnloadNow());
        std::unique_ptr<QObject> object = CreateObject(QStringLiteral("Tests.CStaticThing"));
        QVERIFY(!factory->CanUnloadNow());
        // Destroying the object is all it takes: the factory notices without being told
        // separately.
        object.reset();
        QVERIFY(factory->CanUnloadNow());
    }
};

QTEST_GUILESS_MAIN(TestCreateObject)
#include "tst_createobject.moc"
