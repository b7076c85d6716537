#!/usr/bin/env bash
# The soak run: STEPS random script steps of tallyboard-host (from BUILD_DIR) on the largest
# course, its report after step BASELINE (1,000, or half the steps when there are fewer than
# 2,000) and at the end. It passes when the host exits with 0 or 3 (steps failed: random steps meet
# nodes out of view), no sanitizer reported anything and the resident size at the end is within
# 10 % of the one after BASELINE. The run's files stay in BUILD_DIR/soak-run.
set -uo pipefail
build="$(cd "${1:?build folder}" && pwd)"
steps="${2:-10000}"
baseline=$(( steps < 2000 ? steps / 2 : 1000 ))

run="$build/soak-run"
rm -rf "$run"
mkdir -p "$run/learners/Soaker"
# shellcheck source=/dev/null
. "$build/soak/environment.sh"
# Options that override the soak's, such as malloc_context_size=30 for a finding's full stacks.
[ -n "${SOAK_ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$SOAK_ASAN_OPTIONS"

"$build/bin/tallyboard-soak" script --steps "$steps" --baseline "$baseline" "$run" || exit 2

# Qt paints through thread pools of a thread for each CPU the process may use, and blocks one thread
# allocates and another frees pile up in AddressSanitizer's caches of each thread, resident too: the
# host gets the first two CPUs this shell may use.
two_cpus() {
    local list part parts cpu found=()
    list="$(taskset -pc $$ | sed 's/.*: //')" # such as 0-3,8,10-11
    IFS=, read -ra parts <<<"$list"
    for part in "${parts[@]}"; do
        for ((cpu = ${part%-*}; cpu <= ${part#*-} && ${#found[@]} < 2; cpu++)); do
            found+=("$cpu")
        done
    done
    local IFS=,
    echo "${found[*]}"
}
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$(two_cpus)")

echo "soak: $steps steps on the largest course${pin[*]:+, on CPUs ${pin[2]}} (log: $run/host.log)"
start=$(date +%s%N)
# The tool creates the missing progress file empty.
(cd "$run" && "${pin[@]}" "$build/bin/tallyboard-host" --course course.json \
    --progress "$run/learners/Soaker/progress.dat" --script soak.script --report end.json >host.log 2>&1)
status=$?
seconds=$(( ($(date +%s%N) - start) / 1000000 ))
seconds="$(( seconds / 1000 )).$(printf '%03d' $(( seconds % 1000 )))"

failed=0
if [ "$status" != 0 ] && [ "$status" != 3 ]; then
    echo "soak: FAILED: tallyboard-host exited with $status" >&2
    failed=1
fi
# The sanitizers also exit non-zero; their report is looked for in case one did not.
if grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:|WARNING: [A-Za-z]+Sanitizer' "$run/host.log"; then
    echo "soak: FAILED: a sanitizer report in $run/host.log:" >&2
    grep -m3 -E 'ERROR: [A-Za-z]+Sanitizer|runtime error:|WARNING: [A-Za-z]+Sanitizer' "$run/host.log" >&2
    failed=1
fi
if [ -f "$run/baseline.json" ] && [ -f "$run/end.json" ]; then
    "$build/bin/tallyboard-soak" verdict --steps "$steps" --baseline "$baseline" --seconds "$seconds" \
        "$run/baseline.json" "$run/end.json" || failed=1
else
    echo "soak: FAILED: the host did not write both reports" >&2
    failed=1
fi
[ $failed = 0 ] && echo "soak: passed"
exit $failed
