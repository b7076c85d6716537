#!/usr/bin/env bash
# Runs each fuzz target of BUILD_DIR for SECONDS seconds on a scratch copy of its committed corpus
# (so the corpus in the tree does not grow) and prints one line per target. Exit status 1 when a
# target found a fault; its log and the input that shows it stay in the scratch folder.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?build folder}"
seconds="${2:-60}"
shift 2 || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(skin skin_setup conversions keys progress description course script pictures)

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tallyboard-fuzz.XXXXXX")"
export QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= LC_ALL=C.UTF-8
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The readers with a size limit take inputs up to it (the course file 16 MiB, the script 4 MiB, the
# skin 1 MiB, the progress description 64 KiB); libFuzzer grows its inputs towards the largest it
# may make.
declare -A maxLength=([course]=16777216 [script]=4194304 [skin]=1048576 [skin_setup]=1048576 [description]=65536)

# All targets at once, each on one core.
for target in "${targets[@]}"; do
    mkdir -p "$scratch/$target/corpus"
    cp "$here/corpus/$target/"* "$scratch/$target/corpus/"
    options=()
    [ -f "$here/$target.dict" ] && options=("-dict=$here/$target.dict")
    [ -n "${maxLength[$target]:-}" ] && options+=("-max_len=${maxLength[$target]}")
    (cd "$scratch/$target" &&
        "$build/bin/fuzz_$target" -max_total_time="$seconds" -artifact_prefix="$scratch/$target/" \
            "${options[@]}" corpus >log 2>&1
     echo $? >rc) &
done
wait

failed=0
for target in "${targets[@]}"; do
    log="$scratch/$target/log"
    runs="$(grep -o '^Done [0-9]* runs' "$log" | grep -o '[0-9]*' || true)"
    if [ "$(cat "$scratch/$target/rc")" = 0 ] && [ -n "$runs" ]; then
        printf '%-12s %10s runs  ok\n' "$target" "$runs"
    else
        runs="$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')"
        printf '%-12s %10s runs  FAILED: %s (log %s)\n' "$target" "${runs:-0}" \
            "$(grep -m1 -oE 'ERROR: [A-Za-z]+: [^ ]+( [^ ]+)?|runtime error: .*|deadly signal|out-of-memory' "$log" || echo "see log")" "$log"
        failed=1
    fi
done
[ $failed = 0 ] && rm -rf "$scratch"
exit $failed
