# Sourced by the shell checks: check DESCRIPTION COMMAND... runs one check and prints its result
# line, with the end of its output when it fails; checks_summary prints the closing count and
# fails when any check did. Needs $scratch, a folder for the output.
passed=0
failed=0

check() {
    local description=$1
    shift
    if "$@" >"$scratch/last.log" 2>&1; then
        passed=$((passed + 1))
        echo "ok - $description"
    else
        failed=$((failed + 1))
        echo "not ok - $description"
        sed 's/^/    /' "$scratch/last.log" | tail -n 40
    fi
}

checks_summary() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
