#include "SkinSettings.h"

#include "platform/ColorValue.h"
#include "platform/Conversions.h"

#include <tallyboard/AutomationError.h>

namespace tallyboard {

namespace {

using Kind = SkinValue;
using Reader = std::function<void(const SettingsTable&, SkinLook&)>;

// HiLiteForeRGB decides both hover colours: when it cannot be used, or HiLiteBackRGB cannot, the
// built-in ones apply (no back colour when the skin names none).
void readHoverColours(const SettingsTable& settings, SkinLook& look)
{
    const QString foreName = QStringLiteral("HiLiteForeRGB");
    const QString backName = QStringLiteral("HiLiteBackRGB");
    try {
        look.hiLiteForeRGB = settings.colour(foreName);
    } catch (const AutomationError&) {
        look.hiLiteForeRGB = DefaultHiLiteForeRGB;
        look.hiLiteBackRGB = DefaultHiLiteBackRGB;
        return;
    }
    try {
        const QString back = settings.text(backName);
        look.hiLiteBackRGB = back.toUpper().contains(QLatin1String("RGB")) ? parseRgb(back) : NoColor;
    } catch (const AutomationError&) {
        look.hiLiteForeRGB = DefaultHiLiteForeRGB;
        look.hiLiteBackRGB = settings.contains(backName) ? DefaultHiLiteBackRGB : NoColor;
    }
}

std::vector<SkinSetting> makeSettings()
{
    std::vector<SkinSetting> list;
    const auto add = [&list](const QString& name, Kind kind, Reader read) {
        list.push_back({name, kind, std::move(read)});
    };
    // Read, so that a skin without them fails, but not used.
    const auto unused = [](const QString& name) {
        return [name](const SettingsTable& settings, SkinLook&) { settings.text(name); };
    };
    const auto text = [](const QString& name, QString SkinLook::*field) {
        return [name, field](const SettingsTable& settings, SkinLook& look) { look.*field = settings.text(name); };
    };
    const auto colour = [](const QString& name, qint32 SkinLook::*field) {
        return [name, field](const SettingsTable& settings, SkinLook& look) { look.*field = settings.colour(name); };
    };

    add(QStringLiteral("toolbar"), Kind::TextFileName, text(QStringLiteral("toolbar"), &SkinLook::toolbar));
    for (const char* name : {"CultureTip", "Help", "LearningStrategy"})
        add(QLatin1String(name), Kind::Text, unused(QLatin1String(name)));
    // Copied out of each pair: a lambda cannot capture a structured binding in every compiler yet.
    for (const auto& levelAndNode : {std::pair{"Unit", &SkinLook::unit}, std::pair{"Lesson", &SkinLook::lesson},
                                     std::pair{"Tool", &SkinLook::tool}}) {
        const QString prefix = QLatin1String(levelAndNode.first);
        NodeLook SkinLook::*const node = levelAndNode.second;
        const QString size = prefix + QStringLiteral("FontSize");
        const QString bold = prefix + QStringLiteral("AttrBold");
        const QString fore = prefix + QStringLiteral("ForeRGB");
        add(prefix + QStringLiteral("Font"), Kind::Text, unused(prefix + QStringLiteral("Font")));
        add(size, Kind::TreeFontSize,
            [size, node](const SettingsTable& s, SkinLook& look) { (look.*node).fontSize = s.integer(size); });
        add(bold, Kind::Flag, [bold, node](const SettingsTable& s, SkinLook& look) { (look.*node).bold = s.flag(bold); });
        add(fore, Kind::Colour,
            [fore, node](const SettingsTable& s, SkinLook& look) { (look.*node).foreRGB = s.colour(fore); });
    }
    add(QStringLiteral("SelectedForeRGB"), Kind::Colour,
        colour(QStringLiteral("SelectedForeRGB"), &SkinLook::selectedForeRGB));
    add(QStringLiteral("SelectedBackRGB"), Kind::Colour,
        colour(QStringLiteral("SelectedBackRGB"), &SkinLook::selectedBackRGB));
    add(QStringLiteral("EnteredForeRGB"), Kind::Colour,
        colour(QStringLiteral("EnteredForeRGB"), &SkinLook::enteredForeRGB));
    add(QStringLiteral("HiLiteForeRGB"), Kind::HoverForeColour, readHoverColours);
    add(QStringLiteral("HiLiteBackRGB"), Kind::HoverBackColour, [](const SettingsTable&, SkinLook&) {});
    add(QStringLiteral("BackGround"), Kind::PictureName, text(QStringLiteral("BackGround"), &SkinLook::backGround));
    add(QStringLiteral("ExitMenu"), Kind::Text, text(QStringLiteral("ExitMenu"), &SkinLook::exitMenu));
    add(QStringLiteral("UnitBmp"), Kind::PictureName, text(QStringLiteral("UnitBmp"), &SkinLook::unitBmp));
    add(QStringLiteral("LessonBmp"), Kind::PictureName, text(QStringLiteral("LessonBmp"), &SkinLook::lessonBmp));

    for (const auto& treeAndPlacement : {std::pair{"SSUnitTree", &SkinLook::unitTree},
                                         std::pair{"SSLessonTree", &SkinLook::lessonTree}}) {
        TreePlacement SkinLook::*const placement = treeAndPlacement.second;
        for (const auto& partAndField :
             {std::pair{"Left", &TreePlacement::left}, std::pair{"Top", &TreePlacement::top},
              std::pair{"Width", &TreePlacement::width}, std::pair{"Height", &TreePlacement::height}}) {
            std::optional<qint16> TreePlacement::*const field = partAndField.second;
            const QString name = QLatin1String(treeAndPlacement.first) + u'.' + QLatin1String(partAndField.first);
            add(name, Kind::Integer, [name, placement, field](const SettingsTable& s, SkinLook& look) {
                (look.*placement).*field = s.integer(name);
            });
        }
    }

    for (const QString& label : skinLabelNames()) {
        const QString prefix = label + u'.';
        const auto part = [&](const char* suffix, Kind kind, auto store) {
            const QString name = prefix + QLatin1String(suffix);
            add(name, kind, [name, label, store](const SettingsTable& s, SkinLook& look) {
                store(s, name, look.labels[label]);
            });
        };
        const bool hasCaption = label != QLatin1String("lblUserName");
        part("Left", Kind::Integer, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.left = s.integer(n); });
        part("Top", Kind::Integer, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.top = s.integer(n); });
        part("Font", Kind::Text, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.font = s.text(n); });
        part("FontBold", Kind::Flag, [](const SettingsTable& s, const QString& n, LabelLook& l) { l.bold = s.flag(n); });
        part("FontSize", Kind::LabelFontSize, [](const SettingsTable& s, const QString& n, LabelLook& l) {
            const qint16 points = s.integer(n);
            if (points <= 0)
                throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("%1: %2 points").arg(n).arg(points));
            l.points = points;
        });
        part("ForeColor", Kind::Colour, [hasCaption](const SettingsTable& s, const QString& n, LabelLook& l) {
            l.colour = s.colour(n);
            l.complete = !hasCaption;
        });
        if (hasCaption)
            part("Caption", Kind::Text, [](const SettingsTable& s, const QString& n, LabelLook& l) {
                l.caption = s.text(n);
                l.complete = true;
            });
    }
    add(QStringLiteral("SSLessonTree.TabStops"), Kind::TabStops, [](const SettingsTable& s, SkinLook& look) {
        const QString stops = s.text(QStringLiteral("SSLessonTree.TabStops"));
        parseTabStops(stops);
        look.lessonTabStops = stops;
    });
    add(QStringLiteral("MinSecondsForToolComplete"), Kind::Integer, [](const SettingsTable& s, SkinLook& look) {
        look.minSecondsForToolComplete = s.integer(QStringLiteral("MinSecondsForToolComplete"));
    });
    return list;
}

} // namespace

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
    for (const SkinSetting& setting : skinSettings())
        setting.read(settings, look);
}

} // namespace tallyboard
