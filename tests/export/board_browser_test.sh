#!/usr/bin/env bash
# The handicap board in a real browser: headless Chromium opens the page for the sample club and
# for a club of 1000 golfers, without console messages (the page's own policy turns any outside
# resource into one), renders a screenshot that is not blank, and prints to PDF on A4 and Letter
# with the header row on every page.
#
#   board_browser_test.sh BUILD_DIR [SCREENSHOT.png]
#
# With a second argument the screenshot of the sample club's page is copied there (the README's
# picture is made so). Chromium is found as $GOLF_CHROMIUM, else chromium or chromium-browser on
# PATH. Exit 77 (skipped) only when Chromium cannot start at all.
set -euo pipefail

build=$(cd "$1" && pwd)
picture=${2:-}
[ -z "$picture" ] || picture=$(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")
export=$build/golf-export
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

chromium=${GOLF_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$chromium" ]; then
  echo "SKIPPED: no Chromium (install Debian's chromium, or set GOLF_CHROMIUM)"
  exit 77
fi

fail() {
  echo "FAILED: $*"
  exit 1
}

# A fresh profile each run; the sandbox refuses to run as root, so only then is it turned off.
browser() {
  local flags=(--headless --disable-gpu --disable-quic --no-first-run
               --disable-background-networking --disable-component-update --disable-sync
               --user-data-dir="$(mktemp -d "$work/profile.XXXXXX")")
  [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
  timeout 120 "$chromium" "${flags[@]}" "$@"
}

if ! browser --dump-dom about:blank > blank.dom 2> start.log; then
  echo "SKIPPED: Chromium ($chromium) cannot start:"
  tail -n 5 start.log
  exit 77
fi

# Console messages, which Chromium logs as CONSOLE lines on standard error.
console_messages() {
  browser --enable-logging=stderr --v=0 --dump-dom "file://$work/$1" 2>&1 > /dev/null |
    grep 'CONSOLE' || true
}

# The check must see a message where there is one: a page that loads a picture from elsewhere
# under the board's own policy.
cat > canary.html <<'HTML'
<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<title>canary</title></head><body><img src="https://example.invalid/x.png" alt="x"></body></html>
HTML
[ -n "$(console_messages canary.html)" ] || fail "Chromium's console messages cannot be seen"

# The darker pixels of a PNG, per thousand: a page that rendered is well above nothing.
ink_per_thousand() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
assert depth == 8 and colour in (2, 6)
bpp = 3 if colour == 2 else 4
raw, stride = zlib.decompress(idat), width * bpp
prev, dark, i = bytearray(stride), 0, 0
for _ in range(height):
    kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b, c = prev[x], prev[x - bpp] if x >= bpp else 0
        if kind == 1: line[x] = (line[x] + a) & 255
        elif kind == 2: line[x] = (line[x] + b) & 255
        elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    dark += sum(1 for x in range(0, stride, bpp) if sum(line[x:x + 3]) < 384)
    prev = line
print(dark * 1000 // (width * height))
PY
}

# Prints the page on the paper given and checks every page for the header row; prints the count.
print_pages() {
  local page=$1 paper=$2
  sed "s|</style>|@page{size:$paper}</style>|" "$page" > "print-$paper-$page"
  browser --no-pdf-header-footer --print-to-pdf="$work/$paper-$page.pdf" \
    "file://$work/print-$paper-$page" > /dev/null 2>&1 || fail "$page did not print on $paper"
  local pages
  pages=$(pdfinfo "$paper-$page.pdf" | awk '/^Pages:/ {print $2}')
  for ((n = 1; n <= pages; n++)); do
    pdftotext -f "$n" -l "$n" -layout "$paper-$page.pdf" page.txt
    grep -q 'Key name' page.txt && grep -q 'Recent rounds' page.txt ||
      fail "$page on $paper: page $n of $pages has no header row"
  done
  echo "$pages"
}

# Each golfer of a printed page once, with its names on the same line of the same page.
check_rows() {
  local pdf=$1 golfers=$2
  pdftotext -layout "$pdf" all.txt
  local found
  found=$(grep -cE '^ *G[0-9]{4}<&>"X"( |$)' all.txt || true)
  [ "$found" = "$golfers" ] || fail "$pdf shows $found of the $golfers golfers"
  grep -E '^ *G[0-9]{4}<&>"X"( |$)' all.txt | awk '{print $1}' | sort | uniq -d | grep -q . &&
    fail "$pdf shows a golfer twice"
  grep -qE '^ *G0500<&>"X" +Last0500 +First0500 +20 ' all.txt || fail "$pdf cuts a row's texts apart"
  return 0
}

look_at() {
  local page=$1 golfers=$2
  local messages
  messages=$(console_messages "$page")
  [ -z "$messages" ] || fail "console messages for $page: $messages"
  local started=$(date +%s%N)
  browser --window-size=1000,820 --hide-scrollbars --screenshot="$work/$page.png" \
    "file://$work/$page" > /dev/null 2>&1 || fail "no screenshot of $page"
  local took=$((($(date +%s%N) - started) / 1000000))
  local ink
  ink=$(ink_per_thousand "$page.png")
  [ "$ink" -ge 20 ] || fail "the screenshot of $page is blank ($ink per thousand inked)"
  echo "$page: $golfers golfers, $(stat -c %s "$page") bytes, screenshot in ${took} ms," \
       "$ink per thousand inked"
}

# The sample club, as `make run` has it.
SOURCE_DATE_EPOCH=1798156800 "$export" --html "$build/sample/GOLF.DAT" > sample.html
look_at sample.html 13
for paper in A4 letter; do
  pages=$(print_pages sample.html "$paper")
  [ "$pages" = 1 ] || fail "the sample club prints on $pages pages of $paper, not 1"
done
[ -z "$picture" ] || cp sample.html.png "$picture"

# 1000 golfers with twenty rounds each and texts that need escaping.
awk 'BEGIN {
  srand(7)
  for (g = 1; g <= 1000; g++) {
    scores = ""
    for (r = 1; r <= 20; r++) scores = scores sprintf(" %d/%d", 70 + int(rand() * 40), 67 + int(rand() * 8))
    printf "G%04d<&>\"X\" | 01-02-26 | Last%04d | First%04d | %s |%s\n", g, g, g, (g % 97 == 0 ? "*" : ""), scores
  }
}' > club.txt
"$build/make_sample_club" club.txt big.dat > /dev/null
"$export" --html big.dat > big.html
size=$(stat -c %s big.html)
[ "$size" -lt 2000000 ] || fail "the page for 1000 golfers is $size bytes, not under 2 MB"
look_at big.html 1000
for paper in A4 letter; do
  pages=$(print_pages big.html "$paper")
  [ "$pages" -gt 1 ] || fail "1000 golfers print on one page of $paper"
  check_rows "$paper-big.html.pdf" 1000
  echo "big.html on $paper: $pages pages, each with the header row"
done
echo "PASSED"
