#!/usr/bin/env bash
# The reference host following the learner's file (--follow) on the largest course while another
# process writes it 1,000 times (following_writer.py), by a new file renamed over it and in place,
# adding and changing records. Once the writes stop, the board is what a fresh start on the last
# file shows, no reload is pending, nothing was reported for the files caught in the middle of a
# write, and the host's resident size and heap in use are within 10 % of what they were a fifth
# into the writes, as the soak run holds it (under AddressSanitizer, whose quarantine keeps freed
# blocks resident, the heap alone). It runs on the platform QT_QPA_PLATFORM names (offscreen when unset).
#   following_writes.sh HOST PROGRESS_TOOL SOAK
set -euo pipefail
host=$1 progress_tool=$2 soak=$3
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$soak" script --steps 8 --baseline 7 "$work/largest" >/dev/null
learner=$work/learners/Ann
mkdir -p "$learner"

# Twenty versions of the learner's file, each changing the times of the records before it and every
# other one adding a record, with the position in one of three units. The writes go through them in
# order, so records are added and changed, never taken away: an item whose record goes keeps what an
# earlier reading wrote onto it, which a fresh start would not show.
for version in $(seq 0 19); do
    items=
    for tool in $(seq 1 $((version / 2 + 1))); do
        lesson=$(((tool - 1) / 4 + 1)) within=$(((tool - 1) % 4 + 1))
        items="$items${items:+, }{\"key\": \"1.1.$lesson.$within\", \"totalSeconds\": $((version * 60 + tool * 7))}"
    done
    printf '{"position": "1.%d.1.1", "items": [%s]}\n' $((version % 3 + 1)) "$items" >"$work/v$version.json"
    "$progress_tool" make "$work/v$version.json" "$work/v$version.dat"
done
cp "$work/v0.dat" "$learner/progress.dat"

# The host follows the file (--follow) and reports when its window is up, a fifth into the writes and
# once they are done and the follower's quiet moment has passed (with room for a loaded machine);
# the writer, a process of its own, starts once the host's window is up.
cat >"$work/follow.script" <<SCRIPT
report $work/started.json
wait for $work/baseline.mark
report $work/baseline.json
wait for $work/done.mark
wait 2000
report $work/followed.json
SCRIPT
course=(--course "$work/largest/course.json" --progress "$learner/progress.dat")
"$host" "${course[@]}" --follow --script "$work/follow.script" >"$work/host.log" 2>&1 &
host_pid=$!
for _ in $(seq 600); do [ -f "$work/started.json" ] && break; sleep 0.1; done
python3 "$here/following_writer.py" "$learner/progress.dat" 1000 "$work/baseline.mark" "$work/done.mark" \
    "$work"/v{0..19}.dat
wait $host_pid || { cat "$work/host.log"; exit 1; }
# A reload keeps the unit chosen at the start and its open lesson (the first file's current unit
# and lesson, 1.1 and 1.1.1): a fresh start on the last file, whose current unit is another, is
# given them by clicks.
printf 'click unit 1.1\nclick lesson 1.1.1\nleave\nwait 600\nreport %s\n' "$work/fresh.json" >"$work/fresh.script"
"$host" "${course[@]}" --script "$work/fresh.script" >/dev/null

python3 - "$work/followed.json" "$work/fresh.json" "$work/baseline.json" <<'PYTHON'
import json, os, sys
followed, fresh, baseline = (json.load(open(path)) for path in sys.argv[1:4])
problems = []
following = followed["window"]["following"]
if following is None or following["pending"]:
    problems.append("a reload is left pending: %s" % following)
start, end = baseline["residentKiB"], followed["residentKiB"]
growth = 100.0 * (end - start) / start
heap_growth = 100.0 * (followed["heapKiB"] - baseline["heapKiB"]) / baseline["heapKiB"]
# AddressSanitizer keeps freed blocks resident in its quarantine: there the heap in use tells.
if growth > 10 and not os.environ.get("ASAN_OPTIONS"):
    problems.append("the resident size grew %.1f %% (%d KiB to %d KiB)" % (growth, start, end))
if heap_growth > 10:
    problems.append("the heap in use grew %.1f %%" % heap_growth)
print("following: %d reloads, %d looks again at files not whole; resident %d KiB a fifth in, %d KiB at the end "
      "(%+.1f %%); heap in use %d KiB, then %d KiB" % (following["reloads"], following["retries"], start, end, growth,
                                                     baseline["heapKiB"], followed["heapKiB"]))
if followed["script"]:
    problems.append("failed steps: %s" % followed["script"])
reported = [call for call in followed["calls"] if call.get("call") == "ReportError"]
if reported:
    problems.append("reported: %s" % reported)
for tree in ("unitTree", "lessonTree"):
    if followed["window"][tree] != fresh["window"][tree]:
        problems.append("the %s differs from a fresh start's" % tree)
        seen, wanted = (json.dumps(report["window"][tree], indent=1).splitlines() for report in (followed, fresh))
        for at, (one, other) in enumerate(zip(seen, wanted)):
            if one != other:
                problems.append("  line %d: followed %s, fresh %s" % (at, one.strip(), other.strip()))
                break
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("the board followed 1000 writes to what a fresh start shows")
PYTHON
