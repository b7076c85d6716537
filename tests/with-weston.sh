#!/bin/sh
# Runs a command on Qt's wayland platform, against a Weston of its own on the headless back end,
# which it starts in a runtime folder of its own and stops when the command ends.
#   with-weston.sh COMMAND [ARGUMENT...]
set -u
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=tallyboard-test
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket --width=1280 --height=1024 \
    --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
tries=0
while [ ! -S "$runtime/$socket" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 $weston 2>/dev/null; then
        echo "with-weston: Weston did not start:" >&2
        cat "$runtime/weston.log" >&2
        kill $weston 2>/dev/null
        rm -rf "$runtime"
        exit 1
    fi
    sleep 0.1
done
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
status=$?
kill $weston 2>/dev/null
wait $weston 2>/dev/null
rm -rf "$runtime"
exit $status
