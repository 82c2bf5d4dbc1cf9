#include "export/html_board.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "export/board_chart.h"
#include "export/board_style.h"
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
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<meta name=\"color-scheme\" content=\"light dark\">\n";

// A golfer as the board lists it: what its row shows, worked out once.
struct BoardRow {
  const BoardGolfer* Golfer;
  HandicapRounds Rounds;
  std::string Letter;  // the first character of its key name, where a letter link may point
};

std::string Plural(size_t count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// A number as a page shows it, with a true minus sign.
std::string Signed(int number) {
  return number < 0 ? "&minus;" + std::to_string(-number) : std::to_string(number);
}

// The first character of the key name after its leading blanks, in UTF-8; empty for a blank key.
std::string FirstLetter(const GolferRecord& record) {
  const std::string key = ExportText(record.KeyName);
  const size_t at = key.find_first_not_of(' ');
  if (at == std::string::npos) return "";
  size_t end = at + 1;
  while (end < key.size() && (static_cast<unsigned char>(key[end]) & 0xC0) == 0x80) ++end;
  return key.substr(at, end - at);
}

// The id a letter link points at: the letter itself where it is a plain one, and in front the
// club's number on a page of several clubs.
std::string LetterId(const BoardSettings& settings, const BoardRow& row) {
  std::string id = settings.Clubs.empty() ? "" : "c" + std::to_string(row.Golfer->Club + 1) + "-";
  const unsigned char first = static_cast<unsigned char>(row.Letter[0]);
  if (row.Letter.size() == 1 && std::isalnum(first)) return id + row.Letter;
  for (unsigned char byte : row.Letter) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    id += hex;
  }
  return "x" + id;
}

void SortRows(std::vector<BoardRow>& rows, bool byHandicap) {
  std::stable_sort(rows.begin(), rows.end(), [byHandicap](const BoardRow& a, const BoardRow& b) {
    const BoardGolfer& p = *a.Golfer;
    const BoardGolfer& q = *b.Golfer;
    if (byHandicap) {
      // A golfer without rounds has no handicap yet: after every golfer who has one.
      const bool pNone = a.Rounds.Held == 0;
      const bool qNone = b.Rounds.Held == 0;
      if (pNone != qNone) return qNone;
      if (!pNone && p.Record.Handicap != q.Record.Handicap) {
        return p.Record.Handicap < q.Record.Handicap;
      }
    } else if (p.Club != q.Club) {
      return p.Club < q.Club;
    }
    const int keys = CompareKeys(p.Record.KeyName, q.Record.KeyName);
    if (keys != 0) return keys < 0;
    return p.Club < q.Club;
  });
}

void WriteHandicap(std::ostream& out, const BoardSettings& settings, const BoardRow& row) {
  const GolferRecord& record = row.Golfer->Record;
  out << "<td class=\"n\">";
  if (row.Rounds.Held == 0) {
    out << "<span aria-hidden=\"true\">&ndash;</span><span class=\"sr\">no rounds yet</span>";
  } else {
    out << HandicapText(record.Handicap);
  }
  if (settings.Committee && row.Rounds.Handicap != record.Handicap) {
    // Without rounds the stored number is not shown, so the flag gives it.
    out << "<span class=\"flag\">"
        << (row.Rounds.Held == 0 ? "stored " + HandicapText(record.Handicap)
                                 : "recomputed " + HandicapText(row.Rounds.Handicap))
        << "</span>";
  }
  out << "</td>";
}

void WriteRow(std::ostream& out, const BoardSettings& settings, const ChartScale& scale,
              const BoardRow& row, const std::string& letterId) {
  const BoardGolfer& golfer = *row.Golfer;
  const std::string club = settings.Clubs.empty() ? "" : std::to_string(golfer.Club + 1) + "-";
  out << "<tr";
  if (!letterId.empty()) out << " id=\"" << letterId << "\"";
  out << "><th scope=\"row\">" << HtmlText(PersonName(golfer.Record));
  if (settings.Committee && IsMarked(golfer.Record)) {
    out << "<span class=\"flag\">marked for deletion</span>";
  }
  out << "</th>";
  if (!settings.Clubs.empty()) {
    out << "<td class=\"club\">" << HtmlText(settings.Clubs[golfer.Club]) << "</td>";
  }
  out << "<td class=\"n\">" << golfer.Record.TotalScores << "</td>";
  WriteHandicap(out, settings, row);
  out << "<td class=\"r\">"
      << RoundsChart(row.Rounds, scale, "r" + club + std::to_string(golfer.RecordNumber))
      << "</td></tr>\n";
}

