// The whole set-up of the tool's window from a skin whose tallyboard.cfg is the input: the sample
// skin's other files, the plug-in made by CreateObject and Init as a modeless window.
#include "FuzzSupport.h"
#include "HostMainWindow.h"
#include "InfoRequestor.h"
#include "ToolManager.h"

#include <tallyboard/CreateObject.h>
#include <tallyboard/IResTalk.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>

using namespace tallyboard;

namespace {

QString toolsFolder()
{
    return fuzz::scratchDir().filePath(QStringLiteral("tools"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication<QApplication>();
    QCoreApplication::addLibraryPath(QStringLiteral(TALLYBOARD_PLUGIN_DIR));
    const QDir sample(QStringLiteral(SAMPLE_TOOLS_DIR));
    QDirIterator it(sample.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = toolsFolder() + u'/' + sample.relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            std::abort();
    }
    host::CInfoRequestor::setToolsFolder(toolsFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(toolsFolder() + QStringLiteral("/Tallyboard/tallyboard.cfg"), fuzz::bytesOf(data, size));
    // The tool measures the host's main form; one per input, gone before the process ends.
    host::HostMainWindow window;
    window.resize(900, 700);
    window.show();
    host::ToolManager manager(&window);
    std::unique_ptr<QObject> object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
    IResTalk* tool = qobject_cast<IResTalk*>(object.get());
    if (!tool)
        std::abort();
    try {
        tool->Init(&manager, QStringLiteral("Tallyboard7"), false, 2, 0);
    } catch (const AutomationError&) {
    }
    object.reset();
    QCoreApplication::processEvents();
    return 0;
}
