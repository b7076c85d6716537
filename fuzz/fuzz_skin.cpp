// The skin file read as the tool reads it, then every setting looked up with the type the tool
// reads it as (the tool's settings and any the input names).
#include "config/ConfigFile.h"
#include "config/TextFile.h"
#include "controls/TabStops.h"
#include "FuzzSupport.h"
#include "SkinCheck.h"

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

    // Each name with the type the tool reads it as; names the tool does not know are only text.
    static const QStringList toolSettings = host::skinSettingNames();
    for (const QStringList& names : {toolSettings, table.names()}) {
        for (const QString& name : names) {
            if (name.endsWith(QLatin1String("FontSize")) || name.endsWith(QLatin1String(".Left")) ||
                name.endsWith(QLatin1String(".Top")) || name.endsWith(QLatin1String(".Width")) ||
                name.endsWith(QLatin1String(".Height")) ||
                name.compare(QLatin1String("MinSecondsForToolComplete"), Qt::CaseInsensitive) == 0)
                attempt([&] { table.integer(name); });
            else if (name.endsWith(QLatin1String("Bold"), Qt::CaseInsensitive))
                attempt([&] { table.flag(name); });
            else if (name.endsWith(QLatin1String("RGB"), Qt::CaseInsensitive) ||
                     name.endsWith(QLatin1String("ForeColor"), Qt::CaseInsensitive))
                attempt([&] { table.colour(name); });
            else
                attempt([&] { table.text(name); });
        }
    }
    // The hover background is text unless it names a colour.
    attempt([&] {
        const QString back = table.text(QStringLiteral("HiLiteBackRGB"));
        if (back.toUpper().contains(QLatin1String("RGB")))
            ParseRGB(back);
    });
    attempt([&] { parseTabStops(table.text(QStringLiteral("SSLessonTree.TabStops"))); });
    return 0;
}
