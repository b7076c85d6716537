/*
 * Builds one ordered list of setting descriptions, each holding a name, a kind and a closure, and
 * fills the appearance record by running the closures in list order. The list is made on first use
 * and then shared, so the names reported and the settings read cannot drift apart. A closure looks
 * its value up in the settings table by name and writes it to the record through a captured member
 * pointer or label name. An exception from a closure ends the pass with the earlier values already
 * stored; the hover colours instead catch their own failures.
 */
#include "SkinSettings.h"

#include "platform/ColorValue.h"
#include "platform/Conversions.h"

#include <tallyboard/AutomationError.h>

namespace tallyboard {

namespace {

using Kind = SkinValue;
using Reader = std::function<void(const SettingsTable&, const QString& name, SkinLook&)>;

// HiLiteForeRGB decides both hover colours: when it cannot be used, or HiLiteBackRGB cannot, the
// built-in ones apply (no back colour when the skin names none).
void readHoverColours(const SettingsTable& settings, SkinLook& look)
{
    const QString foreName = QStringLiteral("HiLiteForeRGB");
    const QString backName = QStringLiteral("HiLiteBackRGB");
    try {
        // When this throws, the back colour is not looked at: a usable HiLiteBackRGB is still
        // replaced by the built-in one, so that the two colours stay a pair.
        look.hiLiteForeRGB = settings.colour(foreName);
    } catch (const AutomationError&) {
        look.hiLiteForeRGB = DefaultHiLiteForeRGB;
        look.hiLiteBackRGB = DefaultHiLiteBackRGB;
        return;
    }
    try {
        const QString back = settings.text(backName);
        // Text without "RGB" in any letter case, such as "none", means no back colour and is no
        // error; only text that contains it is parsed, and so can fail as malformed.
        look.hiLiteBackRGB = back.toUpper().contains(QLatin1String("RGB")) ? parseRgb(back) : NoColor;
    } catch (const AutomationError&) {
        // The fore colour was read successfully above but is given up here. A missing back name
        // ends here too, since text() throws for it, and contains() then tells it from a malformed
        // value: missing gives NoColor, malformed the built-in back colour.
        look.hiLiteForeRGB = DefaultHiLiteForeRGB;
        look.hiLiteBackRGB = settings.contains(backName) ? DefaultHiLiteBackRGB : NoColor;
    }
}

// The order of the calls below is the order of reading, and so decides which of several bad
// settings is reported and what is already in the record by then.
std::vector<SkinSetting> makeSettings()
{
    std::vector<SkinSetting> list;
    // Entries made through this are required, because the optional member keeps its default of
    // false; ExitForeRGB is pushed directly for that reason.
    const auto add = [&list](const QString& name, Kind kind, Reader read) {
        list.push_back({name, kind, std::move(read)});
    };
    // Read, so that a skin without them fails, but not used.
    const Reader unused = [](const SettingsTable& s, const QString& name, SkinLook&) { s.text(name); };
    // Turns a member pointer into a reader. The pointer is captured by value, as the reader lives
    // on in the list after this function has returned.
    const auto text = [](QString SkinLook::*field) -> Reader {
        return [field](const SettingsTable& s, const QString& name, SkinLook& look) { look.*field = s.text(name); };
    };
    const auto colour = [](qint32 SkinLook::*field) -> Reader {
        return [field](const SettingsTable& s, const QString& name, SkinLook& look) { look.*field = s.colour(name); };
    };

    add(QStringLiteral("toolbar"), Kind::TextFileName, text(&SkinLook::toolbar));
    for (const char* name : {"CultureTip", "Help", "LearningStrategy"})
        add(QLatin1String(name), Kind::Text, unused);
    // Four settings for each level, their names joined from the two parts: "Unit" and "FontSize"
    // give UnitFontSize, stored in look.unit.fontSize.
    for (const auto& [level, node] : {std::pair{"Unit", &SkinLook::unit}, std::pair{"Lesson", &SkinLook::lesson},
                                      std::pair{"Tool", &SkinLook::tool}}) {
        const QString prefix = QLatin1String(level);
        // Copied: a lambda cannot capture a structured binding in every compiler yet.
        NodeLook SkinLook::*const levelLook = node;
        add(prefix + QStringLiteral("Font"), Kind::Text, unused);
        add(prefix + QStringLiteral("FontSize"), Kind::TreeFontSize,
            [levelLook](const SettingsTable& s, const QString& name, SkinLook& look) {
                (look.*levelLook).fontSize = s.integer(name);
            });
        add(prefix + QStringLiteral("AttrBold"), Kind::Flag,
            [levelLook](const SettingsTable& s, const QString& name, SkinLook& look) {
                (look.*levelLook).bold = s.flag(name);
            });
        add(prefix + QStringLiteral("ForeRGB"), Kind::Colour,
            [levelLook](const SettingsTable& s, const QString& name, SkinLook& look) {
                (look.*levelLook).foreRGB = s.colour(name);
            });
    }
    add(QStringLiteral("SelectedForeRGB"), Kind::Colour, colour(&SkinLook::selectedForeRGB));
    add(QStringLiteral("SelectedBackRGB"), Kind::Colour, colour(&SkinLook::selectedBackRGB));
    add(QStringLiteral("EnteredForeRGB"), Kind::Colour, colour(&SkinLook::enteredForeRGB));
    add(QStringLiteral("HiLiteForeRGB"), Kind::HoverForeColour,
        [](const SettingsTable& s, const QString&, SkinLook& look) { readHoverColours(s, look); });
    // Read with HiLiteForeRGB, which decides both.
    add(QStringLiteral("HiLiteBackRGB"), Kind::HoverBackColour, [](const SettingsTable&, const QString&, SkinLook&) {});
    add(QStringLiteral("BackGround"), Kind::PictureName, text(&SkinLook::backGround));
    add(QStringLiteral("ExitMenu"), Kind::Text, text(&SkinLook::exitMenu));
    // For a dark backdrop; without it the caption stays black, as in every skin before it.
    list.push_back({QStringLiteral("ExitForeRGB"), Kind::Colour,
                    [](const SettingsTable& s, const QString& name, SkinLook& look) {
                        // Only a missing name gives black; a value that is there but cannot be
                        // converted throws like a required one.
                        look.exitForeRGB = s.contains(name) ? s.colour(name) : rgbValue(0, 0, 0);
                    },
                    true});
    add(QStringLiteral("UnitBmp"), Kind::PictureName, text(&SkinLook::unitBmp));
    add(QStringLiteral("LessonBmp"), Kind::PictureName, text(&SkinLook::lessonBmp));

    // Two member pointers in a row pick the target: for "SSLessonTree.Top" the first selects
    // look.lessonTree and the second its top. Both are copied for the capture, as above.
    for (const auto& [tree, treePlacement] : {std::pair{"SSUnitTree", &SkinLook::unitTree},
                                              std::pair{"SSLessonTree", &SkinLook::lessonTree}}) {
        for (const auto& [part, partField] :
             {std::pair{"Left", &TreePlacement::left}, std::pair{"Top", &TreePlacement::top},
              std::pair{"Width", &TreePlacement::width}, std::pair{"Height", &TreePlacement::height}}) {
            TreePlacement SkinLook::*const placement = treePlacement;
            std::optional<qint16> TreePlacement::*const field = partField;
            add(QLatin1String(tree) + u'.' + QLatin1String(part), Kind::Integer,
                [placement, field](const SettingsTable& s, const QString& name, SkinLook& look) {
                    (look.*placement).*field = s.integer(name);
                });
        }
    }

    for (const QString& label : skinLabelNames()) {
        // Each of a label's settings goes to its entry of the record.
        const auto part = [&](const char* suffix, Kind kind, auto store) {
            add(label + u'.' + QLatin1String(suffix), kind,
                [label, store](const SettingsTable& s, const QString& name, SkinLook& look) {
                    // The map entry is created before store runs, so a label whose first setting
                    // fails is still in the map, with nothing set and complete false.
                    store(s, name, look.labels[label]);
                });
        };
        // This label gets six settings, the others seven; its ForeColor is therefore the last one
        // read for it.
        const bool hasCaption = label != QLatin1String("lblUserName");
        part("Left", Kind::Integer, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.left = s.integer(n); });
        part("Top", Kind::Integer, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.top = s.integer(n); });
        part("Font", Kind::Text, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.font = s.text(n); });
        part("FontBold", Kind::Flag, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.bold = s.flag(n); });
        part("FontSize", Kind::LabelFontSize, [](const SettingsTable& s, const QString& n, LabelLook& l) {
            const qint16 points = s.integer(n);
            // Checked before the assignment, so that a size of 0 or less leaves points unset.
            if (points <= 0)
                throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("%1: %2 points").arg(n).arg(points));
            l.points = points;
        });
        part("ForeColor", Kind::Colour, [hasCaption](const SettingsTable& s, const QString& n, LabelLook& l) {
            l.colour = s.colour(n);
            // The label's last setting marks it complete, which is enough because a failure in an
            // earlier one would have ended the pass. For a label with a caption this stores false,
            // and Caption sets true. A setting added after these must take over the marking.
            l.complete = !hasCaption;
        });
        if (hasCaption)
            part("Caption", Kind::Text, [](const SettingsTable& s, const QString& n, LabelLook& l) {
                l.caption = s.text(n);
                l.complete = true;
            });
    }
    add(QStringLiteral("SSLessonTree.TabStops"), Kind::TabStops,
        [](const SettingsTable& s, const QString& name, SkinLook& look) {
            const QString stops = s.text(name);
            // The parsed result is dropped and the text itself is kept.
            parseTabStops(stops); // refused here, before the settings after it are read
            look.lessonTabStops = stops;
        });
    add(QStringLiteral("MinSecondsForToolComplete"), Kind::Integer,
        [](const SettingsTable& s, const QString& name, SkinLook& look) {
            look.minSecondsForToolComplete = s.integer(name);
        });
    return list;
}

} // namespace

// The order here is also the order in which makeSettings() lists the labels' settings. One name is
// compared there by its spelling, so renaming it means changing both places.
const QStringList& skinLabelNames()
{
    static const QStringList names{QStringLiteral("lblTallyboard"), QStringLiteral("lblVellin"),
                                   QStringLiteral("lblCurrentUser"), QStringLiteral("lblUserName"),
                                   QStringLiteral("lblDate"), QStringLiteral("lblTotal"),
                                   QStringLiteral("lblStudyTime")};
    return names;
}

const std::vector<SkinSetting>& skinSettings()
{
    // Built once, at the first call; the reference stays valid until the program ends.
    static const std::vector<SkinSetting> settings = makeSettings();
    return settings;
}

QStringList skinSettingNames()
{
    QStringList names;
    for (const SkinSetting& setting : skinSettings())
        names.append(setting.name);
    return names;
}

void readSkinLook(const SettingsTable& settings, SkinLook& look)
{
    // The name is handed to the reader because many settings share one reader's code. Nothing in
    // look is reset first, so a record used again keeps its old values from the failing setting
    // on.
    for (const SkinSetting& setting : skinSettings())
        setting.read(settings, setting.name, look);
}

} // namespace tallyboard
