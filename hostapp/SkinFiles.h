#pragma once

#include <QString>
#include <QStringList>

// The files the tool reads of a skin, by name, so that no output of the run is written over one of
// them, whatever links lead there, without walking the skin's folder.
namespace tallyboard::host {

// In <tools>/Tallyboard/: tallyboard.cfg and the toolbar file it names; in its Gui/: the two
// pictures of fixed names and the three the settings name, each with its double-size form. Names
// the settings file does not give (or that it cannot be read for) are left out.
QStringList skinFilesRead(const QString& toolsFolder);

} // namespace tallyboard::host
