#include "export/board_style.h"

// The colours are variables so that the dark scheme and print change them in one place; the
// charts tell their dots from their squares by shape, never by colour alone.
// A phone (under 36em) keeps the names and the handicaps side by side and leaves the charts out.
// On paper A4 is the narrower page and Letter the shorter: margins of 12 mm leave 186 mm across
// (the table is sized for it) and rows that never split. The running row, the title, the date and
// the caption, heads the first page and comes again on every page with the header row; the
// legend follows the table.
const char* const BoardStyle =
    "<style>\n"
    ":root{color-scheme:light dark;--bg:#fff;--fg:#111;--rule:#bbb;--stripe:#f2f2f2;"
    "--line:#888}\n"
    "@media (prefers-color-scheme:dark){:root{--bg:#16181b;--fg:#e8e8e8;--rule:#4b4f55;"
    "--stripe:#202328;--line:#8d939a}}\n"
    "body{font:15px/1.35 system-ui,\"DejaVu Sans\",sans-serif;color:var(--fg);"
    "background:var(--bg);margin:1.5em auto;max-width:58em;padding:0 1em}\n"
    "h1{font-size:1.6em;margin:0 0 .2em}\n"
    "h2{font-size:1.25em;margin:1.2em 0 .3em}\n"
    "h3{font-size:1em;margin:.8em 0 .3em}\n"
    "p{margin:0 0 .5em}\n"
    "a{color:inherit}\n"
    "nav{margin:0 0 .6em;line-height:2}\n"
    "nav a{display:inline-block;min-width:1.7em;text-align:center;font-weight:600}\n"
    ".legend{font-size:.9em;margin-bottom:1em}\n"
    ".legend.paper{display:none}\n"
    "table{border-collapse:collapse;width:100%}\n"
    "caption{text-align:left;font-weight:600;padding:0 0 .3em}\n"
    "th,td{padding:.2em .45em;text-align:left;vertical-align:middle;"
    "border-bottom:1px solid var(--rule);overflow-wrap:anywhere}\n"
    "thead th{border-bottom:2px solid var(--fg);vertical-align:bottom}\n"
    "tbody th{font-weight:600}\n"
    "tbody tr:nth-child(even){background:var(--stripe)}\n"
    ".n{text-align:right;font-variant-numeric:tabular-nums;overflow-wrap:normal}\n"
    // A narrow screen squeezes the club's column first; a short name stays whole.
    ".club{min-width:7ch}\n"
    ".flag{display:block;font-size:.85em;font-weight:normal;font-style:italic}\n"
    // The change at the last posting, under the handicap.
    ".chg{display:block;font-size:.8em}.chg .d{white-space:nowrap}\n"
    ".sr{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);"
    "white-space:nowrap}\n"
    ".running{display:none}\n"
    "svg{display:block}\n"
    "svg.chart{display:inline-block;vertical-align:middle;width:220px;height:32px}\n"
    // Each chart's own scale: its top and its foot, stacked at its left.
    ".r{white-space:nowrap}\n"
    ".r::before{content:attr(data-ax);white-space:pre;display:inline-block;"
    "vertical-align:middle;font-size:.7em;line-height:1.25;text-align:right;min-width:2.6em;"
    "margin-right:.3em}\n"
    "polyline{fill:none;stroke:var(--line);stroke-width:1}\n"
    // A round counted towards the handicap, and one that is not.
    ".c{fill:none;stroke:var(--fg);stroke-width:7.4;stroke-linecap:round}\n"
    ".u{fill:var(--bg);stroke:var(--fg);stroke-width:1.3}\n"
    "svg.dot{display:inline;vertical-align:-1px}\n"
    "@media (max-width:36em){body{margin:.8em auto;padding:0 .6em}.r,.legend{display:none}"
    "th,td{padding:.35em .4em}"
    // A county's table gives its columns fixed shares, so that a name or a club's name breaks
    // only between words (or a word wider than its whole column), and leaves out the count.
    "table.clubs{table-layout:fixed}table.clubs th,table.clubs td{overflow-wrap:break-word}"
    "table.clubs thead th:first-child{width:46%}table.clubs .club{width:30%}table.clubs "
    "td.club{font-size:.9em}"
    "table.clubs .h{width:24%}table.clubs .n{overflow-wrap:normal}"
    "table.clubs .s{display:none}}\n"
    "@page{margin:12mm}\n"
    "@media print{:root{--bg:#fff;--fg:#000;--rule:#999;--line:#777}"
    "body{font-size:9pt;margin:0;max-width:none;padding:0}"
    "h1,.club>h2,.made,nav,caption,.legend.screen{display:none}.legend.paper{display:block;"
    "margin-top:1em}.running{display:table-row}"
    ".running td{font-size:1.2em;font-weight:600;border-bottom:none;padding:0 0 .4em}"
    ".cap{display:block;font-size:.75em;font-weight:normal}"
    "section.club+section.club{break-before:page}"
    "th,td{padding:.15em .35em}thead "
    "th{white-space:nowrap}.r{padding-top:0;padding-bottom:0}svg.chart{width:131px;height:19px}"
    ".r::before{line-height:1.1}"
    "thead{display:table-header-group}"
    "tr{break-inside:avoid;page-break-inside:avoid}"
    "tbody tr:nth-child(even){background:none}}\n"
    "</style>\n";
