// The skin file read as the tool reads it, then every setting of the tool looked up with the type
// the tool reads it as, and any other name the input gives as text.
#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "config/TextFile.h"
#include "platform/Conversions.h"
#include "FuzzSupport.h"

using namespace tallyboard;

namespace {

template <typename Lookup> void attempt(Lookup lookup)
{
    try {
        lookup();
    } catch (const AutomationError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratchDir().filePath(QStringLiteral("tallyboard.cfg"));
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    SettingsTable table;
    {
        TextFile file;
        if (!file.open(path))
            std::abort();
        try {
            readSettings(file, table);
        } catch (const AutomationError&) {
        }
    }

    // Each of the tool's settings read as the tool reads it; other names the input gives are text.
    for (const SkinSetting& setting : skinSettings()) {
        const QString& name = setting.name;
        switch (setting.kind) {
        case SkinValue::Integer:
        case SkinValue::LabelFontSize:
        case SkinValue::TreeFontSize:
            attempt([&] { table.integer(name); });
            break;
        case SkinValue::Flag:
            attempt([&] { table.flag(name); });
            break;
        case SkinValue::Colour:
        case SkinValue::HoverForeColour:
            attempt([&] { table.colour(name); });
            break;
        case SkinValue::HoverBackColour:
            attempt([&] {
                const QString back = table.text(name);
                if (back.toUpper().contains(QLatin1String("RGB")))
                    parseRgb(back);
            });
            break;
        case SkinValue::TabStops:
            attempt([&] { parseTabStops(table.text(name)); });
            break;
        default:
            attempt([&] { table.text(name); });
            break;
        }
    }
    for (const QString& name : table.names())
        attempt([&] { table.text(name); });
    return 0;
}
