// A tool released after the application has gone, as a host that keeps it in a static does: the
// release must end quietly, whatever InitType put the window where.
//   release_after_application INIT_TYPE
#include "CourseFile.h"
#include "HostMainWindow.h"
#include "InfoRequestor.h"
#include "ToolManager.h"

#include <tallyboard/CreateObject.h>
#include <tallyboard/IResTalk.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tallyboard::host;

namespace {

std::unique_ptr<QObject> heldTool; // as a host's global holds it

} // namespace

int main(int argc, char** argv)
{
    const int initType = argc > 1 ? std::atoi(argv[1]) : 2;
    std::unique_ptr<MenuCollection> course;
    std::unique_ptr<ToolManager> manager;
    QTemporaryDir learners;
    {
        QApplication app(argc, argv);
        QCoreApplication::addLibraryPath(QStringLiteral(TALLYBOARD_PLUGIN_DIR));
        CInfoRequestor::setToolsFolder(QStringLiteral(SAMPLE_TOOLS_DIR));
        HostMainWindow host;
        host.resize(1024, 768);
        host.show();
        manager = std::make_unique<ToolManager>(&host);
        course = readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE)).items;
        heldTool = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        auto* tool = qobject_cast<IResTalk*>(heldTool.get());
        if (!tool || !tool->Init(manager.get(), QStringLiteral("Tallyboard7"), false, initType, host.winId())) {
            std::fprintf(stderr, "the tool did not start\n");
            return 1;
        }
        QDir().mkpath(learners.filePath(QStringLiteral("Ann")));
        tool->Message(learners.filePath(QStringLiteral("Ann/progress.dat")));
        tool->Message(QVariant::fromValue<QObject*>(course.get()));
        QCoreApplication::processEvents();
    }
    heldTool.reset();
    manager.reset();
    std::printf("released after the application\n");
    return 0;
}
