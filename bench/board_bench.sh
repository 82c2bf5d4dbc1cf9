#!/usr/bin/env bash
# The handicap board of 1000 golfers in headless Chromium: the elements the browser builds, and
# the time to print the page to PDF beside the same page without its charts (median of 5 runs,
# the two alternated). Prints table rows; a row says "skipped" where Chromium is missing.
#   board_bench.sh BUILD
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
. "$here/../tests/export/board_kit.sh"

if [ -z "$chromium" ] || ! browser --dump-dom about:blank > /dev/null 2>&1; then
  echo "| Board of 1000 golfers in Chromium | skipped: no Chromium that starts | |"
  exit 0
fi

board_club 1000
"$build/golf-export" --html club1000.dat > board.html
# A chart is one <svg> on its row's line, its scale the data-ax of its cell.
sed -e 's|<svg class="chart".*</svg>||' -e 's| data-ax="[^"]*"||' board.html > chartless.html

read -r elements per_golfer < <(dom_elements board.html 1000)
echo "| Board of 1000 golfers: elements in the browser (a golfer) | $elements ($per_golfer) | at most 15 a golfer |"

# Wall time of one print to PDF, in milliseconds.
print_time() {
  local started=$(date +%s%N)
  browser --no-pdf-header-footer --print-to-pdf="$work/$1.pdf" "file://$work/$1" > /dev/null 2>&1
  echo $((($(date +%s%N) - started) / 1000000))
}
charts=() plain=()
for run in 1 2 3 4 5; do
  charts+=("$(print_time board.html)")
  plain+=("$(print_time chartless.html)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
with=$(median "${charts[@]}")
without=$(median "${plain[@]}")
echo "| Chromium prints the board of 1000 golfers (median of 5, alternated) | $with ms | |"
echo "| Chromium prints the same page without charts (median of 5, alternated) | $without ms | |"
awk -v a="$with" -v b="$without" \
  'BEGIN { printf "| Board print against the chartless page | %.2f x | at most 1.5 x |\n", a / b }'
