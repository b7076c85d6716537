// minimal-host: the smallest host of the Tallyboard. It creates the tool by its identifier, hands
// it a learner's progress file and the course menu, shows it inside its main window (InitType 0)
// or as a window of its own (InitType 2), and closes it when the learner does.
#include "CourseMenu.h"
#include "HostManager.h"
#include "InfoRequester.h"

#include <tallyboard/Tallyboard.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QtPlugin>

#include <cstdio>
#include <memory>

Q_IMPORT_PLUGIN(InfoRequesterFactory)

namespace {

// What the learner sees, read as any host may: the tool's window (IResTalk2::window()), its
// controls by object name and the trees' models (column 0 holds a node's text, and its ToolId in
// Qt::UserRole).
void printTool(const QWidget* window)
{
    std::printf("Window: %s, %d x %d\n", window->isVisible() ? "shown" : "hidden", window->width(),
                window->height());
    const QAbstractItemModel* units = window->findChild<QAbstractItemView*>("SSUnitTree")->model();
    for (int row = 0; row < units->rowCount(); ++row) {
        const QModelIndex unit = units->index(row, 0);
        std::printf("Unit %s:%s\n", qUtf8Printable(unit.data(Qt::UserRole).toString()),
                    qUtf8Printable(unit.data().toString().replace(u'\t', u' ')));
    }
    if (const QWidget* focus = window->window()->focusWidget(); focus && window->isAncestorOf(focus))
        std::printf("Keyboard focus: %s\n", qUtf8Printable(focus->objectName()));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("The smallest host of the Tallyboard.");
    parser.addHelpOption();
    parser.addPositionalArgument("progress", "The learner's progress file; its folder's name is the learner's.");
    const QCommandLineOption tools("tools", "The folder that holds Tallyboard/tallyboard.cfg.", "DIR");
    const QCommandLineOption topLevel("top-level", "Show the tool as a window of its own (InitType 2).");
    const QCommandLineOption position("position", "Move the tool's window there once it shows (twips).", "LEFT,TOP");
    const QCommandLineOption quitAfterStart("quit-after-start", "Close the tool and exit once it shows.");
    const QCommandLineOption reload("reload", "Read the progress file again once the tool shows.");
    const QCommandLineOption follow("follow", "Have the tool show the progress file's changes as they come.");
    const QCommandLineOption keyboard("keyboard", "Let the learner use the tool's window with the keys.");
    parser.addOptions({tools, topLevel, position, quitAfterStart, reload, follow, keyboard});
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !parser.isSet(tools))
        parser.showHelp(2);

    // Installed under /usr, the plug-in is in Qt's own plug-in folder and found with no set-up.
    // Elsewhere, the host names the folder above the plug-in's "tallyboard" folder.
    QCoreApplication::addLibraryPath(QFileInfo(QStringLiteral(TALLYBOARD_PLUGIN_DIR)).path());
    InfoRequester::setToolsFolder(parser.value(tools));

    QMainWindow mainWindow;
    mainWindow.setWindowTitle("Minimal host");
    mainWindow.setCentralWidget(new QMdiArea); // where an MDI child goes; owned by the window
    // The tool centres itself on the screen, also inside the main window: make room for it.
    mainWindow.resize(mainWindow.screen()->availableGeometry().size());
    mainWindow.show();

    HostManager manager(&mainWindow);
    CourseMenu menu; // outlives the tool, which only points at it
    std::unique_ptr<QObject> tool;
    IResTalk* talk = nullptr;

    const auto closeTool = [&] {
        try {
            if (talk)
                talk->Shutdown(); // the tool hides its window and calls ReportShutdown
        } catch (const AutomationError& error) {
            // 424: the window went with a parent of the host's; there is nothing left to shut down.
            std::fprintf(stderr, "minimal-host: Shutdown: %s\n", qUtf8Printable(error.description()));
        }
        talk = nullptr;
        tool.reset(); // releasing the object destroys its window
        app.quit();
    };
    // The request comes from inside the tool's own handlers: answer it once they have returned.
    QObject::connect(&manager, &HostManager::closeRequested, &app, closeTool, Qt::QueuedConnection);

    try {
        tool = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        talk = qobject_cast<IResTalk*>(tool.get());
        const qint32 initType = parser.isSet(topLevel) ? 2 : 0;
        if (!talk->Init(&manager, QStringLiteral("Tallyboard"), false, initType, mainWindow.winId()))
            return 1; // the tool has reported why
        talk->Message(QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath());
        talk->Message(QVariant::fromValue<QObject*>(&menu)); // reads the progress, fills, shows
        if (parser.isSet(position)) {
            const QStringList at = parser.value(position).split(u',');
            // The left and top edges are elements 1 and 2; element 0 is not used.
            talk->Message(QVariantList{QVariant(), at.value(0).toFloat(), at.value(1).toFloat()});
        }
        // What the host wrote into the learner's file since, shown without a new start.
        if (parser.isSet(reload))
            qobject_cast<IResTalk2*>(tool.get())->Reload();
        // The same, from now on, whenever the host writes the file.
        if (parser.isSet(follow))
            qobject_cast<IResTalk2*>(tool.get())->setFollowProgressFile(true);
        // A learner without a pointer: the keys move through the window.
        if (parser.isSet(keyboard))
            qobject_cast<IResTalk2*>(tool.get())->setKeyboardNavigation(true);
    } catch (const AutomationError& error) {
        std::fprintf(stderr, "minimal-host: error %d: %s\n", error.number(), qUtf8Printable(error.description()));
        return 1;
    }

    if (parser.isSet(quitAfterStart)) {
        printTool(qobject_cast<IResTalk2*>(tool.get())->window());
        QTimer::singleShot(0, &app, closeTool);
    }
    return app.exec();
}
