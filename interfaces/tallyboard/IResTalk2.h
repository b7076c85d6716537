#pragma once

#include <QtCore/QString>

class QWidget;

// What a host needs of a tool and IResTalk cannot give, on the same object: reached with
// qobject_cast<IResTalk2*> from the object CreateObject made, so that a host that knows only
// IResTalk sees no change. Its identifier stays "Interfaces.IResTalk2/1.0" until the first
// release; from then on a change is a new interface.
class IResTalk2 {
public:
    virtual ~IResTalk2() = default;

    // The tool's window, for a host that lays it out itself (in a tab, a dock, a splitter): the
    // host may put it in its own layout or give it a parent (under InitType 4, after Init), show,
    // hide and move it; it never deletes it (releasing the tool does) and does not restyle it.
    // Null once the window is gone (deleted with a parent of the host's).
    virtual QWidget* window() const = 0;
    // After the start: the progress file given last (the path message) read again onto the
    // items of the menu data the tool holds, and the window showing what a fresh start on those
    // items would show, keeping the chosen unit, the open lessons and each tree's scroll position
    // where they still exist. Failures are reported through ReportError as the start's are. An
    // item whose record is no longer in the file keeps what an earlier reading wrote onto it.
    // Before the start it does nothing: the start reads the file. A new learner is a path message
    // and then Reload().
    virtual void Reload() = 0;
    // The tool's version, such as "0.1.0", for the host's log.
    virtual QString version() const = 0;
    // While on (off at first), the window reloads itself, as Reload() does, whenever the progress
    // file changes on disk, written in place or replaced by a rename: once for a burst of writes,
    // 150 ms after the last, never a file caught in the middle of a write (it is read again
    // shortly after, and taken as it is when it stays so). A file that goes away leaves the board
    // as it was, reported once; it is read when it comes back. A new path message is followed
    // from then on. The tool never writes the file and holds it open only while it reads it.
    virtual void setFollowProgressFile(bool follow) = 0;
    // While on (off at first), a learner can use the window without a pointer: Tab and Shift+Tab
    // move the focus among the unit tree, the lesson tree and the exit button; in a tree the
    // arrows, Home, End, Page Up and Page Down move a focus mark, drawn in the skin's highlight
    // colours and told to assistive technology; Right opens a lesson and Left closes it; Enter
    // and Space are a click on the marked node, or the press of the exit button. Ctrl+Tab and
    // every other key stay the host's, or are swallowed by the trees as while it is off. When it
    // is turned on and no widget of the host's has the keyboard focus, the unit tree takes it.
    virtual void setKeyboardNavigation(bool on) = 0;
};

#define IResTalk2_iid "Interfaces.IResTalk2/1.0"
Q_DECLARE_INTERFACE(IResTalk2, IResTalk2_iid)
