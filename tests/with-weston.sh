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
run() {
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@" >"$runtime/output" 2>&1
    status=$?
    cat "$runtime/output"
}
run "$@"
# Qt 6.4's Wayland client can free a buffer twice when its event thread releases it while a window
# is destroyed (an abort in wl_proxy_unref; fixed in later Qt by codereview.qt-project.org/445585).
# That is no fault of the command: it runs once more, and a second abort stands.
if [ $status -ne 0 ] && grep -q "wl_proxy_unref: Assertion" "$runtime/output"; then
    echo "with-weston: Qt's Wayland client aborted in its own buffer release; running again" >&2
    run "$@"
fi
kill $weston 2>/dev/null
wait $weston 2>/dev/null
rm -rf "$runtime"
exit $status
