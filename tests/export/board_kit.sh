# What the board's browser test and its benchmark share, sourced by both: Chromium headless, the
# clubs they make and the elements the browser builds. The caller sets $build (the build folder)
# and $work (a scratch folder, the current one).

# Chromium as $GOLF_CHROMIUM, else chromium or chromium-browser on PATH; empty when there is none.
chromium=${GOLF_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}

# A fresh profile each run; the sandbox refuses to run as root, so only then is it turned off.
browser() {
  local flags=(--headless --disable-gpu --disable-quic --no-first-run
               --disable-background-networking --disable-component-update --disable-sync
               --user-data-dir="$(mktemp -d "$work/profile.XXXXXX")")
  [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
  timeout 120 "$chromium" "${flags[@]}" "$@"
}

# clubN.dat: N golfers with texts that need escaping and, for 1000, twenty rounds each, else 1 to
# 20.
board_club() {
  awk -v golfers="$1" 'BEGIN {
    srand(7)
    for (g = 1; g <= golfers; g++) {
      scores = ""
      rounds = golfers == 1000 ? 20 : 1 + g % 20
      for (r = 1; r <= rounds; r++) scores = scores sprintf(" %d/%d", 70 + int(rand() * 40), 67 + int(rand() * 8))
      printf "G%04d<&>\"X\" | 01-02-26 | Last%04d | <F>\"%04d\" | %s |%s\n", g, g, g, (g % 97 == 0 ? "*" : ""), scores
    }
  }' > "club$1.txt"
  rm -f "club$1.dat"
  "$build/make_sample_club" "club$1.txt" "club$1.dat" > /dev/null
}

# The elements of the page as the browser built it, and their number per golfer.
dom_elements() {
  local page=$1 golfers=$2
  browser --dump-dom "file://$work/$page" 2> /dev/null > "$page.dom"
  python3 - "$page.dom" "$golfers" <<'PY'
import sys
from html.parser import HTMLParser
class Count(HTMLParser):
    elements = 0
    def handle_starttag(self, tag, attrs):
        self.elements += 1
count = Count()
count.feed(open(sys.argv[1], encoding="utf-8").read())
print(count.elements, f"{count.elements / int(sys.argv[2]):.1f}")
PY
}
