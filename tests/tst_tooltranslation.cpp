/*
 * Checks when the plug-in's translated text is in effect. Each row sets the default locale before
 * creating two tools, then looks up one text before the first exists, while both live, with one
 * left and after the last is released. The tools are not called; only their lifetimes matter.
 */
#include <tallyboard/CreateObject.h>

#include <QLocale>
#include <QtTest>

#include <memory>

// The plug-in's translator: there for the application's language while a tool lives, gone with
// the last one.
class TestToolTranslation : public QObject {
    Q_OBJECT

    static QString notEntered()
    {
        return QCoreApplication::translate("NodeTexts", "N/A", "a tool the learner has not entered");
    }

private slots:
    void initTestCase() { QCoreApplication::addLibraryPath(QStringLiteral(TALLYBOARD_PLUGIN_DIR)); }

    void theTranslatorLivesWithTheTools_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("translated");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "k. A.";
        QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << "N/D";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "N/A";
        // The source text is expected here, so a language without a translation falls back to it.
        QTest::newRow("no translation") << QLocale(QLocale::Finnish, QLocale::Finland) << "N/A";
    }
    void theTranslatorLivesWithTheTools()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, translated);
        QLocale::setDefault(locale);
        QCOMPARE(notEntered(), QStringLiteral("N/A"));
        auto first = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        auto second = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        QCOMPARE(notEntered(), translated);
        // One tool is still alive, so releasing the other must leave the translation in place.
        first.reset();
        QCOMPARE(notEntered(), translated);
        second.reset();
        QCOMPARE(notEntered(), QStringLiteral("N/A"));
    }
};

QTEST_MAIN(TestToolTranslation)
#include "tst_tooltranslation.moc"
