"""Follows the keyboard's focus through the tool's trees as a screen reader does, over the AT-SPI bus.

Run by atspi_reading.sh with the reference host showing the sample learner with --keyboard. The
keys are the X server's, sent through the accessibility registry; every node the focus mark reaches
must be told as focused, by its name.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_tree import application, items, states, tree_named, wait_for

focused = []
# Qt gives a tree's items the role of a table's cells.
NODE_ROLES = (pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_TABLE_CELL)


def on_focus(event):
    if event.detail1 == 1:
        focused.append((event.source.getRole(), event.source.name))


def pump(seconds):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def press(keysym, what):
    """The key, then the name told as focused after it (waited for)."""
    focused.clear()
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    end = time.time() + 10
    while time.time() < end and not focused:
        pump(0.1)
    pump(0.3)  # what else the key caused
    if not focused:
        sys.exit(f"atspi: nothing told as focused after {what}")
    return focused[-1]


app = wait_for("tallyboard-host on the bus", lambda: application("tallyboard-host"))
units = wait_for("unit tree", lambda: tree_named(app, "Units"))
wait_for("lesson tree", lambda: tree_named(app, "Lessons of .+"))
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
pump(0.5)

XK = {"Home": 0xFF50, "Down": 0xFF54, "Return": 0xFF0D, "Tab": 0xFF09, "End": 0xFF57}
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


# The pointer out of the way: a move over a tree gives that tree the focus, as it always has.
pyatspi.Registry.generateMouseEvent(1270, 1010, pyatspi.MOUSE_ABS)
pump(0.5)
for _ in range(3):
    if units.getState().contains(pyatspi.STATE_FOCUSED):
        break
    press(XK["Tab"], "Tab to the unit tree")
expect(units.getState().contains(pyatspi.STATE_FOCUSED), "Tab reaches the unit tree")

role, name = press(XK["Home"], "Home")
expect(role in NODE_ROLES and name == "1 Hello!", f"Home: {name}")
role, name = press(XK["Down"], "Down")
expect(name == "2 Family and Friends", f"Down: {name}")
print(f"unit tree: focus on {name}")

# Enter chooses the marked unit, as a learner's click does.
pyatspi.Registry.generateKeyboardEvent(XK["Return"], None, pyatspi.KEY_SYM)
lessons = wait_for("lesson tree of the second unit", lambda: tree_named(app, "Lessons of Family and Friends"))
chosen = wait_for("the second unit selected",
                  lambda: [child.name for child in items(units) if "selected" in states(child)]
                  == ["2 Family and Friends"])
expect(chosen, "Enter chose the second unit")

role, name = press(XK["Tab"], "Tab")
first_lesson = items(lessons)[0].name
expect(role in NODE_ROLES and name == first_lesson, f"Tab: {name}, not {first_lesson}")
print(f"lesson tree: focus on {name}")
role, name = press(XK["Down"], "Down in the lesson tree")
expect(role in NODE_ROLES and name == items(lessons)[1].name, f"Down in the lesson tree: {name}")
print(f"lesson tree: focus on {name}")

if failures:
    sys.exit("atspi: " + "; ".join(failures))
print("atspi: the focus followed the keys")
