/*
 * Builds tool folder paths from one process-wide base folder and makes a new requester for a
 * caller that gives the matching identifier; until the base is set, paths begin at "/".
 */
#include "InfoRequester.h"

#include <tallyboard/AutomationError.h>

namespace {
QString toolsFolder;
}

void InfoRequester::setToolsFolder(const QString& folder)
{
    toolsFolder = folder;
}

QString InfoRequester::GetToolPath(const QString& ToolName, const QString& SubFolder)
{
    if (ToolName.isEmpty())
        throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("GetToolPath needs a tool name"));
    // Joined as text, with no look at the disk: "/t" and "Tallyboard" give "/t/Tallyboard/".
    QString path = toolsFolder + u'/' + ToolName + u'/';
    if (!SubFolder.isEmpty())
        path += SubFolder + u'/';
    return path;
}

bool InfoRequester::SelectResources(const QString& ResourceName, const QString& Folder)
{
    Q_UNUSED(ResourceName);
    Q_UNUSED(Folder);
    return true;
}

QObject* InfoRequesterFactory::CreateInstance(const QString& ProgID)
{
    if (ProgID != QLatin1String("InfoRequest.CInfoRequestor"))
        return nullptr;
    return new InfoRequester; // the caller (the tool) owns it
}
