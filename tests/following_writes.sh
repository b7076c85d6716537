#!/usr/bin/env bash
# The reference host following the learner's file (--follow) while its script writes it 1,000
# times, by a new file renamed over it and in place, adding and changing records, on the largest
# course. Once the writes stop, the board is what a fresh start on the last file shows, and nothing
# was reported.
#   following_writes.sh HOST PROGRESS_TOOL SOAK
set -euo pipefail
host=$1 progress_tool=$2 soak=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$soak" script --steps 8 --baseline 7 "$work/largest" >/dev/null
learner=$work/learners/Ann
mkdir -p "$learner"

# Ten versions of the learner's file, each adding a record and changing the others' times, with
# the position in one of three units.
for version in $(seq 0 9); do
    items=
    for tool in $(seq 1 $((version + 1))); do
        lesson=$(((tool - 1) / 4 + 1)) within=$(((tool - 1) % 4 + 1))
        items="$items${items:+, }{\"key\": \"1.1.$lesson.$within\", \"totalSeconds\": $((version * 60 + tool * 7))}"
    done
    printf '{"position": "1.%d.1.1", "items": [%s]}\n' $((version % 3 + 1)) "$items" >"$work/v$version.json"
    "$progress_tool" make "$work/v$version.json" "$work/v$version.dat"
done
cp "$work/v0.dat" "$learner/progress.dat"

for step in $(seq 1 1000); do
    if ((step % 2)); then
        echo "replace progress $work/v$(((step + 4) % 10)).dat"
    else
        echo "rewrite progress $work/v$(((step + 4) % 10)).dat"
    fi
done >"$work/writes.script"
# The follower's quiet moment, with room for a loaded machine.
printf 'wait 2000\nreport %s\n' "$work/followed.json" >>"$work/writes.script"

course=(--course "$work/largest/course.json" --progress "$learner/progress.dat")
"$host" "${course[@]}" --follow --script "$work/writes.script" >/dev/null
# A reload keeps the unit chosen at the start and its open lesson (the first file's current unit
# and lesson, 1.1 and 1.1.1): a fresh start on the last file, whose current unit is another, is
# given them by clicks.
printf 'click unit 1.1\nclick lesson 1.1.1\nleave\nwait 600\nreport %s\n' "$work/fresh.json" >"$work/fresh.script"
"$host" "${course[@]}" --script "$work/fresh.script" >/dev/null

python3 - "$work/followed.json" "$work/fresh.json" <<'PYTHON'
import json, sys
followed, fresh = (json.load(open(path)) for path in sys.argv[1:3])
problems = []
if followed["script"]:
    problems.append("failed steps: %s" % followed["script"])
reported = [call for call in followed["calls"] if call.get("call") == "ReportError"]
if reported:
    problems.append("reported: %s" % reported)
for tree in ("unitTree", "lessonTree"):
    if followed["window"][tree] != fresh["window"][tree]:
        problems.append("the %s differs from a fresh start's" % tree)
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("the board followed 1000 writes to what a fresh start shows")
PYTHON
