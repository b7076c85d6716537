#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace tallyboard {

// The kind of bitmap skins are made of (uncompressed, 24 bits, the 40-byte info header), decoded
// directly: Qt's reader takes a pixel at a time and was a fifth of the tool's start-up. Anything
// else, or anything inconsistent, gives nothing, and Qt's reader decides. The image is the one Qt's
// reader gives for the same file.
std::optional<QImage> readPlainBitmap(const QString& path);

} // namespace tallyboard
