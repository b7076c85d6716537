#include "QtNotes.h"

#include <QtGlobal>
#include <QString>

#include <atomic>
#include <cstring>

namespace tallyboard {

namespace {

QtMessageHandler previousHandler = nullptr;
std::atomic<bool> platformQuiet = false;

bool saysNothingToAct(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
        return false;
    if (platformQuiet && context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
        return true;
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
           message == QLatin1String("This plugin does not support setParent!") ||
           message == QLatin1String("This plugin does not support propagateSizeHints()");
}

void filterNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (saysNothingToAct(type, context, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void leaveOutEmptyQtNotes()
{
    previousHandler = qInstallMessageHandler(filterNotes);
}

void quietPlatformNotes(bool quiet)
{
    platformQuiet = quiet;
}

} // namespace tallyboard
