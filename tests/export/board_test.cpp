// The handicap board (golf-export --html) read back with Python's html.parser (read_board.py):
// names, handicaps and rows in order, the committee's flags, charts on one scale with the counted
// rounds marked, letter links, several clubs on one page, nothing from outside the page.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "export/board_chart.h"
#include "export/board_clock.h"
#include "export/export_fields.h"
#include "export/html_board.h"
#include "export_fixtures.h"

namespace {

// Differentials to rounds, most recent first, at a course rating of 72.
std::vector<Round> Rounds(const std::vector<int>& differentials) {
  std::vector<Round> rounds;
  for (int d : differentials) rounds.push_back({static_cast<int16_t>(72 + d), 72});
  return rounds;
}

// Texts with every character HTML gives a meaning; the worked example of twelve rounds (the
// 30 of round 4 and the 25 of round 8 do not count); eleven equal differentials, of which the
// oldest is left out; a count above 20 of which the ten 3s count; a stale stored handicap on a
// marked golfer; no rounds for a count of 0 or below (one with a stale handicap); a plus
// handicap; a golfer known only by the key name.
std::vector<GolferRecord> Club() {
  std::vector<int> alternate;
  for (int k = 1; k <= 20; ++k) alternate.push_back(k % 2 == 0 ? 3 : 9);
  return {
      Golfer("ZED \"Q\" & <Z>", "", "O'Brien>", "<b>", '*', 1, 5, Rounds({18})),
      Golfer("<SCRIPT>", "", "&amp;", "\"Jo\"", ' ', 12, 11,
             Rounds({20, 5, 12, 30, 8, 15, 10, 25, 7, 14, 9, 11})),
      Golfer("TIE", "", "Tie", "", ' ', 11, 10, Rounds(std::vector<int>(11, 10))),
      Golfer("BROWN", "", "Brown", "", ' ', 25, 3, Rounds(alternate)),
      Golfer("ADAMS", "", "Adams", "", ' ', 0, 0, {}),
      Golfer("CLARK", "", "Clark", "", ' ', -2, 4, Rounds({10})),
      Golfer("PLUS PAT", "", "Plus", "Pat", ' ', 1, -3, Rounds({-3})),
      Golfer("KEY ONLY", "", "", "", ' ', 1, 19, Rounds({20})),
  };
}

std::vector<std::string> Lines(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(kind + " ", 0) == 0) found.push_back(line.substr(kind.size() + 1));
  }
  return found;
}

std::vector<std::string> Board(const std::vector<std::string>& args) {
  setenv("SOURCE_DATE_EPOCH", "1798156800", 1);
  ExportRun run = Export(args);
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> page = ReadBack("read_board.py", run.Out);
  EXPECT_EQ(Lines(page, "error"), std::vector<std::string>{});
  EXPECT_EQ(Lines(page, "reader"), std::vector<std::string>{});
  for (const char* outside : {"http:", "https:", "//", "<script", "<SCRIPT>"}) {
    EXPECT_EQ(run.Out.find(outside), std::string::npos) << outside;
  }
  return page;
}

// The first cell of each body row.
std::vector<std::string> Names(const std::vector<std::string>& page) {
  std::vector<std::string> names;
  const std::vector<std::string> rows = Lines(page, "row");
  for (size_t n = 2; n < rows.size(); ++n) names.push_back(rows[n].substr(0, rows[n].find(" | ")));
  return names;
}

TEST(BoardTest, ThePublicPageShowsNamesAsWrittenPlusHandicapsAndNoFlags) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  std::vector<std::string> page = Board({"--html", "--title", "Club <\"&\"> list"});
  EXPECT_EQ(Lines(page, "doctype"), std::vector<std::string>{"DOCTYPE html"});
  EXPECT_EQ(Lines(page, "lang"), std::vector<std::string>{"en"});
  EXPECT_EQ(Lines(page, "charset"), std::vector<std::string>{"utf-8"});
  EXPECT_EQ(Lines(page, "title"), std::vector<std::string>{"Club <\"&\"> list"});
  EXPECT_EQ(Lines(page, "h1"), std::vector<std::string>{"Club <\"&\"> list"});
  EXPECT_EQ(Lines(page, "p").at(0), "Made on 2026-12-25 at 00:00 UTC.");
  EXPECT_EQ(Lines(page, "caption"), std::vector<std::string>{"8 golfers, by key name"});
  EXPECT_EQ(
      Lines(page, "row"),
      (std::vector<std::string>{
          "Club <\"&\"> list · 2026-12-25 at 00:00 UTC",
          "Name | Scores to date | Handicap | Recent rounds [−3 at the foot to 30 at the top]",
          "\"Jo\" &amp; | 12 | 11 | chart xxxxoxxxoxxx line 12",
          "Adams | 0 |  [–] [no rounds yet] | ",
          "Brown | 25 | 3 | chart xoxoxoxoxoxoxoxoxoxo line 20",
          "Clark | -2 |  [–] [no rounds yet] | ",
          "KEY ONLY | 1 | 19 | chart x line 0",
          "Pat Plus | 1 | +3 | chart x line 0",
          "Tie | 11 | 10 | chart oxxxxxxxxxx line 11",
          "<b> O'Brien> | 1 | 5 | chart x line 0",
      }));
  EXPECT_EQ(Lines(page, "link"), (std::vector<std::string>{"#x3c <", "#A A", "#B B", "#C C", "#K K",
                                                           "#P P", "#T T", "#Z Z"}));
  EXPECT_EQ(Lines(page, "alt").at(0),
            "Score differentials of 12 rounds, oldest first: 11 counted, 9 counted, 14 counted, "
            "7 counted, 25, 10 counted, 15 counted, 8 counted, 30, 12 counted, 5 counted, 20 "
            "counted. The 10 lowest count towards the handicap.");
  EXPECT_EQ(Lines(page, "alt").at(5),
            "Score differentials of 1 round, oldest first: 18 counted. It counts towards the "
            "handicap.");
}

