#!/usr/bin/env bash
# Every command a page shows (the lines of its sh blocks, comments aside) is one the tests or CI
# run: a line of a file they run (page_commands.sh runs the guides' own), or `make TARGET VAR=...`
# with a target and variables of the Makefile. So no page shows a command that no longer works.
#   page_commands_quoted.sh SOURCE_DIR
set -uo pipefail
source=$(realpath "$1")
cd "$source" || exit 1
pages=(README.md docs/*.md)
run_files=(Makefile .ci/run scripts/*.sh tests/*.sh tests/atspi/*.sh packaging/*.sh fuzz/run.sh soak/run.sh
           bench/startup.sh)

unquoted=0
shown=0
for page in "${pages[@]}"; do
    # The lines between ```sh and ```, each with its line number.
    while IFS=$'\t' read -r number line; do
        command=$(sed -E 's/[[:space:]]+#[[:space:]].*$//; s/^[[:space:]]+//; s/[[:space:]]+$//' <<<"$line")
        [ -z "$command" ] && continue
        shown=$((shown + 1))
        if [[ $command =~ ^make\ ([a-z-]+)((\ [A-Z_]+=[^ ]+)*)$ ]]; then
            target=${BASH_REMATCH[1]}
            ok=true
            grep -qE "^$target:" Makefile || ok=false
            for assignment in ${BASH_REMATCH[2]}; do
                grep -qF "\$(${assignment%%=*})" Makefile || ok=false
            done
            $ok && continue
        elif grep -qF -- "$command" "${run_files[@]}"; then
            continue
        fi
        echo "$page:$number: no test or CI run has this command: $command"
        unquoted=$((unquoted + 1))
    done < <(awk '/^[[:space:]]*```/ { if (inside) { inside = 0 } else if ($0 ~ /```(sh|bash|shell)$/) { inside = 1 }; next }
                  inside { print NR "\t" $0 }' "$page")
done
echo "$shown commands on ${#pages[@]} pages, $unquoted not run by any test"

# And every link between the pages leads somewhere: to a file of the tree, and to a heading of it
# where it names one (as GitHub makes a heading's anchor).
anchor_of() { tr 'A-Z' 'a-z' <<<"$1" | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'; }
broken=0
for page in "${pages[@]}"; do
    while read -r link; do
        case $link in http://* | https://* | mailto:*) continue ;; esac
        file=${link%%#*}
        target=$page
        [ -n "$file" ] && target=$(dirname "$page")/$file
        if [ ! -e "$target" ]; then
            echo "$page: the link $link leads to no file"
            broken=$((broken + 1))
            continue
        fi
        [[ $link == *"#"* ]] || continue
        found=false
        while read -r heading; do
            [ "$(anchor_of "$heading")" = "${link#*#}" ] && { found=true; break; }
        done < <(sed -n 's/^#\{1,6\} //p' "$target")
        $found || { echo "$page: the link $link names no heading of $target"; broken=$((broken + 1)); }
    done < <(grep -oE '\]\([^)]+\)' "$page" | sed 's/^](//; s/)$//')
done
echo "$broken broken links"
[ "$unquoted" -eq 0 ] && [ "$shown" -gt 0 ] && [ "$broken" -eq 0 ]
