#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QTextStream;

// The skin check of tallyboard-host --check-config: the Tallyboard's skin read and judged by the
// tool's own reader, conversions and loaders, so it passes exactly when the tool would start.
namespace tallyboard::host {

// What a setting's value must be, as the tool uses it.
enum class SkinValue {
    Text,
    TextFileName,
    PictureName,
    Integer,
    LabelFontSize,
    TreeFontSize,
    Flag,
    Colour,
    HoverForeColour,
    HoverBackColour, // a colour, or text without "RGB" for none
    TabStops,
};

struct SkinSetting {
    QString name;
    SkinValue kind;
};

// The tool's 83 skin settings with their kinds, in the order it applies them (the sample skin's).
const std::vector<SkinSetting>& skinSettings();

// Their names alone.
QStringList skinSettingNames();

// Writes every problem of the skin in <toolsFolder>/Tallyboard/ to out, one a line (those that do
// not stop the tool marked "warning:"), then a summary line. Returns 0 when the tool would start
// with the skin, 1 otherwise. Needs a QApplication: the pictures and the exit button are made as
// the tool makes them.
int checkSkin(const QString& toolsFolder, QTextStream& out);

} // namespace tallyboard::host
