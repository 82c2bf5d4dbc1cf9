// The handicap board (golf-export --html) read back with Python's html.parser (read_board.py):
// rows in order, handicaps, escaping, charts with the counted rounds marked, nothing from outside
// the page, and a page that grows with the club.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "export/board_chart.h"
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
// marked golfer; no rounds for a count of 0 or below.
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
      Golfer("CLARK", "", "Clark", "", ' ', -2, 0, Rounds({10})),
  };
}

std::vector<std::string> Lines(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(kind + " ", 0) == 0) found.push_back(line.substr(kind.size() + 1));
  }
  return found;
}

TEST(BoardTest, ThePageReadsBackWithRowsHandicapsAndChartsInKeyOrder) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  setenv("SOURCE_DATE_EPOCH", "1798156800", 1);
  ExportRun run = Export({"--html", "--title", "Club <\"&\"> list"});
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> page = ReadBack("read_board.py", run.Out);
  EXPECT_EQ(Lines(page, "error"), std::vector<std::string>{});
  EXPECT_EQ(Lines(page, "reader"), std::vector<std::string>{});
  EXPECT_EQ(Lines(page, "doctype"), std::vector<std::string>{"DOCTYPE html"});
  EXPECT_EQ(Lines(page, "lang"), std::vector<std::string>{"en"});
  EXPECT_EQ(Lines(page, "charset"), std::vector<std::string>{"utf-8"});
  EXPECT_EQ(Lines(page, "title"), std::vector<std::string>{"Club <\"&\"> list"});
  EXPECT_EQ(Lines(page, "h1"), std::vector<std::string>{"Club <\"&\"> list"});
  EXPECT_EQ(Lines(page, "p").at(0), "Made on 2026-12-25; 6 golfers, by key name.");
  EXPECT_EQ(Lines(page, "row"),
            (std::vector<std::string>{
                "Key name | Last name | First name | Scores to date | Handicap | Recent rounds",
                "<SCRIPT> | &amp; | \"Jo\" | 12 | 11 | chart xxxxoxxxoxxx line 12",
                "ADAMS | Adams |  | 0 | 0 | no rounds",
                "BROWN | Brown |  | 25 | 3 | chart xoxoxoxoxoxoxoxoxoxo line 20",
                "CLARK | Clark |  | -2 | 0 | no rounds",
                "TIE | Tie |  | 11 | 10 | chart oxxxxxxxxxx line 11",
                "ZED \"Q\" & <Z> [marked for deletion] | O'Brien> | <b> | 1 | 5 [recomputed 17] | "
                "chart x line 0",
            }));
  EXPECT_EQ(Lines(page, "alt").at(0),
            "Score differentials of 12 rounds, oldest first: 11 counted, 9 counted, 14 counted, "
            "7 counted, 25, 10 counted, 15 counted, 8 counted, 30, 12 counted, 5 counted, 20 "
            "counted. The 10 lowest count towards the handicap.");
  EXPECT_EQ(Lines(page, "alt").at(3),
            "Score differentials of 1 round, oldest first: 18 counted. It counts towards the "
            "handicap.");
  // Nothing from elsewhere: the texts hold none of these, so the page holds none.
  for (const char* outside : {"http:", "https:", "//", "<script", "<SCRIPT>"}) {
    EXPECT_EQ(run.Out.find(outside), std::string::npos) << outside;
  }
}

TEST(BoardTest, ByHandicapOrdersByTheStoredHandicapThenKey) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", Club());
  std::vector<std::string> keys;
  for (const std::string& row :
       Lines(ReadBack("read_board.py", Export({"--by", "handicap", "--html"}).Out), "row")) {
    keys.push_back(row.substr(0, row.find(" | ")));
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"Key name", "ADAMS", "CLARK", "BROWN",
                                      "ZED \"Q\" & <Z> [marked for deletion]", "TIE", "<SCRIPT>"}));
}

TEST(BoardTest, AnEmptyClubIsAPageWithAnEmptyTable) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", {});
  ExportRun run = Export({"--html"});
  EXPECT_EQ(run.Status, 0);
  std::vector<std::string> page = ReadBack("read_board.py", run.Out);
  EXPECT_EQ(Lines(page, "error"), std::vector<std::string>{});
  EXPECT_EQ(Lines(page, "title"), std::vector<std::string>{"Handicap list"});
  EXPECT_EQ(Lines(page, "row").size(), 1u);
  EXPECT_NE(Lines(page, "p").at(0).find("; 0 golfers, "), std::string::npos);
}

// The largest a golfer can make a row: every text full of ampersands, twenty rounds each far
// apart, a stale handicap, the mark.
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
  WriteBoard(page, BoardSettings{"Handicap list", false, "2026-12-25"}, golfers);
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
  std::vector<std::string> rows = Lines(ReadBack("read_board.py", Export({"--html"}).Out), "row");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[1].find("chart oxxxxxxxxxx line 11"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find("chart xxxxxxxxxx line 10"), std::string::npos) << rows[2];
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
  EXPECT_NE(thousand.Out.find("; 1000 golfers, "), std::string::npos);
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

}  // namespace