TEST(BoardTest, TheCommitteeCopyShowsTheMarksAndTheStaleHandicaps) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  const std::vector<std::string> rows = Lines(Board({"--html", "--committee"}), "row");
  EXPECT_EQ(rows.at(5), "Clark | -2 |  [–] [no rounds yet] [stored 4] | ");
  EXPECT_EQ(rows.back(),
            "<b> O'Brien> [marked for deletion] | 1 | 5 [recomputed 17] | chart x line 0");
  EXPECT_EQ(rows.at(7), "Pat Plus | 1 | +3 | chart x line 0");
}

// Golfers without rounds have no handicap yet: last, in key order, whatever they store.
TEST(BoardTest, ByHandicapRanksTheStoredHandicapsAndPutsNoRoundsLast) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  std::vector<std::string> page = Board({"--by", "handicap", "--html"});
  EXPECT_EQ(Names(page), (std::vector<std::string>{"Pat Plus", "Brown", "<b> O'Brien>", "Tie",
                                                   "\"Jo\" &amp;", "KEY ONLY", "Adams", "Clark"}));
  EXPECT_EQ(Lines(page, "link"), std::vector<std::string>{});
  EXPECT_EQ(Lines(page, "caption"),
            std::vector<std::string>{"8 golfers, by handicap, the lowest first"});
}

// One scale for the page: a differential stands as high in every chart, the page's highest at
// the top and its lowest at the foot.
TEST(BoardTest, EveryChartSharesOneScale) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  const std::vector<std::string> heights = Lines(Board({"--html"}), "heights");
  ASSERT_EQ(heights.size(), 6u);
  // Oldest first: 11 9 14 7 25 10 15 8 30 12 5 20.
  std::vector<std::string> worked;
  std::istringstream in(heights[0]);
  for (std::string y; in >> y;) worked.push_back(y);
  ASSERT_EQ(worked.size(), 12u);
  EXPECT_EQ(worked[8], "5");
  const std::string ten = worked[5];
  std::string tens;
  for (int k = 0; k < 11; ++k) tens += (k == 0 ? "" : " ") + ten;
  EXPECT_EQ(heights[4], tens);  // TIE
  EXPECT_EQ(heights[3], "27");  // PLUS PAT, the page's lowest
}

TEST(BoardTest, AnEmptyClubIsAPageWithAnEmptyTable) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", {});
  std::vector<std::string> page = Board({"--html"});
  EXPECT_EQ(Lines(page, "title"), std::vector<std::string>{"Handicap list"});
  EXPECT_EQ(Lines(page, "row").size(), 2u);
  EXPECT_EQ(Lines(page, "caption"), std::vector<std::string>{"0 golfers, by key name"});
}

