"""What the AT-SPI tests share: waiting for the application and finding its trees and their items."""
import re
import sys
import time

import pyatspi

TIMEOUT = 30


def wait_for(what, find):
    end = time.time() + TIMEOUT
    while time.time() < end:
        try:
            found = find()
        except Exception:  # the application may still be setting up its tree
            found = None
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"atspi: no {what} within {TIMEOUT} s")


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def tree_named(app, pattern):
    return pyatspi.findDescendant(
        app, lambda node: node.getRole() == pyatspi.ROLE_TREE and re.fullmatch(pattern, node.name or ""))


def states(node):
    held = node.getState()
    return {name for name, state in (("selected", pyatspi.STATE_SELECTED), ("expanded", pyatspi.STATE_EXPANDED),
                                     ("collapsed", pyatspi.STATE_COLLAPSED), ("showing", pyatspi.STATE_SHOWING))
            if held.contains(state)}


# Qt gives a column header the role of a table's.
HEADER_ROLES = (pyatspi.ROLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_COLUMN_HEADER)


def headings(tree):
    return [child.name for child in tree if child.getRole() in HEADER_ROLES]


def items(tree):
    return [child for child in tree if child.getRole() not in HEADER_ROLES]
