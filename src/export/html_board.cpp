#include "export/html_board.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "export/board_chart.h"
#include "export/board_style.h"
#include "export/export_fields.h"
#include "export/name_order.h"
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
  const BoardGolfer* Golfer = nullptr;
  HandicapRounds Rounds;
  // The name as the members' order reads it: the last name, then the first; a golfer with only
  // one of them, or only a key name, by that alone.
  std::string SortName;
  std::string SortRest;
  std::string Letter;                      // IndexLetter of SortName, where a letter link points
  const HandicapChange* Change = nullptr;  // the last posting's, where it made today's handicap
};

// What one table of the page holds: its rows, and what its caption and its running title say.
struct BoardTable {
  std::vector<const BoardRow*> Rows;
  std::string Caption;
  std::string Running;  // the caption as the running title says it, on paper
  bool ClubColumn = false;
  bool LetterIds = false;  // its rows carry the ids the letter links point at
};

std::string Plural(size_t count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// The id a letter link points at: the letter itself where it is a plain one.
std::string LetterId(const std::string& letter) {
  const unsigned char first = static_cast<unsigned char>(letter[0]);
  if (letter.size() == 1 && std::isalnum(first)) return letter;
  std::string id = "x";
  for (unsigned char byte : letter) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    id += hex;
  }
  return id;
}

int CompareRows(const BoardRow& a, const BoardRow& b) {
  if (int names = CompareNames(a.SortName, b.SortName); names != 0) return names;
  if (int rest = CompareNames(a.SortRest, b.SortRest); rest != 0) return rest;
  // Names the collation holds equal still stand in one order: golf's own key order, then the
  // club's, then the file's.
  if (int keys = CompareKeys(a.Golfer->Record.KeyName, b.Golfer->Record.KeyName); keys != 0) {
    return keys;
  }
  if (a.Golfer->Club != b.Golfer->Club) return a.Golfer->Club < b.Golfer->Club ? -1 : 1;
  return a.Golfer->RecordNumber < b.Golfer->RecordNumber   ? -1
         : a.Golfer->RecordNumber > b.Golfer->RecordNumber ? 1
                                                           : 0;
}

void SortRows(std::vector<BoardRow>& rows, BoardOrder order) {
  std::sort(rows.begin(), rows.end(), [order](const BoardRow& a, const BoardRow& b) {
    const GolferRecord& p = a.Golfer->Record;
    const GolferRecord& q = b.Golfer->Record;
    if (order == BoardOrder::Club && a.Golfer->Club != b.Golfer->Club) {
      return a.Golfer->Club < b.Golfer->Club;
    }
    if (order != BoardOrder::Name) {
      // A golfer without rounds has no handicap yet: after every golfer who has one.
      const bool pNone = a.Rounds.Held == 0;
      const bool qNone = b.Rounds.Held == 0;
      if (pNone != qNone) return qNone;
      if (!pNone && p.Handicap != q.Handicap) return p.Handicap < q.Handicap;
    }
    return CompareRows(a, b) < 0;
  });
}

// "2027-03-13" as golf writes a day: "03-13-27".
std::string GolfDay(const std::string& day) {
  if (day.size() != 10) return day;
  return day.substr(5, 2) + "-" + day.substr(8, 2) + "-" + day.substr(2, 2);
}

// The change at the last posting, as it looks and, for a screen reader, in words.
void WriteChange(std::ostream& out, const HandicapChange& change) {
  const long long by = static_cast<long long>(change.After) - change.Before;
  const std::string size = std::to_string(by < 0 ? -by : by);
  out << "<span class=\"chg\" aria-hidden=\"true\">";
  if (by == 0) {
    out << "&plusmn;0</span><span class=\"sr\">, unchanged";
  } else {
    // The day is one word: a narrow column would break it at a hyphen ("01-04-" over "27").
    out << (by < 0 ? "&#9660;" : "&#9650;") << size << " on <span class=\"d\">"
        << HtmlText(GolfDay(change.Day)) << "</span></span><span class=\"sr\">, "
        << (by < 0 ? "down " : "up ") << size;
  }
  out << " at the posting of " << HtmlText(change.Day) << "</span>";
}

