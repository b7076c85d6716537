#include "HostManager.h"

#include <cstdio>

HostManager::HostManager(QWidget* mainForm)
    : m_mainForm(mainForm)
{
}

void HostManager::ReportShutdown(const QString& ResID, float Left, float Top, float Width, float Height)
{
    // The window's last placement, in twips (1440 to the inch), for the host to keep.
    std::printf("ReportShutdown(%s, %g, %g, %g, %g)\n", qUtf8Printable(ResID), Left, Top, Width, Height);
}

void HostManager::RequestClose(const QString& ResID)
{
    std::printf("RequestClose(%s)\n", qUtf8Printable(ResID));
    emit closeRequested();
}

void HostManager::ReportError(const QString& ResID, qint32 Code, const QString& Text)
{
    ++m_errors;
    std::printf("ReportError(%s, %d, %s)\n", qUtf8Printable(ResID), Code, qUtf8Printable(Text));
}
