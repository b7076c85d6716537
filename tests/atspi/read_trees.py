"""Reads the tool's trees as a screen reader does, through the AT-SPI bus, and checks what it gets.

Run by atspi_reading.sh with the reference host showing the sample learner; prints the reading.
"""
import re
import sys

import pyatspi

from atspi_tree import HEADER_ROLES, application, headings, items, states, tree_named, wait_for


def reading(node, depth=0):
    lines = []
    for child in node:
        if child.getRole() in HEADER_ROLES:
            lines.append("  " * depth + f"[column header] {child.name}")
            continue
        lines.append("  " * depth + f"{child.name} ({child.description}) [{', '.join(sorted(states(child)))}]")
        lines += reading(child, depth + 1)
    return lines


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


app = wait_for("tallyboard-host on the bus", lambda: application("tallyboard-host"))
units = wait_for("unit tree", lambda: tree_named(app, "Units"))
lessons = wait_for("lesson tree of the chosen unit", lambda: tree_named(app, "Lessons of .+"))
print(f"[tree] {units.name}")
print("\n".join(reading(units)))
print(f"[tree] {lessons.name}")
print("\n".join(reading(lessons)))

unit_names = [child.name for child in items(units)]
expect(unit_names == ["1 Hello!", "2 Family and Friends", "3 Around Town", "4 Food and Drink",
                      "5 Daily Routine", "6 Shopping"], f"units: {unit_names}")
selected = [child.name for child in items(units) if "selected" in states(child)]
expect(selected == ["3 Around Town"], f"selected units: {selected}")
expect(items(units)[2].description.startswith("chosen"), f"chosen unit's description: {items(units)[2].description}")
expect(lessons.name == "Lessons of Around Town", f"lesson tree: {lessons.name}")
expect(headings(lessons) == ["Studied", "Study time", "Total"], f"lesson tree headings: {headings(lessons)}")
expect(headings(units) == [], f"unit tree headings: {headings(units)}")
closed, opened = items(lessons)[0], items(lessons)[1]
expect("collapsed" in states(closed) and closed.childCount == 3, "a closed lesson with its three tools")
expect("expanded" in states(opened), "the current lesson open")
expect(re.fullmatch(r"Vocabulary: Directions, studied .+, study time 00 Hr 02 Min", opened[0].name),
       f"a studied tool: {opened[0].name}")
expect(opened[0].description == "entered, completed", f"its description: {opened[0].description}")
expect(all("\t" not in child.name for child in opened), "no tab in a name")

# A screen reader's press on the first unit chooses it, as a learner's click does.
action = items(units)[0].queryAction()
expect(action.getName(0) in ("Press", "press", "click"), f"first action: {action.getName(0)}")
action.doAction(0)
wait_for("lesson tree of the first unit", lambda: tree_named(app, "Lessons of Hello!"))
chosen = wait_for("the first unit selected",
                  lambda: [child.name for child in items(units) if "selected" in states(child)] == ["1 Hello!"])
expect(chosen, "the first unit alone selected after its press")

if failures:
    sys.exit("atspi: " + "; ".join(failures))
print("atspi: the trees read as expected")
