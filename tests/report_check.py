"""Checks a progress report's page, as the browser's DOM has it, against its CSV and its PDF's pages.

    report_check.py DOM.html REPORT.csv PAGES PAGE_TEXT_PREFIX LEARNERS
"""
import csv
import sys
from html.parser import HTMLParser

dom_file, csv_file, pages, page_prefix, learner_count = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
problems = []


class Page(HTMLParser):
    """Each tool row of each learner's part, and each cell of the class table."""

    def __init__(self):
        super().__init__()
        self.learner = None
        self.in_class = False
        self.class_row = None
        self.row = None
        self.tools = {}  # (learner, tool key) -> [seconds, datetime or "", state]
        self.cells = {}  # learner -> [(completed, tools, seconds)]

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "section" and "learner" in classes:
            self.learner, self.in_class = a["data-learner"], False
        elif tag == "section" and "class" in classes:
            self.in_class = True
        elif tag == "tr" and self.in_class and "data-learner" in a:
            self.class_row = a["data-learner"]
            self.cells[self.class_row] = []
        elif tag == "td" and self.class_row and "data-completed" in a:
            self.cells[self.class_row].append([int(a["data-completed"]), int(a["data-tools"]), None])
        elif tag == "data" and self.class_row and self.cells[self.class_row]:
            self.cells[self.class_row][-1][2] = float(a["value"])
        elif tag == "tr" and "tool" in classes and self.learner:
            self.row = [None, "", None]
            self.tools[(self.learner, a["data-key"])] = self.row
        elif tag == "data" and self.row is not None and self.row[0] is None:
            self.row[0] = float(a["value"])
        elif tag == "time" and self.row is not None:
            self.row[1] = a["datetime"]
        elif tag == "td" and self.row is not None and any(c.startswith("state-") for c in classes):
            self.row[2] = [c for c in classes if c.startswith("state-")][0][len("state-"):]

    def handle_endtag(self, tag):
        if tag == "tr":
            self.row, self.class_row = None, None
        if tag == "section":
            self.in_class = False


page = Page()
page.feed(open(dom_file, encoding="utf-8").read())

with open(csv_file, encoding="utf-8-sig", newline="") as f:
    rows = list(csv.DictReader(f))
learners = []
for row in rows:
    if row["learner"] not in learners:
        learners.append(row["learner"])
    shown = page.tools.get((row["learner"], row["tool key"]))
    state = "completed" if row["completed"] == "1" else "entered" if row["entered"] == "1" else "not-entered"
    wanted = [float(row["seconds"]), row["last date"], state]
    if shown != wanted:
        problems.append(f"{row['learner']} {row['tool key']}: the page shows {shown}, the CSV holds {wanted}")
if len(page.tools) != len(rows):
    problems.append(f"the page shows {len(page.tools)} tools, the CSV holds {len(rows)}")

# The class table: each learner's cells, unit by unit and in all, are the CSV's sums.
for learner, cells in page.cells.items():
    units = []
    for row in rows:
        if row["learner"] == learner and row["unit key"] not in units:
            units.append(row["unit key"])
    for unit, cell in zip(units + ["all"], cells):
        mine = [r for r in rows if r["learner"] == learner and (unit == "all" or r["unit key"] == unit)]
        summed = [sum(r["completed"] == "1" for r in mine), len(mine), sum(float(r["seconds"]) for r in mine)]
        if [cell[0], cell[1]] != summed[:2] or abs(cell[2] - summed[2]) > 1e-6:
            problems.append(f"class table, {learner}, {unit}: {cell}, the CSV sums to {summed}")
if learner_count > 1 and len(page.cells) != learner_count:
    problems.append(f"the class table has {len(page.cells)} learners, not {learner_count}")

# The PDF: no page holds two learners, and each learner's part starts a page.
starts = []
for number in range(1, pages + 1):
    text = open(f"{page_prefix}{number}.txt", encoding="utf-8").read()
    headed = [name for name in learners if f"Learner: {name}" in text]
    if len(headed) > 1:
        problems.append(f"page {number} holds {headed}")
    starts += headed
if sorted(starts) != sorted(learners):
    problems.append(f"the PDF's learners {starts}, not {learners}")

if problems:
    print("\n".join(problems[:20]))
    sys.exit(1)
print(f"{len(rows)} tools of {len(learners)} learners agree in the page, the CSV and the {pages} pages of the PDF")
