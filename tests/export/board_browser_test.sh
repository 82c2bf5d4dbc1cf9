#!/usr/bin/env bash
# The handicap board in a real browser: headless Chromium opens the page for the sample club and
# for a club of 1000 golfers, without console messages (the page's own policy turns any outside
# resource into one), renders a screenshot that is not blank, keeps a dark background in the dark
# scheme, shows every handicap at 390 px without sideways scrolling, holds at most 15 elements a
# golfer, and prints to PDF on A4 and Letter with the title, the date and the header row on every
# page.
#
#   board_browser_test.sh BUILD_DIR [SCREENSHOT.png]
#
# With a second argument the screenshot of the sample club's page is copied there (the README's
# picture is made so); with GOLF_BOARD_SHOTS set to a folder, the desktop and phone screenshots,
# light and dark, are left there to look at. Chromium is found as $GOLF_CHROMIUM, else chromium
# or chromium-browser on PATH. Exit 77 (skipped) only when Chromium cannot start at all.
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/fetch-axe" "$build/axe"
axe=$build/axe/axe-4.10.2.min.js
picture=${2:-}
[ -z "$picture" ] || picture=$(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")
export=$build/golf-export
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
. "$here/board_kit.sh"

if [ -z "$chromium" ]; then
  echo "SKIPPED: no Chromium (install Debian's chromium, or set GOLF_CHROMIUM)"
  exit 77
fi

fail() {
  echo "FAILED: $*"
  exit 1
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

# The darker pixels of a PNG, per thousand (a page that rendered is well above nothing), and the
# brightness (0 to 765) of the pixel near its top left corner, the page's background.
png_ink_and_corner() {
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
prev, dark, i, corner = bytearray(stride), 0, 0, None
for y in range(height):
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
    if y == 4:
        corner = sum(line[4 * bpp:4 * bpp + 3])
    prev = line
print(dark * 1000 // (width * height), corner)
PY
}

# Prints the page on the paper given and checks every page for the title, the date and the header
# row; prints the count.
print_pages() {
  local page=$1 paper=$2 title=$3
  sed "s|</style>|@page{size:$paper}</style>|" "$page" > "print-$paper-$page"
  browser --no-pdf-header-footer --print-to-pdf="$work/$paper-$page.pdf" \
    "file://$work/print-$paper-$page" > /dev/null 2>&1 || fail "$page did not print on $paper"
  local pages
  pages=$(pdfinfo "$paper-$page.pdf" | awk '/^Pages:/ {print $2}')
  # Page 1 opens with the title, then the caption; the legend comes after the last row.
  pdftotext -f 1 -l 1 -layout "$paper-$page.pdf" page.txt
  # Read from the file, not through a pipe that head would cut (pipefail).
  awk 'NF { print; if (++lines == 2) exit }' page.txt > opening.txt
  grep -qF "$title · " <(sed -n 1p opening.txt) ||
    fail "$page on $paper: page 1 does not begin with the title: $(sed -n 1p opening.txt)"
  grep -q ' golfers*\b' <(sed -n 2p opening.txt) ||
    fail "$page on $paper: the caption does not follow the title on page 1"
  pdftotext -layout "$paper-$page.pdf" all.txt
  awk '/Each chart shows/ { legend = NR } /^ *Name / { header = NR } END { exit !(legend > header) }' \
    all.txt || fail "$page on $paper: the legend is not after the table"
  for ((n = 1; n <= pages; n++)); do
    pdftotext -f "$n" -l "$n" -layout "$paper-$page.pdf" page.txt
    # The legend and the committee's notes after the last row may take a last page of their own.
    if [ "$n" = "$pages" ] && ! grep -q 'Recent rounds' page.txt &&
       grep -qE 'better than scratch|For the committee|its rounds\.' page.txt; then
      continue
    fi
    grep -q 'Name' page.txt && grep -q 'Recent rounds' page.txt ||
      fail "$page on $paper: page $n of $pages has no header row"
    grep -qF "$title · 2026-12-25 at 00:00 UTC" page.txt ||
      fail "$page on $paper: page $n of $pages has not the title and the date"
  done
  echo "$pages"
}

# Each golfer of a printed page once, with its names on the same line of the same page.
check_rows() {
  local pdf=$1 golfers=$2
  pdftotext -layout "$pdf" all.txt
  local found
  found=$(grep -cE '^ *<F>"[0-9]{4}" Last[0-9]{4}( |$)' all.txt || true)
  [ "$found" = "$golfers" ] || fail "$pdf shows $found of the $golfers golfers"
  grep -E '^ *<F>"[0-9]{4}" Last[0-9]{4}( |$)' all.txt | awk '{print $2}' | sort | uniq -d |
    grep -q . && fail "$pdf shows a golfer twice"
  grep -qE '^ *<F>"0150" Last0150 +(11|20) +[0-9]+( |$)' all.txt || fail "$pdf cuts a row's texts apart"
  return 0
}

# A screenshot of the page at the size given (light, or dark in the system's dark scheme); the
# ink per thousand and the corner's brightness are printed.
screenshot() {
  local page=$1 name=$2 size=$3 scheme=$4
  local flags=(--window-size="$size" --hide-scrollbars)
  [ "$scheme" = light ] || flags+=(--force-dark-mode)
  browser "${flags[@]}" --screenshot="$work/$name.png" "file://$work/$page" > /dev/null 2>&1 ||
    fail "no screenshot of $page"
  [ -z "${GOLF_BOARD_SHOTS:-}" ] || cp "$name.png" "$GOLF_BOARD_SHOTS/"
  png_ink_and_corner "$name.png"
}

look_at() {
  local page=$1 golfers=$2
  local messages
  messages=$(console_messages "$page")
  [ -z "$messages" ] || fail "console messages for $page: $messages"
  local ink corner dark
  read -r ink corner < <(screenshot "$page" "$page-desktop" 1000,820 light)
  [ "$ink" -ge 20 ] || fail "the screenshot of $page is blank ($ink per thousand inked)"
  [ "$corner" -ge 720 ] || fail "the light page $page has a background of $corner, not white"
  read -r _ dark < <(screenshot "$page" "$page-dark" 1000,820 dark)
  [ "$dark" -le 200 ] || fail "the dark scheme of $page has a background of $dark, not dark"
  echo "$page: $golfers golfers, $(stat -c %s "$page") bytes, desktop screenshot $ink per" \
       "thousand inked, dark background $dark of 765"
}

# The page in a frame 390 px wide, as on a phone (a headless window is at least 500 px): a copy
# of it, allowed a script, measures itself and tells the frame's parent, whose text is read back.
on_a_phone() {
  local page=$1
  sed -e "s|style-src 'unsafe-inline'|style-src 'unsafe-inline'; script-src 'unsafe-inline'|" \
      -e 's|</body>|<script>\
addEventListener("load", () => {\
  const width = document.documentElement.clientWidth;\
  let outside = 0;\
  const rows = document.querySelectorAll("tbody tr");\
  for (const row of rows) {\
    const box = row.cells[row.cells.length - 2].getBoundingClientRect();\
    if (box.width === 0 \|\| box.left < 0 \|\| box.right > width) outside++;\
  }\
  const heads = [...document.querySelectorAll("thead tr:last-child th")].map(h => h.textContent);\
  const club = heads.indexOf("Club");\
  let broken = 0;\
  for (const row of rows) {\
    for (const cell of club < 0 ? [row.cells[0]] : [row.cells[0], row.cells[club]]) {\
      const text = cell.firstChild;\
      if (!text \|\| text.nodeType !== 3) continue;\
      let at = 0;\
      for (const word of text.data.split(" ")) {\
        const range = document.createRange();\
        range.setStart(text, at);\
        range.setEnd(text, at + word.length);\
        const parts = [...range.getClientRects()];\
        if (parts.length > 1 \&\& word.length <= 20) broken++;\
        at += word.length + 1;\
      }\
    }\
  }\
  let split = 0;\
  const days = document.querySelectorAll(".chg .d");\
  for (const day of days) if (day.getClientRects().length > 1) split++;\
  parent.postMessage(`width ${width} scroll ${document.documentElement.scrollWidth} rows ${rows.length} outside ${outside} broken ${broken} days ${days.length} split ${split}`, "*");\
});\
</script></body>|' "$page" > "measured-$page"
  grep -q 'parent.postMessage' "measured-$page" || fail "no measuring copy of $page"
  cat > "phone-$page" <<HTML
<!DOCTYPE html><html><head><meta charset="utf-8"><title>phone</title></head>
<body style="margin:0;background:#888"><iframe src="measured-$page" style="display:block;width:390px;height:844px;border:0"></iframe>
<pre id="answer">no answer</pre>
<script>addEventListener("message", e => { document.getElementById("answer").textContent = e.data; });</script>
</body></html>
HTML
  local answer
  answer=$(browser --virtual-time-budget=20000 --dump-dom "file://$work/phone-$page" 2> /dev/null |
           sed -n 's|.*<pre id="answer">\([^<]*\)</pre>.*|\1|p')
  echo "$page at 390 px: $answer"
  read -r _ width _ scroll _ rows _ outside _ broken _ days _ split <<< "$answer"
  [ -n "${split:-}" ] || fail "$page in the phone's frame gave no answer"
  phone_days=$days
  # The day of a handicap's change ("on 01-04-27") is one word too.
  [ "$split" = 0 ] || fail "$page at 390 px: $split of $days days of changes broken across lines"
  [ "$scroll" -le "$width" ] || fail "$page at 390 px scrolls sideways ($scroll px in $width)"
  [ "$outside" = 0 ] || fail "$page at 390 px: $outside of $rows handicaps out of view"
  # A name is read as words: "Thompson" broken into "Thompso" and "n" is not. Only a word longer
  # than a name field (a key name of 30 letters without a blank) may break.
  [ "$broken" = 0 ] || fail "$page at 390 px: $broken words of names broken across lines"
  cp "measured-$page" "shown-$page"
  sed -i 's|src="measured-|src="shown-|' "phone-$page"
  [ -z "${GOLF_BOARD_SHOTS:-}" ] || {
    screenshot "phone-$page" "$page-phone" 500,844 light > /dev/null
    screenshot "phone-$page" "$page-phone-dark" 500,844 dark > /dev/null
  }
}

# axe-core (4.10.2, taken from the npm registry by scripts/fetch-axe) on a copy of the page that
# is allowed it, in a frame of the width given, light or dark: every WCAG 2.x A and AA rule, and
# the landmark rules (everything inside <main>). Fails on any violation, naming the rules and the first elements.
no_violations() {
  local page=$1 width=$2 scheme=$3
  python3 - "$page" "$axe" "axe-$page" <<'PY'
import sys
page, axe, out = sys.argv[1:]
text = open(page, encoding="utf-8").read()
text = text.replace("style-src 'unsafe-inline'", "style-src 'unsafe-inline'; script-src 'unsafe-inline'")
run = """<script>""" + open(axe, encoding="utf-8").read() + """</script><script>
addEventListener("load", async () => {
  const said = [];
  for (const only of [{type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]},
                      {type: "rule", values: ["landmark-one-main", "region"]}]) {
    const result = await axe.run(document, {runOnly: only, resultTypes: ["violations"]});
    for (const v of result.violations)
      said.push(v.id + " (" + v.nodes.length + ": " + v.nodes.slice(0, 3).map(n => n.target.join(" ")).join(", ") + ")");
  }
  parent.postMessage("violations " + said.length + (said.length ? " " + said.join("; ") : ""), "*");
});
</script></body>"""
assert "</body>" in text
open(out, "w", encoding="utf-8").write(text.replace("</body>", run))
PY
  cat > "axe-frame-$page" <<HTML
<!DOCTYPE html><html><head><meta charset="utf-8"><title>axe</title></head>
<body style="margin:0"><iframe src="axe-$page" style="display:block;width:${width}px;height:900px;border:0"></iframe>
<pre id="answer">no answer</pre>
<script>addEventListener("message", e => { document.getElementById("answer").textContent = e.data; });</script>
</body></html>
HTML
  local flags=(--virtual-time-budget=120000 --window-size=1400,1000)
  [ "$scheme" = light ] || flags+=(--force-dark-mode)
  local answer
  answer=$(browser "${flags[@]}" --dump-dom "file://$work/axe-frame-$page" 2> /dev/null |
           sed -n 's|.*<pre id="answer">\([^<]*\)</pre>.*|\1|p')
  echo "$page at $width px, $scheme: axe $answer"
  [ "${answer%% *}" = violations ] || fail "axe gave no answer for $page at $width px, $scheme"
  [ "$answer" = "violations 0" ] || fail "axe finds on $page at $width px, $scheme: $answer"
}

every_way() {
  local page=$1
  for width in 1280 390; do
    for scheme in light dark; do no_violations "$page" "$width" "$scheme"; done
  done
}

# The sample club, as `make run` has it.
SOURCE_DATE_EPOCH=1798156800 "$export" --html "$build/sample/GOLF.DAT" > sample.html
look_at sample.html 13
on_a_phone sample.html
every_way sample.html
for paper in A4 letter; do
  pages=$(print_pages sample.html "$paper" "Handicap list") || fail "$pages"
  [ "$pages" = 1 ] || fail "the sample club prints on $pages pages of $paper, not 1"
done
[ -z "$picture" ] || cp sample.html-desktop.png "$picture"

# Two clubs on a phone, with the widest texts a row can hold: a key name of 30 letters without a
# blank, the longest names, a long club name and the committee's flags.
printf '%s\n' 'ABCDEFGHIJKLMNOPQRSTUVWXYZABCD | 01-02-26 | | | * | 60/72' \
  'WIDE NAME | 01-02-26 | Abcdefghijklmno | Abcdefghij | | 90/72 91/73' > wide.txt
"$build/make_sample_club" wide.txt wide.dat > /dev/null
SOURCE_DATE_EPOCH=1798156800 "$export" --html --committee \
  --club 'Royal and Ancient Northfield Golf Club' --club Sample wide.dat "$build/sample/GOLF.DAT" \
  > clubs.html
on_a_phone clubs.html
every_way clubs.html
# Two clubs of short names, whose column the names beside them would squeeze to a letter or two.
SOURCE_DATE_EPOCH=1798156800 "$export" --html --club North --club South \
  "$build/sample/GOLF.DAT" "$build/sample/GOLF.DAT" > north-south.html
on_a_phone north-south.html

# A club after a posting: each handicap with its change and the day of it beside it, alone and
# beside another club, whose fixed columns leave the handicap the narrowest.
mkdir posted
cp "$build/sample/GOLF.DAT" posted/GOLF.DAT
{ echo 'KeyName,Score,CourseRating,Date'
  "$export" --csv posted/GOLF.DAT | awk -F, 'NR > 1 { print $2 ",125,70,2027-03-13" }'
} > posted/medal.csv
"$build/golf-import" -C posted --scores medal.csv > /dev/null 2>&1 || fail "the sample club's posting"
SOURCE_DATE_EPOCH=1798156800 "$export" --html posted/GOLF.DAT > posted.html
on_a_phone posted.html
[ "$phone_days" -gt 0 ] || fail "posted.html shows no change of a handicap"
SOURCE_DATE_EPOCH=1798156800 "$export" --html --club North --club South \
  posted/GOLF.DAT "$build/sample/GOLF.DAT" > posted-clubs.html
on_a_phone posted-clubs.html
[ "$phone_days" -gt 0 ] || fail "posted-clubs.html shows no change of a handicap"

# axe must see a violation where there is one: a picture without a text.
printf '%s\n' '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">' \
  '<meta http-equiv="Content-Security-Policy" content="default-src '"'none'"'; style-src '"'unsafe-inline'"'">' \
  '<title>canary</title></head><body><main><svg role="img" width="9" height="9"></svg></main></body></html>' \
  > axe-canary.html
if (no_violations axe-canary.html 1280 light > /dev/null); then fail "axe sees no violation on a canary"; fi

# A county of three clubs with the names that broke inside words (in code page 437, as golf
# stores them), by name and by club: read at
# 390 px, light and dark, by axe, and printed.
county_club() {
  awk -v club="$1" 'BEGIN {
    split("Thompson Kowalczyk Zimmermann Dabrowska Featherstonehau Böhm Núñez Müller Byrne Ní_Bhriain", last, " ")
    split("Siobhán Käthe Jürgen Ana Bartholome Minh Aoife Wojciech Fiona Sean", first, " ")
    for (g = 1; g <= 10; g++) {
      name = last[g]; gsub(/_/, " ", name)
      printf "%s %s %d | 01-02-26 | %s | %s | | %d/72 %d/71 %d/72\n", toupper(name), club, g, name, first[g], 80 + g, 84 + g % 3, 90 - g
    }
  }' | iconv -f UTF-8 -t CP437 > "county-$1.txt"
  "$build/make_sample_club" "county-$1.txt" "county-$1.dat" > /dev/null
}
for club in 1 2 3; do county_club "$club"; done
clubs=(--club 'Royal Northfield Golf Club' --club 'Ballykissangel Golf and Country Club'
       --club 'St Andrews')
SOURCE_DATE_EPOCH=1798156800 "$export" --html --title 'County list' "${clubs[@]}" \
  county-1.dat county-2.dat county-3.dat > three.html
SOURCE_DATE_EPOCH=1798156800 "$export" --html --title 'County list' --by club "${clubs[@]}" \
  county-1.dat county-2.dat county-3.dat > three-by-club.html
for page in three.html three-by-club.html; do
  look_at "$page" 30
  on_a_phone "$page"
  every_way "$page"
  for paper in A4 letter; do
    pages=$(print_pages "$page" "$paper" 'County list') || fail "$pages"
    echo "$page on $paper: $pages pages"
  done
done

# Clubs of 300 and of 1000 golfers.
board_club 300
SOURCE_DATE_EPOCH=1798156800 "$export" --html --title 'County <&> "board"' club300.dat > county.html
for paper in A4 letter; do
  pages=$(print_pages county.html "$paper" 'County <&> "board"') || fail "$pages"
  [ "$pages" -gt 1 ] || fail "300 golfers print on one page of $paper"
  check_rows "$paper-county.html.pdf" 300
  echo "county.html on $paper: $pages pages, each with the title, the date and the header row"
done

board_club 1000
SOURCE_DATE_EPOCH=1798156800 "$export" --html --committee club1000.dat > big.html
size=$(stat -c %s big.html)
[ "$size" -lt 2000000 ] || fail "the page for 1000 golfers is $size bytes, not under 2 MB"
look_at big.html 1000
on_a_phone big.html
read -r elements per_golfer < <(dom_elements big.html 1000)
echo "big.html: $elements elements, $per_golfer a golfer"
awk -v n="$per_golfer" 'BEGIN { exit !(n <= 15) }' ||
  fail "big.html holds $per_golfer elements a golfer, more than 15"
for paper in A4 letter; do
  pages=$(print_pages big.html "$paper" "Handicap list") || fail "$pages"
  [ "$pages" -gt 1 ] || fail "1000 golfers print on one page of $paper"
  check_rows "$paper-big.html.pdf" 1000
  echo "big.html on $paper: $pages pages, each with the title, the date and the header row"
done
echo "PASSED"
