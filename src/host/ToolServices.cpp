#include "ToolServices.h"

#include "controls/TreeAccessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace tallyboard {

namespace {

struct Shared {
    int tools = 0;
    std::unique_ptr<QTranslator> translator; // installed while it is not null
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

} // namespace

ToolServices::ToolServices()
{
    Shared& state = shared();
    if (state.tools++ > 0)
        return;
    // The plug-in may be unloaded once its last tool is gone, so nothing of it stays installed.
    QAccessible::installFactory(treeAccessibleFactory);
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(), QStringLiteral("tallyboard"), QStringLiteral("_"),
                         QStringLiteral(":/tallyboard/translations")) &&
        QCoreApplication::installTranslator(translator.get()))
        state.translator = std::move(translator);
}

ToolServices::~ToolServices()
{
    Shared& state = shared();
    if (--state.tools > 0)
        return;
    QAccessible::removeFactory(treeAccessibleFactory);
    if (state.translator) {
        // Gone with the application, when the last tool outlives it.
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(state.translator.get());
        state.translator.reset();
    }
}

} // namespace tallyboard
