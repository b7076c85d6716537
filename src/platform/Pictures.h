#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

// Pictures from files. Only regular files are read: a missing file, or a folder in its place,
// fails with AutomationError 53; a file that is not a picture of its kind with 481.
namespace tallyboard {

// The largest pictures the tool reads, checked from the file's header before anything is decoded:
// twice the 640 x 480 window in each direction, the size of a double-size background; and the
// largest cursor a cursor file holds. A larger one fails as a picture that is not one (481).
constexpr int MaxPictureWidth = 1280;
constexpr int MaxPictureHeight = 960;
constexpr int MaxCursorSide = 256;

// A bitmap, or any other picture format Qt reads, recognised by content, of at most
// MaxPictureWidth x MaxPictureHeight pixels.
QPixmap LoadPicture(const QString& path);

// A Windows cursor file (.cur), with the hot spot its header gives, of at most MaxCursorSide pixels
// a side.
QCursor LoadCursor(const QString& path);

// For a screen of more than one pixel to the point (devicePixelRatio above 1), a skin may hold each
// picture at twice the size beside the plain one, named as Qt names such files ("name@2x.bmp"
// beside "name.bmp"). These load that one where the ratio asks for it and the file is there, shown
// at the plain picture's size; otherwise the plain one, as LoadPicture and LoadCursor do. A double
// picture that is not exactly twice the plain one is passed over for the plain one.
QString doubleSizeName(const QString& path);
QPixmap loadSkinPicture(const QString& path, qreal devicePixelRatio);
QCursor loadSkinCursor(const QString& path, qreal devicePixelRatio);

} // namespace tallyboard
