#include "export/html_board.h"

#include <algorithm>

#include "export/board_chart.h"
#include "export/export_fields.h"
#include "handicap/handicap_of_rounds.h"
#include "records/key_index.h"

namespace {

// The page's own policy forbids every outside resource, so an edit that adds one fails in the
// browser rather than on a member's intranet.
constexpr const char* Head =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
    "'unsafe-inline'\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// A4 is the narrower page and Letter the shorter: margins of 12 mm leave 186 mm across (the
// table is sized for it) and rows that never split, with the header row again on every page.
constexpr const char* Style =
    "<style>\n"
    "body{font:15px/1.35 system-ui,\"DejaVu Sans\",sans-serif;color:#111;background:#fff;"
    "margin:1.5em auto;max-width:58em;padding:0 1em}\n"
    "h1{font-size:1.6em;margin:0 0 .2em}\n"
    "p{margin:0 0 .5em}\n"
    ".legend{font-size:.9em;margin-bottom:1em}\n"
    "table{border-collapse:collapse;width:100%}\n"
    "th,td{padding:.2em .45em;text-align:left;vertical-align:middle;border-bottom:1px solid #bbb}\n"
    "thead th{border-bottom:2px solid #111;vertical-align:bottom}\n"
    "tbody th{font-weight:600}\n"
    "tbody tr:nth-child(even){background:#f2f2f2}\n"
    ".n{text-align:right;font-variant-numeric:tabular-nums}\n"
    ".flag{display:block;font-size:.85em;font-weight:normal;font-style:italic}\n"
    ".none{font-size:.85em;font-style:italic}\n"
    "svg{display:block}\n"
    "svg.chart{width:244px;height:40px}\n"
    "svg text{font:9px sans-serif;text-anchor:end;fill:#111}\n"
    "polyline{fill:none;stroke:#888;stroke-width:1}\n"
    ".c{fill:#111}\n"                               // a round counted towards the handicap
    ".u{fill:#fff;stroke:#111;stroke-width:1.2}\n"  // one that is not
    "svg.dot{display:inline;vertical-align:-1px}\n"
    "@page{margin:12mm}\n"
    "@media print{body{font-size:9pt;margin:0;max-width:none;padding:0}"
    "th,td{padding:.15em .35em}thead th{white-space:nowrap}svg.chart{width:195px;height:32px}"
    "thead{display:table-header-group}"
    "tr{break-inside:avoid;page-break-inside:avoid}"
    "tbody tr:nth-child(even){background:none}}\n"
    "</style>\n";

std::string Dot(const char* kind) {
  return std::string(
             "<svg class=\"dot\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\" "
             "aria-hidden=\"true\"><circle class=\"") +
         kind + "\" cx=\"5\" cy=\"5\" r=\"3.5\"/></svg>";
}

void SortGolfers(std::vector<BoardGolfer>& golfers, bool byHandicap) {
  std::stable_sort(golfers.begin(), golfers.end(),
                   [byHandicap](const BoardGolfer& a, const BoardGolfer& b) {
                     if (byHandicap && a.Record.Handicap != b.Record.Handicap) {
                       return a.Record.Handicap < b.Record.Handicap;
                     }
                     return CompareKeys(a.Record.KeyName, b.Record.KeyName) < 0;
                   });
}

void WriteRow(std::ostream& out, const BoardGolfer& golfer) {
  const GolferRecord& record = golfer.Record;
  const HandicapRounds rounds = HandicapOfRounds(record.Rounds, record.TotalScores);
  out << "<tr><th scope=\"row\">" << HtmlText(ExportText(record.KeyName));
  if (IsMarked(record)) out << "<span class=\"flag\">marked for deletion</span>";
  out << "</th><td>" << HtmlText(ExportText(record.LastName)) << "</td><td>"
      << HtmlText(ExportText(record.FirstName)) << "</td><td class=\"n\">" << record.TotalScores
      << "</td><td class=\"n\">" << record.Handicap;
  if (rounds.Handicap != record.Handicap) {
    out << "<span class=\"flag\">recomputed " << rounds.Handicap << "</span>";
  }
  out << "</td>";
  if (rounds.Held == 0) {
    out << "<td class=\"none\">no rounds</td>";
  } else {
    out << "<td>" << RoundsChart(rounds, 'r' + std::to_string(golfer.RecordNumber)) << "</td>";
  }
  out << "</tr>\n";
}

}  // namespace

std::string HtmlText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void WriteBoard(std::ostream& out, const BoardSettings& settings,
                std::vector<BoardGolfer> golfers) {
  SortGolfers(golfers, settings.ByHandicap);
  const std::string title = HtmlText(settings.Title);
  out << Head << "<title>" << title << "</title>\n" << Style << "</head>\n<body>\n";
  out << "<h1>" << title << "</h1>\n";
  out << "<p>Made on <time datetime=\"" << settings.MadeOn << "\">" << settings.MadeOn
      << "</time>; " << golfers.size() << (golfers.size() == 1 ? " golfer" : " golfers")
      << (settings.ByHandicap ? ", by handicap" : ", by key name") << ".</p>\n";
  out << "<p class=\"legend\">Each chart shows a golfer's recent rounds, oldest at the left, as "
         "score differentials (score &minus; course rating): "
      << Dot("c") << " a filled dot: counted towards the handicap (the ten lowest of the last "
      << "twenty; all of them up to ten), " << Dot("u") << " a ring: not counted.</p>\n";
  out << "<table>\n<thead><tr><th scope=\"col\">Key name</th><th scope=\"col\">Last name</th>"
         "<th scope=\"col\">First name</th><th scope=\"col\" class=\"n\">Scores to date</th>"
         "<th scope=\"col\" class=\"n\">Handicap</th><th scope=\"col\">Recent rounds</th>"
         "</tr></thead>\n<tbody>\n";
  for (const BoardGolfer& golfer : golfers) WriteRow(out, golfer);
  out << "</tbody>\n</table>\n</body>\n</html>\n";
}
