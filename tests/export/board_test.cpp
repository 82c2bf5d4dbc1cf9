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
  EXPECT_EQ(Lines(page, "caption"), std::vector<std::string>{"8 golfers, by name"});
  // By last name, then first, a golfer without names by the key.
  EXPECT_EQ(Lines(page, "row"),
            (std::vector<std::string>{
                "Club <\"&\"> list · 2026-12-25 at 00:00 UTC [8 golfers, by name]",
                "Name | Scores to date | Handicap | Recent rounds",
                "\"Jo\" &amp; | 12 | 11 | chart xxxxoxxxoxxx line 12",
                "Adams | 0 |  [–] [no rounds yet] | ",
                "Brown | 25 | 3 | chart xoxoxoxoxoxoxoxoxoxo line 20",
                "Clark | -2 |  [–] [no rounds yet] | ",
                "KEY ONLY | 1 | 19 | chart x line 0",
                "<b> O'Brien> | 1 | 5 | chart x line 0",
                "Pat Plus | 1 | +3 | chart x line 0",
                "Tie | 11 | 10 | chart oxxxxxxxxxx line 11",
            }));
  EXPECT_EQ(Lines(page, "link"), (std::vector<std::string>{"#x26 &", "#A A", "#B B", "#C C", "#K K",
                                                           "#O O", "#P P", "#T T"}));
  EXPECT_EQ(Lines(page, "alt").at(0),
            "Score differentials of 12 rounds, oldest first: 11 counted, 9 counted, 14 counted, "
            "7 counted, 25, 10 counted, 15 counted, 8 counted, 30, 12 counted, 5 counted, 20 "
            "counted. The 10 lowest count towards the handicap.");
  EXPECT_EQ(Lines(page, "alt").at(3),
            "Score differentials of 1 round, oldest first: 18 counted. It counts towards the "
            "handicap.");
}

TEST(BoardTest, TheCommitteeCopyShowsTheMarksAndTheStaleHandicaps) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  const std::vector<std::string> page = Board({"--html", "--committee"});
  const std::vector<std::string> rows = Lines(page, "row");
  EXPECT_EQ(rows.at(5), "Clark | -2 |  [–] [no rounds yet] [stored 4] | ");
  EXPECT_EQ(rows.at(7),
            "<b> O'Brien> [marked for deletion] | 1 | 5 [recomputed 17] | chart x line 0");
  EXPECT_EQ(rows.at(8), "Pat Plus | 1 | +3 | chart x line 0");
  const std::vector<std::string> notes = Lines(page, "p");
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(notes.end() - 2, notes.end()),
            (std::vector<std::string>{"1 golfer is marked for deletion.",
                                      "2 stored handicaps differ from their rounds."}));

  // A clean club says so; the members' copy has no notes.
  WriteDataFile("GOLF.DAT", {Golfer("ABEL", "", "Abel", "", ' ', 1, 4, Rounds({4}))});
  const std::vector<std::string> clean = Lines(Board({"--html", "--committee"}), "p");
  EXPECT_EQ(std::vector<std::string>(clean.end() - 2, clean.end()),
            (std::vector<std::string>{"No golfer is marked for deletion.",
                                      "Every stored handicap agrees with its rounds."}));
  EXPECT_EQ(Lines(Board({"--html"}), "h2"), std::vector<std::string>{});
}