// Two clubs on one page: a Club column named by --club or by the files' folders, key order club
// by club with letter links for each, and one ranking across both by handicap.
TEST(BoardTest, TwoClubsMakeOnePageWithAClubColumn) {
  TempFolder folder;
  std::filesystem::create_directories("north");
  std::filesystem::create_directories("south");
  WriteDataFile("north/GOLF.DAT", {Golfer("BROWN", "", "Brown", "Al", ' ', 1, 9, Rounds({9})),
                                   Golfer("ABEL", "", "Abel", "Jo", ' ', 1, 4, Rounds({4}))});
  WriteDataFile("south/GOLF.DAT", {Golfer("ABEL", "", "Abel", "Jo", ' ', 1, 6, Rounds({6})),
                                   Golfer("CRUZ", "", "Cruz", "Di", ' ', 0, 0, {})});
  std::vector<std::string> byKey = Board({"--html", "north/GOLF.DAT", "south/GOLF.DAT"});
  EXPECT_EQ(Lines(byKey, "row"),
            (std::vector<std::string>{
                "Handicap list · 2026-12-25 at 00:00 UTC",
                "Name | Club | Scores to date | Handicap | Recent rounds [4 at the foot to 9 at "
                "the top]",
                "Jo Abel | north | 1 | 4 | chart x line 0",
                "Al Brown | north | 1 | 9 | chart x line 0",
                "Jo Abel | south | 1 | 6 | chart x line 0",
                "Di Cruz | south | 0 |  [–] [no rounds yet] | ",
            }));
  EXPECT_EQ(Lines(byKey, "caption"), std::vector<std::string>{"4 golfers of 2 clubs, by key name"});
  EXPECT_EQ(Lines(byKey, "link"),
            (std::vector<std::string>{"#c1-A A", "#c1-B B", "#c2-A A", "#c2-C C"}));

  std::vector<std::string> ranked = Board({"--html", "--by", "handicap", "--club", "North & Co",
                                           "--club", "South", "north/GOLF.DAT", "south/GOLF.DAT"});
  const std::vector<std::string> rows = Lines(ranked, "row");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2], "Jo Abel | North & Co | 1 | 4 | chart x line 0");
  EXPECT_EQ(rows[3], "Jo Abel | South | 1 | 6 | chart x line 0");
  EXPECT_EQ(rows[4], "Al Brown | North & Co | 1 | 9 | chart x line 0");
  EXPECT_EQ(rows[5], "Di Cruz | South | 0 |  [–] [no rounds yet] | ");
}

// The widest row there is: the committee's flags, a club, both kinds of marks.
TEST(BoardTest, ARowIsAtMostFifteenElements) {
  TempFolder folder;
  WriteDataFile("a.dat", {Golfer("WIDE", "", "Wide", "", '*', 12, 1,
                                 Rounds({20, 5, 12, 30, 8, 15, 10, 25, 7, 14, 9, 11}))});
  WriteDataFile("b.dat", {Golfer("NONE", "", "None", "", '*', 0, 7, {})});
  std::vector<std::string> page = Board({"--html", "--committee", "a.dat", "b.dat"});
  EXPECT_EQ(Lines(page, "elements"), std::vector<std::string>{"13"});
}

// A thousand golfers of the largest rows: every text full of ampersands, twenty rounds each far
// apart, a stale handicap, the mark, the committee's copy.
TEST(BoardTest, AThousandGolfersOfTheWidestRowsStayUnderTwoMegabytes) {
  std::vector<BoardGolfer> golfers;
  for (int n = 1; n <= 1000; ++n) {
    std::vector<int> spread;
    for (int k = 0; k < 20; ++k) spread.push_back(k % 2 == 0 ? -32000 + n : 32000 - k);
    GolferRecord record = Golfer(std::string(30, '&'), "", std::string(15, '&'),
                                 std::string(10, '&'), '*', 32767, 1, Rounds(spread));
    golfers.push_back({n, record});
  }
  std::ostringstream page;
  BoardSettings settings;
  settings.Committee = true;
  settings.Made = MadeAtTime(1798156800, true);
  WriteBoard(page, settings, golfers);
  EXPECT_LT(page.str().size(), 2'000'000u);
}

// A title that closes the page's own elements stays text: a real HTML parser finds the one
// heading, holding the whole title.
TEST(BoardTest, TheTitleIsEscapedWhereverItStands) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  const std::string title = "Spring </title><h1>Closed</h1> & 'more'";
  ExportRun run = Export({"--html", "--title", title});
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> page = ReadBack("read_board.py", run.Out);
  EXPECT_EQ(Lines(page, "error"), std::vector<std::string>{});
  EXPECT_EQ(Lines(page, "title"), std::vector<std::string>{title});
  EXPECT_EQ(Lines(page, "h1"), std::vector<std::string>{title});
  EXPECT_EQ(run.Out.find("<h1>Closed"), std::string::npos);
}

// Ten rounds or fewer all count; the chart of exactly ten fills every dot.
TEST(BoardTest, AllTenRoundsOfAGolferWithTenCount) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT",
                {Golfer("TEN", "", "Ten", "", ' ', 10, 0, Rounds({1, 2, 3, 4, 5, 6, 7, 8, 9, 30})),
                 Golfer("ELEVEN", "", "Eleven", "", ' ', 11, 0,
                        Rounds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30}))});
  std::vector<std::string> charts;
  for (const std::string& row : Lines(ReadBack("read_board.py", Export({"--html"}).Out), "row")) {
    if (row.find(" | chart ") != std::string::npos)
      charts.push_back(row.substr(row.find("chart ")));
  }
  EXPECT_EQ(charts,
            (std::vector<std::string>{"chart oxxxxxxxxxx line 11", "chart xxxxxxxxxx line 10"}));
}

