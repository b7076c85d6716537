/*
 * Lists the paths a skin is read from: the settings file, the toolbar file and the pictures, each
 * picture followed by its double-size name. The settings are read first because they supply most
 * of the names. Whether the files exist is not checked, so the list can hold paths with nothing
 * behind them.
 */
#include "SkinFiles.h"

#include "config/ConfigFile.h"
#include "config/TextFile.h"
#include "platform/Pictures.h"

#include <tallyboard/AutomationError.h>

#include <QDir>

namespace tallyboard::host {

QStringList skinFilesRead(const QString& toolsFolder)
{
    const QDir skin(QDir(toolsFolder).filePath(QStringLiteral("Tallyboard")));
    const QString gui = skin.filePath(QStringLiteral("Gui"));
    QStringList files{skin.filePath(QStringLiteral("tallyboard.cfg"))};
    QStringList pictures{QDir(gui).filePath(QStringLiteral("1.L.tallyboardbk.bmp")),
                         QDir(gui).filePath(QStringLiteral("Finger16.cur"))};

    SettingsTable settings;
    TextFile file;
    if (file.open(files.constFirst())) {
        try {
            readSettings(file, settings);
        } catch (const AutomationError&) {
            // What was read before the failure names what the tool reads too.
        }
    }
    // An absent setting gives an empty string, which is filtered out later. The slash is added
    // because QDir's paths come without one.
    const auto named = [&settings](const QString& folder, const char* setting) {
        const QString name = QString::fromLatin1(setting);
        return settings.contains(name) ? fileInFolder(folder + u'/', settings.text(name)) : QString();
    };
    files << named(skin.path(), "toolbar");
    for (const char* setting : {"BackGround", "UnitBmp", "LessonBmp"})
        pictures << named(gui, setting);
    for (const QString& picture : std::as_const(pictures)) {
        if (picture.isEmpty())
            continue;
        files << picture << doubleSizeName(picture);
    }
    files.removeAll(QString());
    return files;
}

} // namespace tallyboard::host