// The readers' alphabet, not code page 437's bytes: accented names among their letters, a letter
// link under the letter without its accent, and ties of handicap in the same order.
TEST(BoardTest, NamesStandInTheReadersAlphabet) {
  TempFolder folder;
  WriteDataFile(
      "GOLF.DAT",
      {
          Golfer("BYRNE SEAN", "", "Byrne", "Sean", ' ', 1, 9, Rounds({9})),
          Golfer("BÖHM KÄTHE", "", "Böhm", "Käthe", ' ', 1, 9, Rounds({9})),
          Golfer("MURPHY FIONA", "", "Murphy", "Fiona", ' ', 1, 9, Rounds({9})),
          Golfer("MÜLLER JÜRGEN", "", "Müller", "Jürgen", ' ', 1, 9, Rounds({9})),
          Golfer("NÚÑEZ ANA", "", "Núñez", "Ana", ' ', 1, 9, Rounds({9})),
          Golfer("NGUYEN MINH", "", "Nguyen", "Minh", ' ', 1, 9, Rounds({9})),
          Golfer("NÍ BHRIAIN SIOBHÁN", "", "Ní Bhriain", "Siobhán", ' ', 1, 9, Rounds({9})),
          Golfer("ÉCHE", "", "", "", ' ', 1, 2, Rounds({2})),
      });
  std::vector<std::string> alphabet = {"Käthe Böhm",         "Sean Byrne",   "ÉCHE",
                                       "Jürgen Müller",      "Fiona Murphy", "Minh Nguyen",
                                       "Siobhán Ní Bhriain", "Ana Núñez"};
  std::vector<std::string> page = Board({"--html"});
  EXPECT_EQ(Names(page), alphabet);
  EXPECT_EQ(Lines(page, "link"), (std::vector<std::string>{"#B B", "#E E", "#M M", "#N N"}));
  // ÉCHE, the lowest handicap, first; the ties in the same order as by name.
  alphabet.erase(alphabet.begin() + 2);
  alphabet.insert(alphabet.begin(), "ÉCHE");
  EXPECT_EQ(Names(Board({"--html", "--by", "handicap"})), alphabet);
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

// Each chart on its golfer's own scale: the highest round at the top, the lowest at the foot, a
// steady golfer's rounds in the middle of a span of six strokes, so that rounds three strokes
// apart stand a third of the chart apart; the scale stands beside the chart.
TEST(BoardTest, EachChartSpansItsGolfersRounds) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  const std::vector<std::string> heights = Lines(Board({"--html"}), "heights");
  ASSERT_EQ(heights.size(), 6u);
  // Oldest first: 11 9 14 7 25 10 15 8 30 12 5 20.
  EXPECT_EQ(heights[0], "22 23 19 25 9 23 18 24 5 21 27 14");
  EXPECT_EQ(heights[5], "16 16 16 16 16 16 16 16 16 16 16");  // TIE, all 10
  EXPECT_EQ(heights[4], "16");                                // PLUS PAT, one round

  std::vector<BoardGolfer> golfers = {{1, Golfer("NEAR", "", "", "", ' ', 2, 10, Rounds({13, 10}))},
                                      {2, Golfer("FAR", "", "", "", ' ', 2, 10, Rounds({-5, 44}))}};
  std::ostringstream out;
  WriteBoard(out, {}, golfers);
  const std::string page = out.str();
  EXPECT_EQ(Lines(ReadBack("read_board.py", page), "heights"),
            (std::vector<std::string>{"5 27", "23 12"}));
  EXPECT_NE(page.find("data-ax=\"44&#10;-5\""), std::string::npos);
  EXPECT_NE(page.find("data-ax=\"15&#10;9\""), std::string::npos);
  // NEAR's scale (9 to 15) is not its rounds (10 and 13): the legend may not say it is.
  EXPECT_NE(page.find("the highest and the lowest round, widened to six strokes around rounds "
                      "closer together."),
            std::string::npos);
}

TEST(BoardTest, AnEmptyClubIsAPageWithAnEmptyTable) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", {});
  std::vector<std::string> page = Board({"--html"});
  EXPECT_EQ(Lines(page, "title"), std::vector<std::string>{"Handicap list"});
  EXPECT_EQ(Lines(page, "row").size(), 2u);
  EXPECT_EQ(Lines(page, "caption"), std::vector<std::string>{"0 golfers, by name"});
}

// Two clubs on one page: a Club column named by --club or by the files' folders, one list by
// name with one letter link a letter however the clubs' letters meet, one ranking across both by
// handicap (ties of the same name in the files' order), and a section a club.
TEST(BoardTest, TwoClubsMakeOnePageWithAClubColumn) {
  TempFolder folder;
  std::filesystem::create_directories("north");
  std::filesystem::create_directories("south");
  WriteDataFile("north/GOLF.DAT", {Golfer("BROWN", "", "Brown", "Al", ' ', 1, 9, Rounds({9})),
                                   Golfer("ABEL", "", "Abel", "Jo", ' ', 1, 6, Rounds({6}))});
  WriteDataFile("south/GOLF.DAT", {Golfer("ABEL", "", "Abel", "Jo", ' ', 1, 6, Rounds({6})),
                                   Golfer("BAKER", "", "Baker", "Ann", ' ', 1, 9, Rounds({9})),
                                   Golfer("CRUZ", "", "Cruz", "Di", ' ', 0, 0, {})});
  std::vector<std::string> byName = Board({"--html", "north/GOLF.DAT", "south/GOLF.DAT"});
  EXPECT_EQ(Lines(byName, "row"),
            (std::vector<std::string>{
                "Handicap list · 2026-12-25 at 00:00 UTC [5 golfers of 2 clubs, by name]",
                "Name | Club | Scores to date | Handicap | Recent rounds",
                "Jo Abel | north | 1 | 6 | chart x line 0",
                "Jo Abel | south | 1 | 6 | chart x line 0",
                "Ann Baker | south | 1 | 9 | chart x line 0",
                "Al Brown | north | 1 | 9 | chart x line 0",
                "Di Cruz | south | 0 |  [–] [no rounds yet] | ",
            }));
  EXPECT_EQ(Lines(byName, "caption"), std::vector<std::string>{"5 golfers of 2 clubs, by name"});
  EXPECT_EQ(Lines(byName, "link"), (std::vector<std::string>{"#A A", "#B B", "#C C"}));

  for (const bool southFirst : {false, true}) {
    std::vector<std::string> args = {"--html", "--by",           "handicap",
                                     "--club", "North & Co",     "--club",
                                     "South",  "north/GOLF.DAT", "south/GOLF.DAT"};
    if (southFirst) {
      std::swap(args[4], args[6]);
      std::swap(args[7], args[8]);
    }
    const std::vector<std::string> rows = Lines(Board(args), "row");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[2], std::string("Jo Abel | ") + (southFirst ? "South" : "North & Co") +
                           " | 1 | 6 | chart x line 0");
    EXPECT_EQ(rows[3], std::string("Jo Abel | ") + (southFirst ? "North & Co" : "South") +
                           " | 1 | 6 | chart x line 0");
    EXPECT_EQ(rows[4], "Ann Baker | South | 1 | 9 | chart x line 0");
    EXPECT_EQ(rows[5], "Al Brown | North & Co | 1 | 9 | chart x line 0");
    EXPECT_EQ(rows[6], "Di Cruz | South | 0 |  [–] [no rounds yet] | ");
  }

  std::vector<std::string> byClub = Board({"--html", "--by", "club", "--club", "North & Co",
                                           "--club", "South", "north/GOLF.DAT", "south/GOLF.DAT"});
  EXPECT_EQ(Lines(byClub, "link"), (std::vector<std::string>{"#club1 North & Co", "#club2 South"}));
  EXPECT_EQ(Lines(byClub, "h2"), (std::vector<std::string>{"North & Co", "South"}));
  EXPECT_EQ(Lines(byClub, "caption"),
            (std::vector<std::string>{"2 golfers, by handicap, the lowest first",
                                      "3 golfers, by handicap, the lowest first"}));
  EXPECT_EQ(Lines(byClub, "row").at(0),
            "Handicap list · 2026-12-25 at 00:00 UTC [North & Co: 2 golfers, by handicap, the "
            "lowest first]");
  EXPECT_EQ(Names(byClub)[0], "Jo Abel");
  EXPECT_EQ(Lines(byClub, "row").at(5), "Name | Scores to date | Handicap | Recent rounds");
}

