#pragma once

// Qt's own notes on standard error that say nothing a person running a program can act on: the
// offscreen platform's "does not support setParent!", the runtime folder Qt made up for a session
// without one. Every other message passes as before.
namespace tallyboard {

// Installs the filter; before the application object, so that its start-up notes pass it too.
void leaveOutEmptyQtNotes();

// While set, every note but a critical one is left out: a program that tries a display it may not
// reach (while the application object is made) says so itself.
void quietPlatformNotes(bool quiet);

} // namespace tallyboard
