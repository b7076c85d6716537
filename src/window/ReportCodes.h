#pragma once

#include <QtGlobal>

// The codes the tool sends with its reports to the host's manager (ReportError). Hosts may match
// them, so they stay as they are.
namespace tallyboard::ReportCode {

// Setting up the window, reading the progress data, the skin's settings and its file.
inline constexpr qint32 SetUp = 0;
// A step of the window's start-up; the start-up goes on with the next.
inline constexpr qint32 StartupStep = 1;
// Loading the window and attaching it to the host's.
inline constexpr qint32 AttachWindow = 3;
// Opening or reading a file of the skin.
inline constexpr qint32 SkinFile = 7;
// Everything of Init after the window is attached.
inline constexpr qint32 InitAfterAttach = 12;

} // namespace tallyboard::ReportCode