// What changed, given as the log's reader gives it: beside the handicap the change at the last
// posting, in signs and, for a screen reader, in words; nothing for a golfer no posting touched
// or whose handicap was changed since; the postings taken back in the committee's notes.
TEST(BoardTest, TheLastPostingsChangeStandsBesideTheHandicap) {
  std::vector<BoardGolfer> golfers = {
      {1, Golfer("DOWN", "", "Down", "", ' ', 3, 12, Rounds({12, 12, 12}))},
      {2, Golfer("UP", "", "Up", "", ' ', 3, 3, Rounds({3, 3, 3}))},
      {3, Golfer("SAME", "", "Same", "", ' ', 3, 7, Rounds({7, 7, 7}))},
      {4, Golfer("SINCE", "", "Since", "", ' ', 3, 5, Rounds({5, 5, 5}))},
      {5, Golfer("NONE", "", "None", "", ' ', 3, 8, Rounds({8, 8, 8}))},
      {6, Golfer("PLUS", "", "Plus", "", ' ', 1, -2, Rounds({-2}))}};
  ClubHistory history;
  history.Changes = {{"DOWN", {"2027-03-13", 14, 12}},
                     {"UP", {"2027-03-01", 2, 3}},
                     {"SAME", {"2027-02-20", 7, 7}},
                     {"SINCE", {"2027-02-20", 6, 4}},
                     {"PLUS", {"2027-03-13", 1, -2}}};
  history.Postings = {
      {"2027-03-14", "10:00:00", "spring.csv", 12, 12, PostingSummary::State::TakenBack},
      {"2027-03-13", "18:30:05", "medal <2>.csv", 40, 40, PostingSummary::State::Posted}};
  BoardSettings settings;
  settings.Committee = true;
  std::ostringstream out;
  WriteBoard(out, settings, golfers, {history});
  const std::vector<std::string> page = ReadBack("read_board.py", out.str());
  const std::vector<std::string> rows = Lines(page, "row");
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[2],
            "Down | 3 | 12 [▼2 on  [03-13-27]] [, down 2 at the posting of 2027-03-13] | "
            "chart xxx line 3");
  EXPECT_EQ(rows[3], "None | 3 | 8 | chart xxx line 3");
  EXPECT_EQ(rows[4],
            "Plus | 1 | +2 [▼3 on  [03-13-27]] [, down 3 at the posting of 2027-03-13] | "
            "chart x line 0");
  EXPECT_EQ(rows[5],
            "Same | 3 | 7 [±0] [, unchanged at the posting of 2027-02-20] | "
            "chart xxx line 3");
  EXPECT_EQ(rows[6], "Since | 3 | 5 | chart xxx line 3");
  EXPECT_EQ(rows[7],
            "Up | 3 | 3 [▲1 on  [03-01-27]] [, up 1 at the posting of 2027-03-01] | "
            "chart xxx line 3");
  EXPECT_EQ(Lines(page, "li"),
            std::vector<std::string>{
                "2027-03-14 10:00:00, spring.csv, 12 golfers, 12 rounds, taken back"});
  EXPECT_EQ(Lines(page, "error"), std::vector<std::string>{});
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
