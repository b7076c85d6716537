#pragma once

#include "config/ConfigFile.h"
#include "platform/ColorValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// What the skin's settings give the window, and the one list of them: the set-up reads the record
// through it, and tallyboard-host --check-config judges a skin by it.
namespace tallyboard {

// The fall-back hover colours when the skin's cannot be used.
inline constexpr qint32 DefaultHiLiteForeRGB = rgbValue(92, 82, 66);
inline constexpr qint32 DefaultHiLiteBackRGB = rgbValue(189, 189, 133);

// The font and colour of one level of the trees' nodes.
struct NodeLook {
    qint16 fontSize = 0;
    bool bold = false;
    qint32 foreRGB = 0;
};

// A tree's place in the window's pixels, as far as the skin gave it.
struct TreePlacement {
    std::optional<qint16> left, top, width, height;
};

// A label's settings, as far as the skin gave them; complete once all of them were read.
struct LabelLook {
    std::optional<qint16> left, top;
    std::optional<QString> font;
    std::optional<bool> bold;
    std::optional<qint16> points;
    std::optional<qint32> colour;
    std::optional<QString> caption; // none for the learner's name, which comes from the host
    bool complete = false;
};

// The appearance record: everything the window takes from the skin.
struct SkinLook {
    QString toolbar; // the name of the text file read for the hosts that want it
    NodeLook unit, lesson, tool;
    qint32 selectedForeRGB = 0;
    qint32 selectedBackRGB = 0;
    qint32 enteredForeRGB = 0;
    qint32 hiLiteForeRGB = 0;
    qint32 hiLiteBackRGB = 0;
    QString backGround, exitMenu, unitBmp, lessonBmp;
    qint32 exitForeRGB = 0; // the exit button's caption and frame; black unless the skin says

    TreePlacement unitTree, lessonTree;
    std::map<QString, LabelLook> labels; // by the label's object name
    std::optional<QString> lessonTabStops;
    qint16 minSecondsForToolComplete = 0;
};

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
    // Reads the setting of that name from the table into the record; throws AutomationError as
    // the table's conversions do.
    std::function<void(const SettingsTable&, const QString& name, SkinLook&)> read;
    // A later setting, which a skin may leave out: the tool then looks as it did before it.
    bool optional = false;
};

// The tool's 84 skin settings (83 required, ExitForeRGB optional) with their kinds, in the order it reads them (the sample skin's).
const std::vector<SkinSetting>& skinSettings();
QStringList skinSettingNames();

// The labels the skin places, in the order it sets them.
const QStringList& skinLabelNames();

// Reads every setting in order into look; the first that fails throws, and what was read before
// it stays in look. The hover colours fall back to the built-in ones instead of failing.
void readSkinLook(const SettingsTable& settings, SkinLook& look);

} // namespace tallyboard
