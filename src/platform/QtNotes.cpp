/*
 * Puts a filter before Qt's message handler, dropping messages by type, text and a shared quiet
 * flag and forwarding the rest to the handler it replaced.
 */
#include "QtNotes.h"

#include <QtGlobal>
#include <QString>

#include <atomic>

namespace tallyboard {

namespace {

QtMessageHandler previousHandler = nullptr;
std::atomic<bool> platformQuiet = false;

bool saysNothingToAct(QtMsgType type, const QString& message)
{
    // Critical and fatal messages pass, even while quiet.
    if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
        return false;
    // While a platform is tried, whatever it says: Wayland's client says some of it without a
    // category.
    if (platformQuiet)
        return true;
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
           message == QLatin1String("This plugin does not support setParent!") ||
           message == QLatin1String("This plugin does not support propagateSizeHints()");
}

void filterNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (saysNothingToAct(type, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void leaveOutEmptyQtNotes()
{
    // Call once: a second call would store filterNotes as its own predecessor, and a forwarded
    // message would recurse without end.
    previousHandler = qInstallMessageHandler(filterNotes);
}

void quietPlatformNotes(bool quiet)
{
    platformQuiet = quiet;
}

} // namespace tallyboard
