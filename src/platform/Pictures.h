#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

// Pictures from files. Only regular files are read: a missing file, or a folder in its place,
// fails with AutomationError 53; a file that is not a picture of its kind with 481.
namespace tallyboard {

// A bitmap, or any other picture format Qt reads, recognised by content.
QPixmap LoadPicture(const QString& path);

// A Windows cursor file (.cur), with the hot spot its header gives.
QCursor LoadCursor(const QString& path);

} // namespace tallyboard
