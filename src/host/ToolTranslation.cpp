/*
 * Keeps one translator shared by the living ToolTranslation objects through a count: the
 * constructor that finds it at zero loads and installs, and the destructor that brings it back to
 * zero removes and deletes. The count has no locking, so the objects belong on one thread.
 */
#include "ToolTranslation.h"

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

ToolTranslation::ToolTranslation()
{
    Shared& state = shared();
    if (state.tools++ > 0)
        return;
    auto translator = std::make_unique<QTranslator>();
    // When loading or installing fails, the local pointer frees the translator and the shared one
    // stays null. Later tools do not try again until the count has been back to zero.
    if (translator->load(QLocale(), QStringLiteral("tallyboard"), QStringLiteral("_"),
                         QStringLiteral(":/tallyboard/translations")) &&
        QCoreApplication::installTranslator(translator.get()))
        state.translator = std::move(translator);
}

ToolTranslation::~ToolTranslation()
{
    Shared& state = shared();
    if (--state.tools > 0 || !state.translator)
        return;
    QCoreApplication::removeTranslator(state.translator.get());
    state.translator.reset();
}

} // namespace tallyboard