// Links to the first golfer of each first letter, club by club: only in key order, where a
// letter's golfers stand together.
std::vector<std::string> WriteLetterLinks(std::ostream& out, const BoardSettings& settings,
                                          const std::vector<BoardRow>& rows) {
  std::vector<std::string> ids(rows.size());
  if (settings.ByHandicap || rows.empty()) return ids;
  out << "<nav aria-label=\"Golfers by the first letter of their key names\">";
  for (size_t n = 0; n < rows.size(); ++n) {
    const bool newClub = n == 0 || rows[n].Golfer->Club != rows[n - 1].Golfer->Club;
    if (newClub && !settings.Clubs.empty()) {
      out << (n == 0 ? "" : "</p>") << "<p>" << HtmlText(settings.Clubs[rows[n].Golfer->Club])
          << ":";
    }
    if (rows[n].Letter.empty() || (!newClub && rows[n].Letter == rows[n - 1].Letter)) continue;
    ids[n] = LetterId(settings, rows[n]);
    out << " <a href=\"#" << ids[n] << "\">" << HtmlText(rows[n].Letter) << "</a>";
  }
  out << (settings.Clubs.empty() ? "" : "</p>") << "</nav>\n";
  return ids;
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
  std::vector<BoardRow> rows;
  rows.reserve(golfers.size());
  ChartScale scale;
  for (const BoardGolfer& golfer : golfers) {
    rows.push_back({&golfer, HandicapOfRounds(golfer.Record.Rounds, golfer.Record.TotalScores),
                    FirstLetter(golfer.Record)});
    TakeIn(scale, rows.back().Rounds);
  }
  SortRows(rows, settings.ByHandicap);

  const std::string title = HtmlText(settings.Title);
  const std::string made =
      "<time datetime=\"" + settings.Made.Machine + "\">" + settings.Made.Shown + "</time>";
  const size_t columns = settings.Clubs.empty() ? 4 : 5;
  out << Head << "<title>" << title << "</title>\n" << BoardStyle << "</head>\n<body>\n";
  out << "<h1>" << title << "</h1>\n";
  out << "<p class=\"made\">Made on " << made << ".</p>\n";
  const std::vector<std::string> ids = WriteLetterLinks(out, settings, rows);
  out << "<p class=\"legend\">Each chart shows a golfer's recent rounds, oldest at the left, as "
         "score differentials (score &minus; course rating), every chart on the same scale: "
      << LegendDot("c") << " a filled dot: counted towards the handicap (the ten lowest of the "
      << "last twenty; all of them up to ten), " << LegendDot("u")
      << " a hollow square: not counted. A plus handicap (+2) is better than scratch.</p>\n";
  out << "<table>\n<caption>" << Plural(rows.size(), "golfer");
  if (settings.Clubs.size() > 1) out << " of " << Plural(settings.Clubs.size(), "club");
  out << (settings.ByHandicap ? ", by handicap, the lowest first" : ", by key name")
      << "</caption>\n";
  // On paper this first row carries the title and the date onto every page.
  out << "<thead><tr class=\"running\"><td colspan=\"" << columns << "\">" << title << " &middot; "
      << made << "</td></tr>\n<tr><th scope=\"col\">Name</th>";
  if (!settings.Clubs.empty()) out << "<th scope=\"col\" class=\"club\">Club</th>";
  out << "<th scope=\"col\" class=\"n\">Scores to date</th><th scope=\"col\" "
         "class=\"n\">Handicap</th><th scope=\"col\" class=\"r\">Recent rounds";
  if (scale.Any) {
    out << "<span class=\"scale\">" << Signed(scale.Low) << " at the foot to " << Signed(scale.High)
        << " at the top</span>";
  }
  out << "</th></tr></thead>\n<tbody>\n";
  for (size_t n = 0; n < rows.size(); ++n) WriteRow(out, settings, scale, rows[n], ids[n]);
  out << "</tbody>\n</table>\n</body>\n</html>\n";
}
