#!/usr/bin/env bash
# Whole-process start-up: tallyboard-host from its start to the written report, against a bare Qt
# program that shows a tree of as many nodes, timed by hyperfine offscreen and under one Xvfb, on
# the sample and on the largest course. Prints each ratio; the goal is at most 1.5. Then the memory
# of the host with the tool on the largest course and its largest unit chosen, against the bare
# program with as many nodes: the peak resident size of each (GNU time); the goal is at most 8 MB
# more.
#   startup.sh BUILD_DIR
set -euo pipefail

# Times both for one course on the platform the environment names, and prints the ratio:
#   startup.sh --measure COURSE PLATFORM HOST_ARGUMENT...   (with HOST, BARE and WORK set)
if [ "$1" = --measure ]; then
    course=$2 platform=$3
    shift 3
    host="$HOST $* --report $WORK/report.json"
    $host >/dev/null 2>&1
    # The nodes the tool showed: both trees' rows.
    nodes=$(grep -c '"key":' "$WORK/report.json")
    hyperfine --style none --warmup 3 --runs 20 --export-csv "$WORK/times.csv" "$host" "$BARE $nodes" >/dev/null
    awk -F, -v course="$course" -v platform="$platform" -v nodes="$nodes" \
        'NR == 2 { host = $2 * 1000 } NR == 3 { bare = $2 * 1000 }
         END { printf "%-8s %-10s %6d %10.1f %10.1f %6.2f\n", course, platform, nodes, host, bare, host / bare }' \
        "$WORK/times.csv"
    exit 0
fi

build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/tallyboard-soak" script --steps 8 --baseline 7 "$work/largest" >/dev/null
mkdir -p "$work/learner/Ann"
# HOST may name another build's host, to compare with.
export HOST=${HOST:-$build/bin/tallyboard-host} BARE=$build/bin/tallyboard-bare-tree WORK=$work


largest=(--course "$work/largest/course.json" --progress "$work/learner/Ann/progress.dat")
echo "course   platform    nodes  host (ms)  bare (ms)  ratio"
for platform in offscreen xcb; do
    if [ $platform = offscreen ]; then
        run=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen bash -c)
    else
        run=(xvfb-run -a -s "-screen 0 1280x1024x24" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb bash -c)
    fi
    self=$(realpath "$0")
    "${run[@]}" "$self --measure sample $platform && $self --measure largest $platform ${largest[*]}"
done

echo
echo "memory, offscreen: the largest course with unit 1.1 chosen"
printf 'click unit 1.1\n' >"$work/choose.txt"
offscreen=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen)
"${offscreen[@]}" $HOST "${largest[@]}" --script "$work/choose.txt" --report "$work/chosen.json" >/dev/null 2>&1
host_kib=$(grep -o '"residentKiB": [0-9]*' "$work/chosen.json" | grep -o '[0-9]*$')
nodes=$(grep -c '"key":' "$work/chosen.json")
bare_kib=$("${offscreen[@]}" $BARE "$nodes" --resident 2>/dev/null)
awk -v host="$host_kib" -v bare="$bare_kib" -v nodes="$nodes" \
    'BEGIN { printf "nodes %d: host %.1f MB, bare %.1f MB, %.1f MB more (goal: at most 8)\n",
             nodes, host / 1024, bare / 1024, (host - bare) / 1024 }'
