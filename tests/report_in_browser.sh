#!/usr/bin/env bash
# The progress report as people see it: the page in a real browser (Debian's chromium, headless),
# its picture taken and its DOM read back, every tool's figures checked against the CSV's and the
# class table's against the CSV's sums; the PDF turned into pictures (pdftoppm) and each page
# checked for one learner. On the sample learner alone, and on a class of three.
#   report_in_browser.sh PROGRESS_TOOL COURSE SAMPLE_LEARNER [PICTURES_FOLDER]
set -euo pipefail
tool=$1 course=$2 sample=$3 pictures=${4:-}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
browser() { chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" "$@" 2>/dev/null; }

mkdir -p "$work/class/Learner7" "$work/class/Ana" "$work/class/Bo"
cp "$sample" "$work/class/Learner7/progress.dat"
cat >"$work/ana.json" <<'JSON'
{"position": "1.2.1.1", "items": [
  {"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 600},
  {"key": "1.1.1.2", "lastDate": "2026-11-03T18:30:00", "totalSeconds": 59.5},
  {"key": "1.2.1.1", "lastDate": "2026-12-24T09:15:00", "totalSeconds": 3725}
]}
JSON
printf '{"items": [{"key": "1.6.1.1", "lastDate": "2027-01-01T10:00:00", "totalSeconds": 61}]}\n' >"$work/bo.json"
"$tool" make "$work/ana.json" "$work/class/Ana/progress.dat"
"$tool" make "$work/bo.json" "$work/class/Bo/progress.dat"

for case in one class; do
    if [ $case = one ]; then learners=("$work/class/Learner7/progress.dat"); else learners=("$work"/class/*/progress.dat); fi
    "$tool" report --course "$course" "${learners[@]}" --html "$work/$case.html" --csv "$work/$case.csv" \
        --pdf "$work/$case.pdf"
    browser --screenshot="$work/$case.png" --window-size=1000,1500 "file://$work/$case.html"
    [ -s "$work/$case.png" ] || { echo "no picture of the $case page"; exit 1; }
    browser --dump-dom "file://$work/$case.html" >"$work/$case.dom.html"
    pdftoppm -png -r 40 "$work/$case.pdf" "$work/$case-page"
    pages=$(pdfinfo "$work/$case.pdf" | sed -n 's/^Pages: *//p')
    for page in $(seq 1 "$pages"); do
        pdftotext -layout -f "$page" -l "$page" "$work/$case.pdf" "$work/$case-text-$page.txt"
    done
    python3 "$here/report_check.py" "$work/$case.dom.html" "$work/$case.csv" "$pages" "$work/$case-text-" \
        "${#learners[@]}"
    [ "$(ls "$work/$case"-page-*.png | wc -l)" = "$pages" ] || { echo "pdftoppm did not draw every page"; exit 1; }
    if [ -n "$pictures" ]; then
        cp "$work/$case.png" "$pictures/report-$case.png"
        cp "$(ls "$work/$case"-page-*.png | head -1)" "$pictures/report-$case-pdf.png"
    fi
done
echo "the report reads the same in the browser, the CSV and the PDF"
