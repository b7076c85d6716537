#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The skin check of tallyboard-host --check-config: the Tallyboard's skin read and judged by the
// tool's own reader, conversions and loaders, so it passes exactly when the tool would start.
namespace tallyboard::host {

// Writes every problem of the skin in <toolsFolder>/Tallyboard/ to out, one a line (those that do
// not stop the tool marked "warning:"), then a summary line. Returns 0 when the tool would start
// with the skin, 1 otherwise. Needs a QApplication: the pictures and the exit button are made as
// the tool makes them.
int checkSkin(const QString& toolsFolder, QTextStream& out);

} // namespace tallyboard::host
