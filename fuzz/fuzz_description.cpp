// tallyboard-progress make on any description: what it accepts must come back exactly. The file
// made from a description, described and made again, is the same file byte for byte.
#include "FuzzSupport.h"
#include "ProgressDescription.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

using namespace tallyboard;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir dir(fuzz::scratchDir().path());
    const QString description = dir.filePath(QStringLiteral("description.json"));
    const QString made = dir.filePath(QStringLiteral("made.dat"));
    const QString remade = dir.filePath(QStringLiteral("remade.dat"));
    fuzz::writeFile(description, fuzz::bytesOf(data, size));
    QFile::remove(made);
    try {
        makeFromDescription(readDescriptionFile(description), made, {description});
    } catch (const AutomationError&) {
        return 0; // refused: nothing more to hold
    }
    try {
        makeFromDescription(describe(made), remade);
    } catch (const AutomationError&) {
        std::abort(); // accepted once, so its own description must be accepted too
    }
    if (contents(made) != contents(remade))
        std::abort();
    return 0;
}
