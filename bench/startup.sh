#!/usr/bin/env bash
# Whole-process start-up: tallyboard-host from its start until it exits once the tool's window is
# painted (with a script of no steps), against the floor program that shows the same window with
# plain Qt (tallyboard-floor, given the scene of the host's report) and exits once it is painted,
# timed by hyperfine offscreen and under one Xvfb, on the sample and on the largest course. Prints
# each ratio as a goal line of `make bench`: at most 1.5 times the floor. The host's report is left
# out of the time: it is an output of the run (of every menu item, 700 KB on the largest course),
# not part of its start, and the floor writes none.
#   startup.sh BUILD_DIR
set -euo pipefail

Goal=1.5

# Times both for one course on the platform the environment names, and prints the goal's line:
#   startup.sh --measure COURSE PLATFORM HOST_ARGUMENT...   (with HOST, FLOOR, PICTURES and WORK set)
if [ "$1" = --measure ]; then
    course=$2 platform=$3
    shift 3
    $HOST "$@" --report "$WORK/report.json" >/dev/null 2>&1
    "$FLOOR" --scene-of "$WORK/report.json" "$WORK/scene.json"
    host="$HOST $* --script $WORK/no-steps.txt"
    floor="$FLOOR $WORK/scene.json $PICTURES"
    hyperfine -N --style none --warmup 3 --runs 30 --export-csv "$WORK/times.csv" "$host" "$floor" >/dev/null 2>&1
    awk -F, -v what="$course, $platform: within $Goal times the floor's" -v goal=$Goal \
        'NR == 2 { host = $4 * 1000 } NR == 3 { floor = $4 * 1000 }
         END { ratio = host / floor
               printf "  %-50s %8.2f x      %s   (median %.1f against %.1f ms)\n", what, ratio,
                      ratio <= goal ? "met" : "MISSED", host, floor }' \
        "$WORK/times.csv"
    exit 0
fi

build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/tallyboard-soak" script --steps 8 --baseline 7 "$work/largest" >/dev/null
mkdir -p "$work/learner/Ann"
: >"$work/no-steps.txt"
# HOST may name another build's host, to compare with.
export HOST=${HOST:-$build/bin/tallyboard-host} FLOOR=$build/bin/tallyboard-floor WORK=$work
export PICTURES=$build/sample/tools/Tallyboard/Gui

largest=(--course "$work/largest/course.json" --progress "$work/learner/Ann/progress.dat")
echo "Whole-process start-up against the floor (the median of 30 runs each):"
for platform in offscreen xcb; do
    if [ $platform = offscreen ]; then
        run=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen bash -c)
    else
        run=(xvfb-run -a -s "-screen 0 1280x1024x24" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb bash -c)
    fi
    self=$(realpath "$0")
    "${run[@]}" "$self --measure sample $platform && $self --measure largest $platform ${largest[*]}"
done