// golf holds at most 1000 golfers: a file of more is said to be no club's, and no page is made.
TEST(BoardTest, AFileOfMoreThanAThousandRecordsMakesNoBoard) {
  TempFolder folder;
  std::vector<GolferRecord> club;
  for (int n = 1; n <= 1001; ++n)
    club.push_back(Golfer("G" + std::to_string(n), "", "", "", ' ', 0, 0, {}));
  WriteDataFile("GOLF.DAT", club);
  ExportRun over = Export({"--html"});
  EXPECT_EQ(over.Status, 2);
  EXPECT_EQ(over.Out, "");
  EXPECT_EQ(over.Err,
            "golf-export: GOLF.DAT holds more than 1000 records, more than golf keeps; no board "
            "is made (golf-export --check says what is wrong with it)\n");
  club.pop_back();
  WriteDataFile("GOLF.DAT", club);
  ExportRun thousand = Export({"--html"});
  EXPECT_EQ(thousand.Status, 0) << thousand.Err;
  EXPECT_EQ(Lines(ReadBack("read_board.py", thousand.Out), "row").size(), 1002u)
      << "the title and header rows, and a row a golfer";
}

// The words a screen reader says for a chart read as English for every count of rounds.
TEST(BoardTest, TheChartInWordsSaysHowManyCount) {
  struct Case {
    std::vector<int> Differentials;  // most recent first
    std::string Ending;
  };
  for (const Case& c : std::vector<Case>{
           {{18}, "18 counted. It counts towards the handicap."},
           {{18, 9}, "9 counted, 18 counted. Both count towards the handicap."},
           {{1, 2, 3}, "3 counted, 2 counted, 1 counted. All 3 count towards the handicap."},
       }) {
    const GolferRecord golfer =
        Golfer("A", "", "", "", ' ', int16_t(c.Differentials.size()), 0, Rounds(c.Differentials));
    const std::string words = RoundsInWords(HandicapOfRounds(golfer.Rounds, golfer.TotalScores));
    ASSERT_GE(words.size(), c.Ending.size()) << words;
    EXPECT_EQ(words.substr(words.size() - c.Ending.size()), c.Ending) << words;
  }
}

// The moment in the page's <time>: the local offset as HTML writes it, or UTC.
TEST(BoardTest, TheMomentMadeCarriesItsZone) {
  struct Case {
    const char* Zone;
    bool Utc;
    std::string Machine;
    std::string Shown;
  };
  const char* before = std::getenv("TZ");
  const std::string saved = before == nullptr ? "" : before;
  for (const Case& c : std::vector<Case>{
           {"UTC0", true, "2026-12-25T13:45Z", "2026-12-25 at 13:45 UTC"},
           {"XYZ-2", true, "2026-12-25T13:45Z", "2026-12-25 at 13:45 UTC"},
           {"XYZ-2", false, "2026-12-25T15:45+02:00", "2026-12-25 at 15:45"},
           {"XYZ+10:30", false, "2026-12-25T03:15-10:30", "2026-12-25 at 03:15"},
       }) {
    setenv("TZ", c.Zone, 1);
    tzset();
    const MadeAt made = MadeAtTime(1798156800 + 13 * 3600 + 45 * 60, c.Utc);
    EXPECT_EQ(made.Machine, c.Machine) << c.Zone;
    EXPECT_EQ(made.Shown, c.Shown) << c.Zone;
  }
  if (before == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", saved.c_str(), 1);
  }
  tzset();
}

TEST(BoardTest, NamesAndHandicapsAsPeopleWriteThem) {
  struct Case {
    std::string Key, Last, First, Name;
  };
  for (const Case& c : std::vector<Case>{
           {"BROWN JOSé", "Brown", "José", "José Brown"},
           {"DVORáK AOIFE", " Dvorák", "Aoife", "Aoife Dvorák"},
           {"SOLO", "Solo", "", "Solo"},
           {"FIRST", "", "First", "First"},
           {"  KEY NAME", "", " ", "KEY NAME"},
       }) {
    EXPECT_EQ(PersonName(Golfer(c.Key, "", c.Last, c.First, ' ', 0, 0, {})), c.Name) << c.Key;
  }
  EXPECT_EQ(HandicapText(-3), "+3");
  EXPECT_EQ(HandicapText(0), "0");
  EXPECT_EQ(HandicapText(27), "27");
  EXPECT_EQ(HandicapText(-32768), "+32768");
}

}  // namespace