void WriteHandicap(std::ostream& out, const BoardSettings& settings, const BoardRow& row) {
  const GolferRecord& record = row.Golfer->Record;
  out << "<td class=\"n\">";
  if (row.Rounds.Held == 0) {
    out << "<span aria-hidden=\"true\">&ndash;</span><span class=\"sr\">no rounds yet</span>";
  } else {
    out << HandicapText(record.Handicap);
    if (row.Change != nullptr) WriteChange(out, *row.Change);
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

void WriteRow(std::ostream& out, const BoardSettings& settings, const BoardTable& table,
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
  if (table.ClubColumn) {
    out << "<td class=\"club\">" << HtmlText(settings.Clubs[golfer.Club]) << "</td>";
  }
  out << "<td class=\"n s\">" << golfer.Record.TotalScores << "</td>";
  WriteHandicap(out, settings, row);
  out << "<td class=\"r\"";
  if (row.Rounds.Held > 0) {
    // The chart's scale beside it, drawn by the stylesheet: its top, then its foot.
    const ChartScale scale = ScaleOf(row.Rounds);
    out << " data-ax=\"" << scale.High << "&#10;" << scale.Low << "\"";
  }
  out << ">" << RoundsChart(row.Rounds, "r" + club + std::to_string(golfer.RecordNumber))
      << "</td></tr>\n";
}

// Links to the first golfer of each first letter: only in the members' order, where a letter's
// golfers stand together.
std::vector<std::string> WriteLetterLinks(std::ostream& out, const std::vector<BoardRow>& rows) {
  std::vector<std::string> ids(rows.size());
  if (rows.empty()) return ids;
  out << "<nav aria-label=\"Golfers by the first letter of their names\"><p>";
  for (size_t n = 0; n < rows.size(); ++n) {
    if (rows[n].Letter.empty() || (n > 0 && rows[n].Letter == rows[n - 1].Letter)) continue;
    ids[n] = LetterId(rows[n].Letter);
    out << " <a href=\"#" << ids[n] << "\">" << HtmlText(rows[n].Letter) << "</a>";
  }
  out << "</p></nav>\n";
  return ids;
}

void WriteClubLinks(std::ostream& out, const BoardSettings& settings) {
  out << "<nav aria-label=\"Clubs\"><p>";
  for (size_t club = 0; club < settings.Clubs.size(); ++club) {
    out << (club == 0 ? "" : " &middot; ") << "<a href=\"#club" << club + 1 << "\">"
        << HtmlText(settings.Clubs[club]) << "</a>";
  }
  out << "</p></nav>\n";
}

std::string Legend(const char* kind) {
  return std::string("<p class=\"legend ") + kind +
         "\">Each chart shows a golfer's recent rounds, oldest at the left, as score "
         "differentials (score &minus; course rating), on the golfer's own scale, whose top and "
         "foot stand beside it: the highest and the lowest round, widened to six strokes around "
         "rounds closer together. " +
         LegendDot("c") +
         " a filled dot: counted towards the handicap (the ten lowest of the last twenty; all of "
         "them up to ten), " +
         LegendDot("u") +
         " a hollow square: not counted. Beside a handicap, its change at the last posting of "
         "scores (&#9660; down, &#9650; up, &plusmn;0 unchanged). A plus handicap (+2) is "
         "better than scratch.</p>\n";
}

void WriteTable(std::ostream& out, const BoardSettings& settings, const BoardTable& table,
                const std::vector<std::string>& ids, const std::vector<BoardRow>& all) {
  const std::string title = HtmlText(settings.Title);
  const size_t columns = table.ClubColumn ? 5 : 4;
  out << (table.ClubColumn ? "<table class=\"clubs\">" : "<table>") << "\n<caption>"
      << HtmlText(table.Caption) << "</caption>\n";
  // On paper this first row carries the title, the date and the caption onto every page.
  out << "<thead><tr class=\"running\"><td colspan=\"" << columns << "\">" << title << " &middot; "
      << "<time datetime=\"" << settings.Made.Machine << "\">" << settings.Made.Shown
      << "</time><span class=\"cap\">" << HtmlText(table.Running) << "</span></td></tr>\n"
      << "<tr><th scope=\"col\">Name</th>";
  if (table.ClubColumn) out << "<th scope=\"col\" class=\"club\">Club</th>";
  out << "<th scope=\"col\" class=\"n s\">Scores to date</th><th scope=\"col\" "
         "class=\"n h\">Handicap</th><th scope=\"col\" class=\"r\">Recent rounds</th></tr>"
         "</thead>\n<tbody>\n";
  for (const BoardRow* row : table.Rows) {
    const size_t n = static_cast<size_t>(row - all.data());
    WriteRow(out, settings, table, *row, table.LetterIds ? ids[n] : "");
  }
  out << "</tbody>\n</table>\n";
}

std::string OrderWords(BoardOrder order) {
  return order == BoardOrder::Name ? ", by name" : ", by handicap, the lowest first";
}

// The committee's notes: what the marks and flags of the list add up to, said plainly when there
// are none, and the postings taken back.
void WriteCommitteeNotes(std::ostream& out, const BoardSettings& settings,
                         const std::vector<BoardRow>& rows,
                         const std::vector<ClubHistory>& history) {
  size_t marked = 0;
  size_t stale = 0;
  for (const BoardRow& row : rows) {
    marked += IsMarked(row.Golfer->Record) ? 1 : 0;
    stale += row.Rounds.Handicap != row.Golfer->Record.Handicap ? 1 : 0;
  }
  out << "<section class=\"notes\" aria-labelledby=\"notes\"><h2 id=\"notes\">For the "
         "committee</h2>\n<p>"
      << (marked == 0
              ? std::string("No golfer is marked for deletion")
              : Plural(marked, "golfer") + (marked == 1 ? " is" : " are") + " marked for deletion")
      << ".</p>\n<p>"
      << (stale == 0 ? std::string("Every stored handicap agrees with its rounds")
                     : Plural(stale, "stored handicap") + (stale == 1 ? " differs" : " differ") +
                           " from " + (stale == 1 ? "its" : "their") + " rounds")
      << ".</p>\n";
  std::string taken;
  for (size_t club = 0; club < history.size(); ++club) {
    for (const PostingSummary& posting : history[club].Postings) {
      if (posting.Now != PostingSummary::State::TakenBack) continue;
      taken += "<li>";
      if (club < settings.Clubs.size()) taken += HtmlText(settings.Clubs[club]) + ": ";
      taken += HtmlText(posting.Day) + " " + HtmlText(posting.Time) + ", " +
               HtmlText(posting.FileName) + ", " + Plural(posting.Golfers, "golfer") + ", " +
               Plural(posting.Rounds, "round") + ", taken back</li>\n";
    }
  }
  if (!taken.empty()) out << "<h3>Postings taken back</h3>\n<ul>\n" << taken << "</ul>\n";
  out << "</section>\n";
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

void WriteBoard(std::ostream& out, const BoardSettings& settings, std::vector<BoardGolfer> golfers,
                const std::vector<ClubHistory>& history) {
  std::vector<BoardRow> rows;
  rows.reserve(golfers.size());
  for (const BoardGolfer& golfer : golfers) {
    BoardRow row;
    row.Golfer = &golfer;
    row.Rounds = HandicapOfRounds(golfer.Record.Rounds, golfer.Record.TotalScores);
    const std::string last = ShownText(golfer.Record.LastName);
    const std::string first = ShownText(golfer.Record.FirstName);
    row.SortName = !last.empty() ? last : !first.empty() ? first : ShownText(golfer.Record.KeyName);
    if (!last.empty()) row.SortRest = first;
    row.Letter = IndexLetter(row.SortName);
    if (static_cast<size_t>(golfer.Club) < history.size()) {
      const auto& changes = history[golfer.Club].Changes;
      const auto found = changes.find(ExportText(golfer.Record.KeyName));
      // A handicap changed since, by hand, makes the posting's change no longer the last.
      if (found != changes.end() && found->second.After == golfer.Record.Handicap) {
        row.Change = &found->second;
      }
    }
    rows.push_back(std::move(row));
  }
  SortRows(rows, settings.Order);

  const std::string title = HtmlText(settings.Title);
  const bool severalClubs = settings.Clubs.size() > 1;
  out << Head << "<title>" << title << "</title>\n" << BoardStyle << "</head>\n<body>\n<main>\n";
  out << "<h1>" << title << "</h1>\n";
  out << "<p class=\"made\">Made on <time datetime=\"" << settings.Made.Machine << "\">"
      << settings.Made.Shown << "</time>.</p>\n";
  std::vector<std::string> ids(rows.size());
  if (settings.Order == BoardOrder::Name) {
    ids = WriteLetterLinks(out, rows);
  } else if (settings.Order == BoardOrder::Club && !settings.Clubs.empty()) {
    WriteClubLinks(out, settings);
  }
  out << Legend("screen");

  if (settings.Order == BoardOrder::Club && !settings.Clubs.empty()) {
    for (size_t club = 0; club < settings.Clubs.size(); ++club) {
      BoardTable table;
      for (const BoardRow& row : rows) {
        if (static_cast<size_t>(row.Golfer->Club) == club) table.Rows.push_back(&row);
      }
      // The section's heading names the club on screen; on paper the running title does.
      table.Caption = Plural(table.Rows.size(), "golfer") + OrderWords(BoardOrder::Handicap);
      table.Running = settings.Clubs[club] + ": " + table.Caption;
      out << "<section class=\"club\" aria-labelledby=\"club" << club + 1 << "\"><h2 id=\"club"
          << club + 1 << "\">" << HtmlText(settings.Clubs[club]) << "</h2>\n";
      WriteTable(out, settings, table, ids, rows);
      out << "</section>\n";
    }
  } else {
    BoardTable table;
    for (const BoardRow& row : rows) table.Rows.push_back(&row);
    table.Caption = Plural(rows.size(), "golfer");
    if (severalClubs) table.Caption += " of " + Plural(settings.Clubs.size(), "club");
    table.Caption += OrderWords(settings.Order);
    table.Running = table.Caption;
    table.ClubColumn = !settings.Clubs.empty();
    table.LetterIds = settings.Order == BoardOrder::Name;
    WriteTable(out, settings, table, ids, rows);
  }
  out << Legend("paper");
  if (settings.Committee) WriteCommitteeNotes(out, settings, rows, history);
  out << "</main>\n</body>\n</html>\n";
}
