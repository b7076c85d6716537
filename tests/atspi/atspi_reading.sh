#!/usr/bin/env bash
# The tool's trees through the AT-SPI bus, as a screen reader has them: the reference host shows
# the sample learner on an Xvfb of its own, under a D-Bus session of its own that starts the
# accessibility bus, and a script of this folder reads and checks (read_trees.py by default).
#   atspi_reading.sh HOST_EXECUTABLE [CHECK.py [HOST_OPTION...]]
set -euo pipefail
host=$1
here=$(dirname "$(realpath "$0")")
check=$here/${2:-read_trees.py}
shift $(( $# < 2 ? $# : 2 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 60000\n' >"$work/wait.txt"
cd "$work"
# The system's Python, which has the AT-SPI bindings.
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb "$1" --script "$2" "${@:4}" >host.log 2>&1 &
    host=$!
    status=0
    /usr/bin/python3 "$3" || status=$?
    kill "$host" 2>/dev/null || true
    wait "$host" 2>/dev/null || true
    [ $status -eq 0 ] || cat host.log
    exit $status' atspi "$host" "$work/wait.txt" "$check" "$@" 2> >(grep -v "^dbus-daemon\|SpiRegistry" >&2)
