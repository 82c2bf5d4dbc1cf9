// golf-import --scores: a results sheet posted to GOLF.DAT, checked against a model of adding a
// round written here apart from the program, its refusals, the dry run and the log that keeps a
// sheet from being posted twice.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "import_run.h"
#include "records/posting_log.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

namespace {

// Adding a round as the record's history and handicap rule say: the new pair first, the others
// one down, the twentieth dropped, the count one up; the handicap the mean of the ten lowest of
// the last twenty differentials (all of them for ten or fewer), rounded, times 0.96, rounded,
// halves to the even integer.
int16_t ModelHandicap(const std::array<Round, RoundCount>& rounds, int count) {
  // A golfer without scores has handicap 0. Returning here also keeps the mean below from dividing
  // by zero.
  if (count <= 0) return 0;
  std::vector<int> differentials;
  // The count may pass 20 while the record keeps only RoundCount pairs, so the smaller of the two
  // bounds the loop: a count of 25 reads 20 pairs, a count of 3 reads the first 3 and leaves the
  // unused places out.
  for (int k = 0; k < std::min(count, RoundCount); ++k) {
    differentials.push_back(rounds[size_t(k)].Score - rounds[size_t(k)].CourseRating);
  }
  std::sort(differentials.begin(), differentials.end());
  // After the sort the lowest differentials stand first, so the counted ones are the first ten, or
  // the whole list when it is shorter. A negative one (70 on a course rated 72 gives -2) counts
  // like the others.
  const int counted = std::min(count, 10);
  int sum = 0;
  for (int k = 0; k < counted; ++k) sum += differentials[size_t(k)];
  // The sum becomes a double before the division, or integer division would cut the mean off
  // before it could be rounded. std::nearbyint follows the rounding mode, by default halves to
  // even; std::round would take halves away from zero.
  const double average = std::nearbyint(double(sum) / counted);
  // The two roundings must stay apart. Differentials 8, 15, 17 and 18 sum to 58, mean 14.5,
  // rounded to 14, and 14 * 0.96 = 13.44 gives 13. Rounded only once, 14.5 * 0.96 = 13.92 would
  // give 14.
  return int16_t(std::nearbyint(average * 0.96));
}

// Takes the record by value and returns the changed copy, so calls can be chained to add several
// rounds, oldest first. Fields other than the rounds, the count and the handicap come out as they
// went in, which lets the tests compare whole files.
GolferRecord ModelAdd(GolferRecord record, Round round) {
  // Seen through reverse iterators, rotating by one brings the last pair to the front and moves
  // the others one place down. The next line overwrites that front pair, and so the oldest of
  // twenty is dropped.
  std::rotate(record.Rounds.rbegin(), record.Rounds.rbegin() + 1, record.Rounds.rend());
  record.Rounds[0] = round;
  ++record.TotalScores;
  // Must come last: the handicap is worked out from the rounds and the count as they are after the
  // adding.
  record.Handicap = ModelHandicap(record.Rounds, record.TotalScores);
  return record;
}

// The club the sheets are posted to: the worked example's golfer (count 3), one with 20 pairs
// and a count of 25, one without scores; reserved bytes and a mark that must stay as they are.
std::vector<GolferRecord> Club() {
  GolferRecord able =
      MakeGolfer("ABLE AL", "11-01-26", "Able", "Al", {{90, 72}, {85, 70}, {88, 71}}, 16);
  able.Reserved[0] = 0xA5;
  able.Reserved[63] = 0x5A;
  GolferRecord baker = MakeGolfer("BAKER BOB", "10-02-26", "Baker", "Bob", TwentyRounds(), 12);
  baker.TotalScores = 25;
  baker.Mark = '*';
  GolferRecord cole = MakeGolfer("COLE ANN", "", "Cole", "Ann", {}, 0);
  return {able, baker, cole};
}

// Places in the vector Club() returns, used to index both the expected records and those read
// back. They must change together with its order.
constexpr int Able = 0;
constexpr int Baker = 1;
constexpr int Cole = 2;

// The name is relative, as GOLF.DAT is in these tests, so a test makes its TempFolder before it
// calls this.
void WriteSheet(const std::string& text, const std::string& name = "results.csv") {
  WriteText(name, text);
}

ImportRun Post(std::vector<std::string> args, const std::string& sheet = "results.csv") {
  // --scores takes the argument right after it as the file, so the pair goes in front and the
  // test's own options follow.
  args.insert(args.begin(), {"--scores", sheet});
  return Import(args);
}

// The expected result is given as steps for the model, not as finished records: Adds go through
// ModelAdd, Dates replace the Date field, and a golfer in neither must come out unchanged.
struct SheetCase {
  const char* What;
  std::string Sheet;
  std::vector<std::string> Args;
  std::vector<std::pair<int, Round>> Adds;  // golfer and round, in the order they are added
  std::map<int, std::string> Dates;         // the golfers whose Date is set
};

TEST(PostScores, EachSheetGivesTheRecordsTheModelGives) {
  const SheetCase cases[] = {
      {"the worked example",
       "KeyName,Score,CourseRating\nable al,80,72\n",
       {},
       {{Able, {80, 72}}},
       {}},
      {"a golfer with 20 pairs and a count past 20",
       "KeyName,Score,CourseRating\nBAKER BOB,70,72\n",
       {},
       {{Baker, {70, 72}}},
       {}},
      {"two rows for one golfer, oldest first",
       "KeyName,Score,CourseRating\ncole ann,95,72\nable al,80,72\ncole ann,90,70\n",
       {},
       {{Cole, {95, 72}}, {Able, {80, 72}}, {Cole, {90, 70}}},
       {}},
      {"the key made from the names, --rating for the sheet",
       "LastName;FirstName;Score\nCole;Ann;88\n",
       {"--rating", "71"},
       {{Cole, {88, 71}}},
       {}},
      {"one Name column, \"First Last\" and \"Last, First\", split as the roster import splits it",
       "Name,Score,CourseRating\nAnn Cole,88,71\n\" Able ,  Al \",80,72\n",
       {},
       {{Cole, {88, 71}}, {Able, {80, 72}}},
       {}},
      {"a JSON Name with blanks around it",
       "[{\"Name\": \" Ann  Cole \", \"Score\": 91, \"CourseRating\": 70}]\n",
       {},
       {{Cole, {91, 70}}},
       {}},
      {"a rating a row gives wins over --rating",
       "KeyName,Score,CourseRating\ncole ann,88,\nable al,80,69\n",
       {"--rating", "71"},
       {{Cole, {88, 71}}, {Able, {80, 69}}},
       {}},
      {"dates: ISO and mm-dd-yy, --date for rows without one, the last row's for a golfer",
       "KeyName,Score,CourseRating,Date\nable al,80,72,2026-12-20\ncole ann,90,70,\n"
       "able al,82,72,12-21-26\n",
       {"--date", "12-19-26"},
       {{Able, {80, 72}}, {Cole, {90, 70}}, {Able, {82, 72}}},
       {{Able, "12-21-26"}, {Cole, "12-19-26"}}},
      {"a date older than the golfer's leaves the later one, 99 being 1999",
       "KeyName,Score,CourseRating,Date\nable al,80,72,10-15-26\nbaker bob,70,72,12-31-99\n"
       "cole ann,90,70,2026-12-01\ncole ann,91,70,2026-11-30\n",
       {},
       {{Able, {80, 72}}, {Baker, {70, 72}}, {Cole, {90, 70}}, {Cole, {91, 70}}},
       {{Cole, "12-01-26"}}},
      {"--date in ISO",
       "KeyName,Score,CourseRating\ncole ann,90,70\n",
       {"--date", "2027-01-05"},
       {{Cole, {90, 70}}},
       {{Cole, "01-05-27"}}},
      {"decimals rounded as golf rounds a typed number, halves to even",
       "KeyName,Score,CourseRating\nable al,80,71.5\ncole ann,90.5,70.4\n",
       {},
       {{Able, {80, 72}}, {Cole, {90, 70}}},
       {}},
      {"JSON with the same names",
       "[{\"KeyName\": \"able al\", \"Score\": 80, \"CourseRating\": 72, \"Date\": "
       "\"2026-12-20\"},\n"
       " {\"LastName\": \"Cole\", \"FirstName\": \"Ann\", \"Score\": 91, \"CourseRating\": 70}]\n",
       {},
       {{Able, {80, 72}}, {Cole, {91, 70}}},
       {{Able, "12-20-26"}}},
      {"a byte-order mark, CR LF, semicolons and blanks around the cells",
       "\xEF\xBB\xBF Key name ; Score ; Course Rating \r\n  cole ann ; 85 ; 70 \r\n",
       {},
       {{Cole, {85, 70}}},
       {}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    WriteGolfers("GOLF.DAT", Club());
    WriteSheet(c.Sheet);
    std::vector<GolferRecord> expected = Club();
    for (const auto& [golfer, round] : c.Adds)
      expected[size_t(golfer)] = ModelAdd(expected[size_t(golfer)], round);
    for (const auto& [golfer, date] : c.Dates) expected[size_t(golfer)].Date = FitField(date, 8);

    ImportRun run = Post(c.Args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(expected)) << run.Out << run.Err;
    if (std::string(c.What) == "the worked example") {
      EXPECT_EQ(expected[Able].Handicap, 13);
      EXPECT_EQ(expected[Able].TotalScores, 4);
    }
  }
}

// Each golfer is written one way in the roster and the other way in the sheet, so both imports
// must split the names into the same key, or the row would be refused as not in GOLF.DAT.
TEST(PostScores, ANameColumnFindsTheGolfersTheRosterImportAddedFromOne) {
  TempFolder folder;
  WriteText("roster.csv", "Name\nLinda Baker\n\"Castillo, Ray\"\n");
  ASSERT_EQ(Import({"roster.csv"}).Status, 0);
  WriteSheet("Name,Score,CourseRating\n\"Baker, Linda\",97,71\nray castillo,79,71\n");
  ImportRun run = Post({});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("results.csv:2: BAKER LINDA: added (97, 71)"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("results.csv:3: CASTILLO RAY: added (79, 71)"), std::string::npos)
      << run.Out;
}

// A name is taken when exactly one golfer of the club has it, in either order; two golfers of
// one name are refused with both keys, whatever their keys; a KeyName cell decides alone; a name
// not found is answered with the keys nearest it, however far.
TEST(PostScores, ANameIsTakenOnlyWhenOneGolferHasIt) {
  TempFolder folder;
  WriteText("roster.csv",
            "KeyName,LastName,FirstName\nSMITH JOHN,Smith,John\nSMITH JOHN 2,Smith,John\n"
            "NGUYEN VAN MINH,Nguyen,Van Minh\n");
  ASSERT_EQ(Import({"roster.csv"}).Status, 0);
  WriteSheet("Player,Gross,CR\nJohn Smith,80,71\n");
  ImportRun run = Post({"--dry-run"});
  EXPECT_EQ(run.Status, 1) << run.Out;
  EXPECT_NE(run.Err.find("results.csv:2: \"John Smith\" could be \"SMITH JOHN\" and \"SMITH "
                         "JOHN 2\": name the golfer by a KeyName column"),
            std::string::npos)
      << run.Err;
  WriteSheet("LastName,FirstName,Gross,CR\nSmith,John,80,71\n");
  run = Post({"--dry-run"});
  EXPECT_NE(run.Err.find("could be \"SMITH JOHN\" and \"SMITH JOHN 2\""), std::string::npos)
      << run.Err;
  WriteSheet("KeyName,Player,Gross,CR\nSMITH JOHN 2,John Smith,80,71\n");
  run = Post({"--dry-run"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("SMITH JOHN 2: would add (80, 71)"), std::string::npos) << run.Out;
  WriteSheet("Player,Gross,CR\nNguyen Van Minh,80,71\nVan Minh Nguyen,81,71\n");
  run = Post({"--dry-run"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("results.csv:2: NGUYEN VAN MINH: would add (80, 71), (81, 71)"),
            std::string::npos)
      << run.Out;
  WriteSheet("Player,Gross,CR\nMinh Nguyen,80,71\n");
  run = Post({"--dry-run"});
  EXPECT_NE(run.Err.find("\"Minh Nguyen\" is not in GOLF.DAT by any key its name makes; the "
                         "nearest key name"),
            std::string::npos)
      << run.Err;
}

TEST(PostScores, TheRealRunSaysEachGolferThenOneSummaryLine) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  WriteSheet(
      "KeyName,Score,CourseRating,Date\nable al,80,72,12-20-26\nbaker bob,70,72,\n"
      "able al,84,71,12-21-26\n");
  ImportRun run = Post({});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "results.csv:2: ABLE AL: added (80, 72), (84, 71): scores to date 3 → 5, handicap "
            "16 → 13, date 11-01-26 → 12-21-26\n"
            "results.csv:3: BAKER BOB: added (70, 72): scores to date 25 → 26, handicap 12 → 9\n");
  // The summary goes to standard error, the golfers to standard output. Both are compared whole,
  // so an extra line in either fails.
  EXPECT_EQ(run.Err,
            "golf-import: 2 golfers, 3 rounds posted from results.csv and logged in POSTED.LOG; "
            "GOLF.DAT holds 3\n");
}

// --rating with a fraction is rounded as a cell's is, and said as a cell's is.
TEST(PostScores, ARatingGivenWithAFractionIsRoundedAndSaidSo) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  WriteSheet("KeyName,Score\nable al,80\n");
  ImportRun run = Post({"--rating", "71.4"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("golf-import: results.csv: note: --rating 71.4 rounded to 71, as golf "
                         "rounds a typed number\n"),
            std::string::npos)
      << run.Err;
  std::vector<GolferRecord> expected = Club();
  expected[Able] = ModelAdd(expected[Able], {80, 71});
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(expected));
}

// A sheet's file name reaches the terminal escaped wherever it is said, the summary too: a tab,
// a line end or an Esc in it cannot split a line or start a terminal sequence.
TEST(PostScores, TheSheetsFileNameIsShownEscaped) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  const std::string name = "a\tb\x1B[31m\nc.csv";
  WriteSheet("KeyName,Score,CourseRating\nable al,80,72\n", name);
  ImportRun run = Post({}, name);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "golf-import: 1 golfer, 1 round posted from a\\x09b\\x1B[31m\\x0Ac.csv and logged "
            "in POSTED.LOG; GOLF.DAT holds 3\n");
  ImportRun missing = Post({}, "\x1B]0;x\a.csv");
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Err,
            "golf-import: cannot open \\x1B]0;x\\x07.csv: No such file or directory; nothing was "
            "posted\n");
}

// A partial record after the last whole one is left out of the new GOLF.DAT, and said, as the
// roster import says it.
TEST(PostScores, APartialLastRecordIsLeftOutAndSaidSo) {
  TempFolder folder;
  std::vector<uint8_t> bytes = DataFileBytes(Club());
  bytes.insert(bytes.end(), 5, 'x');
  WriteBytes("GOLF.DAT", bytes);
  WriteSheet("KeyName,Score,CourseRating\nable al,80,72\n");
  const std::string note =
      "golf-import: GOLF.DAT: note: it ends in 5 bytes that are not a whole record; the new file "
      "leaves them out\n";
  for (bool dryRun : {true, false}) {
    ImportRun run =
        Post(dryRun ? std::vector<std::string>{"--dry-run"} : std::vector<std::string>{});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find(note), std::string::npos) << run.Err;
  }
  std::vector<GolferRecord> expected = Club();
  expected[Able] = ModelAdd(expected[Able], {80, 72});
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(expected));
}

// "Nothing was written" holds in a folder without GOLF.DAT too: the refused run makes none.
TEST(PostScores, ARefusedPostingInAFolderWithoutGolfDatLeavesNoFile) {
  TempFolder folder;
  WriteSheet("KeyName,Score,CourseRating\nable al,80,72\n");
  ImportRun run = Post({});
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_TRUE(run.Err.ends_with(
      "golf-import: 1 refusal; nothing was written (there is no GOLF.DAT here)\n"))
      << run.Err;
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  EXPECT_FALSE(std::filesystem::exists("POSTED.LOG"));
  // An empty GOLF.DAT is there, holding no golfer.
  WriteGolfers("GOLF.DAT", {});
  run = Post({});
  EXPECT_TRUE(run.Err.ends_with("nothing was written (GOLF.DAT holds 0)\n")) << run.Err;
}

TEST(PostScores, TheDryRunSaysTheSameAndLeavesTheFolderAsItWas) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
  WriteSheet("KeyName,Score,CourseRating\nable al,80,72\n");
  ImportRun run = Post({"--dry-run"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "results.csv:2: ABLE AL: would add (80, 72): scores to date 3 → 4, handicap 16 → 13\n");
  EXPECT_EQ(run.Err,
            "golf-import: dry run: 1 golfer, 1 round would be posted; nothing was written\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), before);
  // A logged sheet is refused without --again, so a log written by the dry run would make the real
  // run below fail.
  EXPECT_FALSE(std::filesystem::exists("POSTED.LOG"));
  EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
  // Not posted, so the real run still posts it.
  EXPECT_EQ(Post({}).Status, 0);
}

TEST(PostScores, EveryRefusalIsListedAndNothingIsWritten) {
  struct Case {
    const char* What;
    std::string Sheet;
    std::vector<std::string> Args;
    std::vector<std::string> Said;
  };
  const std::string header = "KeyName,Score,CourseRating,Date\n";
  // One row more than 20 rounds for each of 1000 golfers, as CSV and as JSON.
  std::string tooManyCsv = header;
  std::string tooManyJson = "[";
  for (int k = 0; k <= 20000; ++k) {
    tooManyCsv += "able al,80,72,\n";
    tooManyJson +=
        std::string(k ? "," : "") + "\n{\"KeyName\":\"able al\",\"Score\":80,\"CourseRating\":72}";
  }
  tooManyJson += "]";
  const Case cases[] = {
      {"more rows than a full club keeps rounds",
       tooManyCsv,
       {},
       {"golf-import: results.csv:20002: more than 20000 rows, more rounds than golf keeps for a "
        "full club; nothing after this one was read\n"}},
      {"more objects than a full club keeps rounds",
       tooManyJson,
       {},
       {"golf-import: results.csv:20002: more than 20000 objects; nothing after this one was "
        "read\n"}},
      {"a golfer not in GOLF.DAT, with the nearest keys",
       header + "bakker bob,80,72,\nzzz,80,72,\n",
       {},
       {"golf-import: results.csv:2: \"BAKKER BOB\" is not in GOLF.DAT; the nearest key name is "
        "\"BAKER BOB\"\n",
        "golf-import: results.csv:3: \"ZZZ\" is not in GOLF.DAT; the nearest key names are "
        "\"ABLE AL\", \"COLE ANN\" and \"BAKER BOB\"\n"}},
      {"a key made from a Name column that nobody has, with the nearest keys",
       "Name,Score,CourseRating\nBob Bakker,80,72\n",
       {},
       {"golf-import: results.csv:2: \"Bob Bakker\" is not in GOLF.DAT by any key its name makes; "
        "the nearest key name is \"BAKER BOB\"\n"}},
      {"scores and ratings that are no 16-bit number",
       header + "able al,40000,72,\ncole ann,eighty,72,\nable al,80,-32768.6,\n",
       {},
       {"golf-import: results.csv:2: ABLE AL: Score: \"40000\" is out of range: golf keeps whole "
        "numbers from -32768 to 32767\n",
        "golf-import: results.csv:3: COLE ANN: Score: \"eighty\" is not a number\n",
        "golf-import: results.csv:4: ABLE AL: CourseRating: \"-32768.6\" is out of range: golf "
        "keeps whole numbers from -32768 to 32767\n"}},
      // Past a double's range: never read as 0.
      {"numbers past a double's range",
       header + "able al,1e400,72,\ncole ann,80,-1e400,\nable al," + std::string(400, '9') +
           ",72,\n",
       {},
       {"golf-import: results.csv:2: ABLE AL: Score: \"1e400\" is out of range: golf keeps whole "
        "numbers from -32768 to 32767\n",
        "golf-import: results.csv:3: COLE ANN: CourseRating: \"-1e400\" is out of range: golf "
        "keeps whole numbers from -32768 to 32767\n",
        "golf-import: results.csv:4: ABLE AL: Score: \"" + std::string(400, '9') +
            "\" is out of range: golf keeps whole numbers from -32768 to 32767\n"}},
      {"JSON numbers past a double's range",
       "[{\"KeyName\":\"able al\",\"Score\":1e400,\"CourseRating\":72},\n"
       "{\"KeyName\":\"able al\",\"Score\":80,\"CourseRating\":-1E+400}]",
       {},
       {"golf-import: results.csv:1: ABLE AL: Score: \"1e400\" is out of range: golf keeps whole "
        "numbers from -32768 to 32767\n",
        "golf-import: results.csv:2: ABLE AL: CourseRating: \"-1E+400\" is out of range: golf "
        "keeps whole numbers from -32768 to 32767\n"}},
      {"a row without a score, one without a rating",
       header + "able al,,72,\ncole ann,80,,\n",
       {},
       {"golf-import: results.csv:2: ABLE AL: Score: no score\n",
        "golf-import: results.csv:3: COLE ANN: CourseRating: no course rating, and no --rating for "
        "the "
        "sheet\n"}},
      {"no rating column and no --rating",
       "KeyName,Score\nable al,80\n",
       {},
       {"golf-import: results.csv:1: no CourseRating column: give one, or --rating N for every "
        "row\n"}},
      {"dates that cannot be read",
       header + "able al,80,72,31-12-26\ncole ann,80,72,2026-1x-05\nable al,80,72,2026-02-30\n",
       {},
       {"golf-import: results.csv:2: ABLE AL: Date: \"31-12-26\" is not a date golf-import can "
        "read: "
        "write it mm-dd-yy or YYYY-MM-DD\n",
        "golf-import: results.csv:3: COLE ANN: Date: \"2026-1x-05\" is not a date golf-import can "
        "read",
        "golf-import: results.csv:4: ABLE AL: Date: \"2026-02-30\" is not a day of the "
        "calendar\n"}},
      {"no golfer named",
       "KeyName,Score,CourseRating\n,80,72\n",
       {},
       {"golf-import: results.csv:2: KeyName: no key name, and no last or first name to make "
        "one from\n"}},
      {"a sheet without rows", header, {}, {"golf-import: results.csv: holds no scores to post\n"}},
      {"JSON that is not an array of objects",
       "[{\"KeyName\": \"able al\"}, 7]",
       {},
       {"golf-import: results.csv:1: each item must be an object\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    WriteGolfers("GOLF.DAT", Club());
    const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
    WriteSheet(c.Sheet);
    for (bool dryRun : {true, false}) {
      std::vector<std::string> args = c.Args;
      if (dryRun) args.push_back("--dry-run");
      ImportRun run = Post(args);
      EXPECT_EQ(run.Status, 1) << run.Err;
      for (const std::string& said : c.Said)
        EXPECT_NE(run.Err.find(said), std::string::npos) << run.Err;
      EXPECT_NE(run.Err.find("; nothing was written (GOLF.DAT holds 3)\n"), std::string::npos);
      EXPECT_EQ(FileBytes("GOLF.DAT"), before);
      EXPECT_FALSE(std::filesystem::exists("POSTED.LOG"));
    }
  }
}

// Keys as GOLF.DAT holds them: one held twice is no golfer to post to, and of many near keys
// the three nearest are named.
TEST(PostScores, AKeyHeldTwiceIsRefusedAndThreeNearKeysAreNamed) {
  TempFolder folder;
  std::vector<GolferRecord> club = Club();
  club.push_back(club[Able]);
  for (const char* key : {"COLE ANNA", "COLE ANNE", "COLE ANNIE"})
    club.push_back(MakeGolfer(key, "", "Cole", "Ann", {}, 0));
  WriteGolfers("GOLF.DAT", club);
  const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
  WriteSheet("KeyName,Score,CourseRating\nable al,80,72\ncole an,80,72\n");
  ImportRun run = Post({});
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_NE(run.Err.find("golf-import: results.csv:2: GOLF.DAT holds \"ABLE AL\" 2 times, so "
                         "golf-import cannot tell which golfer is meant"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("golf-import: results.csv:3: \"COLE AN\" is not in GOLF.DAT; the nearest "
                         "key names are \"COLE ANN\", \"COLE ANNA\" and \"COLE ANNE\"\n"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), before);
}

// A key is compared by the 30 characters golf keeps; of many keys not found the first ten are
// answered with the nearest keys and the rest counted.
TEST(PostScores, KeysAreCutToThirtyAndUnknownOnesPastTheTenthCounted) {
  TempFolder folder;
  std::vector<GolferRecord> club = Club();
  club.push_back(MakeGolfer("WOLFESCHLEGELSTEINHAUSEN JOHAN", "", "W", "J", {}, 0));
  WriteGolfers("GOLF.DAT", club);
  WriteSheet("KeyName,Score,CourseRating\nWolfeschlegelsteinhausen Johann,80,72\n");
  ImportRun cut = Post({"--dry-run"});
  EXPECT_EQ(cut.Status, 0) << cut.Err;
  EXPECT_EQ(cut.Out.substr(0, cut.Out.find(':', 14)),
            "results.csv:2: WOLFESCHLEGELSTEINHAUSEN JOHAN");

  std::string sheet = "KeyName,Score,CourseRating\n";
  for (int k = 0; k < 13; ++k) sheet += "abel al" + std::string(size_t(k), 'x') + ",80,72\n";
  WriteSheet(sheet);
  ImportRun run = Post({});
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_NE(run.Err.find("golf-import: results.csv:11: \"ABEL ALXXXXXXXXX\" is not in GOLF.DAT; "
                         "the nearest key names are \"ABLE AL\", \"BAKER BOB\" and \"COLE ANN\"\n"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(run.Err.find("results.csv:12:"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("golf-import: results.csv: 3 more unknown golfers\n"), std::string::npos)
      << run.Err;
}

// Runs step in a child process as uid and gid 5555, which a folder's modes hold to them as
// they hold any user but the superuser; the child's exit status.
int AsOtherUser(const std::function<int()>& step) {
  pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(5555) != 0 || setuid(5555) != 0) _exit(99);
    _exit(step());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A dry run says what the real run does: where GOLF.DAT, or the folder, cannot be written, the
// real run fails, and so does the dry run, saying why.
TEST(PostScores, TheDryRunFailsWhereTheRealRunWouldOnAReadOnlyFileOrFolder) {
  struct Case {
    const char* What;
    mode_t Folder;
    mode_t File;
    const char* Said;
  };
  const Case cases[] = {
      {"GOLF.DAT read-only", 0755, 0444, "but GOLF.DAT cannot be written (Permission denied)"},
      {"the folder read-only", 0555, 0644,
       "but no file can be made in this folder (Permission denied)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    WriteGolfers("GOLF.DAT", Club());
    WriteSheet("KeyName,Score,CourseRating\nable al,80,72\n");
    WriteText("roster.csv", "KeyName\nnew one\n");
    ASSERT_EQ(chown(".", 5555, 5555), 0);
    ASSERT_EQ(chown("GOLF.DAT", 5555, 5555), 0);
    ASSERT_EQ(chmod("GOLF.DAT", c.File), 0);
    ASSERT_EQ(chmod(".", c.Folder), 0);
    const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scores", "results.csv"}, {"roster.csv"}}) {
      EXPECT_EQ(AsOtherUser([&] {
                  std::vector<std::string> dry = args;
                  dry.push_back("--dry-run");
                  const ImportRun dryRun = Import(dry);
                  const ImportRun realRun = Import(args);
                  if (realRun.Status != 2 || dryRun.Status != 2 ||
                      dryRun.Err.find(c.Said) == std::string::npos ||
                      dryRun.Err.find(", so the real run would fail; nothing was written\n") ==
                          std::string::npos) {
                    std::fprintf(stderr, "real %d: %s\ndry %d: %s\n", realRun.Status,
                                 realRun.Err.c_str(), dryRun.Status, dryRun.Err.c_str());
                    return 1;
                  }
                  return 0;
                }),
                0)
          << args.front();
    }
    EXPECT_EQ(FileBytes("GOLF.DAT"), before);
    chmod(".", 0755);
  }
}

TEST(PostScores, OptionsThatDoNotGoTogetherAreUsageErrors) {
  struct Case {
    std::vector<std::string> Args;
    const char* Said;
  };
  const Case cases[] = {
      {{"--rating", "72", "results.csv"}, "--rating, --date and --again go with --scores"},
      {{"--scores", "results.csv", "--replace"}, "--replace does not go with --scores"},
      {{"--scores", "results.csv", "other.csv"}, "\"other.csv\" is one too many"},
      // The option takes the argument after it, so the file must come first.
      {{"--scores", "--dry-run", "results.csv"},
       "--scores takes the file right after it, where \"--dry-run\" stands; give the file "
       "first: --scores results.csv --dry-run"},
      {{"--scores", "results.csv", "--rating", "high"}, "--rating needs a whole number"},
      {{"--scores", "results.csv", "--rating", "1e400"},
       "--rating: \"1e400\" is out of range: golf keeps whole numbers from -32768 to 32767"},
      {{"--scores", "results.csv", "--rating", "-1e400"}, "--rating: \"-1e400\" is out of range"},
      {{"--scores", "results.csv", "--rating", "40000"}, "--rating: \"40000\" is out of range"},
      {{"--scores", "results.csv", "--date", "tomorrow"}, "--date: \"tomorrow\" is not a date"},
  };
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  WriteSheet("KeyName,Score,CourseRating\nable al,80,72\n");
  for (const Case& c : cases) {
    ImportRun run = Import(c.Args);
    EXPECT_EQ(run.Status, 2) << c.Said;
    EXPECT_NE(run.Err.find(c.Said), std::string::npos) << run.Err;
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
}

// Reads the log with the program's own reader, which takes a pending line and the line that
// settles it as one posting with one outcome.
int PostingsSaid(LoggedPosting::Outcome outcome) {
  const std::vector<uint8_t> bytes = FileBytes("POSTED.LOG");
  const PostingHistory history = ReadPostingLog(std::string(bytes.begin(), bytes.end()));
  return int(std::count_if(history.Postings.begin(), history.Postings.end(),
                           [&](const LoggedPosting& p) { return p.Said == outcome; }));
}

TEST(PostScores, TheSameSheetIsRefusedTheSecondTimeUnlessAgain) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  const std::string sheet = "KeyName,Score,CourseRating\nable al,80,72\n";
  WriteSheet(sheet);
  ASSERT_EQ(Post({}).Status, 0);
  const std::vector<uint8_t> once = FileBytes("GOLF.DAT");
  EXPECT_EQ(DataFileRecords(once)[Able], ModelAdd(Club()[Able], {80, 72}));

  // The same contents under another name are the same sheet, also saved again by a spreadsheet
  // with a byte-order mark, CR LF, quotes, semicolons, blanks and the columns in another order;
  // the refusal names the day.
  WriteSheet(sheet, "copy.csv");
  // Cells are trimmed and columns matched by name, so this gives the same row as the first sheet.
  // Sameness is judged on what was read, not on the file's bytes.
  WriteSheet("\xEF\xBB\xBF\"Course Rating\";Score;KeyName\r\n72 ;80;\"ABLE AL\"\r\n", "saved.csv");
  for (const char* name : {"results.csv", "copy.csv", "saved.csv"}) {
    for (bool dryRun : {false, true}) {
      ImportRun run =
          Post(dryRun ? std::vector<std::string>{"--dry-run"} : std::vector<std::string>{}, name);
      EXPECT_EQ(run.Status, 1) << run.Err;
      // The message is checked in two pieces because the day between them depends on when the test
      // runs.
      EXPECT_NE(run.Err.find(std::string("golf-import: ") + name + ": posted before, on "),
                std::string::npos)
          << run.Err;
      // The name in brackets is the one the sheet was first posted under, for the copies too.
      EXPECT_NE(run.Err.find("(as \"results.csv\"), as POSTED.LOG says; --again posts it once "
                             "more\n"),
                std::string::npos)
          << run.Err;
    }
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), once);

  // The round is added a second time in full: differentials 8, 8, 18, 15 and 17, mean 13.2,
  // rounded 13, times 0.96 = 12.48, so handicap 12 with 5 scores to date.
  ImportRun again = Post({"--again"});
  EXPECT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT"))[Able],
            ModelAdd(ModelAdd(Club()[Able], {80, 72}), {80, 72}));
  EXPECT_EQ(PostingsSaid(LoggedPosting::Outcome::Posted), 2);
  EXPECT_EQ(PostingsSaid(LoggedPosting::Outcome::Unsettled), 0);

  // Another sheet is another posting: another score, or a date the first did not give.
  WriteSheet("KeyName,Score,CourseRating\nable al,81,72\n");
  EXPECT_EQ(Post({}).Status, 0);
  WriteSheet("KeyName,Score,CourseRating,Date\nable al,80,72,12-20-26\n");
  EXPECT_EQ(Post({}).Status, 0);
}

// What a posting cut short leaves: its pending line alone, with GOLF.DAT the old file, the new
// one, or neither (golf changed it since). The next run settles the first two and will not guess
// at the third.
TEST(PostScores, APostingCutShortIsSettledFromWhatGolfDatIs) {
  const std::string sheet = "KeyName,Score,CourseRating\nable al,80,72\n";
  std::vector<uint8_t> pendingOnly;
  std::vector<uint8_t> posted;
  {
    // A real posting supplies a genuine log and the new GOLF.DAT; the log is then cut back. The
    // scope ends this folder before the cases make their own.
    TempFolder folder;
    WriteGolfers("GOLF.DAT", Club());
    WriteSheet(sheet);
    ASSERT_EQ(Post({}).Status, 0);
    std::vector<uint8_t> log = FileBytes("POSTED.LOG");
    // Without its last line, "posted", and with half a line after it as a torn write leaves.
    const std::string text(log.begin(), log.end());
    // Searching with the line break in front finds "posted" only at the start of a line. Keeping
    // those two characters below leaves the pending line whole.
    const size_t second = text.find("\r\nposted\t");
    ASSERT_NE(second, std::string::npos);
    const std::string cut = text.substr(0, second + 2) + "posted\t2026";
    pendingOnly.assign(cut.begin(), cut.end());
    posted = FileBytes("GOLF.DAT");
  }
  // Cole is not in the sheet, yet one changed name is enough for GOLF.DAT to match neither the
  // file before the posting nor the one after it.
  GolferRecord changed = Club()[Cole];
  changed.FirstName = FitField("Anne", 10);
  struct Case {
    const char* What;
    std::vector<uint8_t> GolfDat;
    int Status;
    const char* Said;
    LoggedPosting::Outcome Settled;
  };
  const Case cases[] = {
      {"the old GOLF.DAT: not posted", DataFileBytes(Club()), 0, "1 round posted",
       LoggedPosting::Outcome::NotPosted},
      {"the new GOLF.DAT: posted", posted, 1, ": posted before, on ",
       LoggedPosting::Outcome::Posted},
      {"GOLF.DAT changed since", DataFileBytes({Club()[Able], Club()[Baker], changed}), 1,
       ": a posting of these scores on ", LoggedPosting::Outcome::Unsettled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    WriteBytes("GOLF.DAT", c.GolfDat);
    WriteBytes("POSTED.LOG", pendingOnly);
    WriteSheet(sheet);
    ImportRun run = Post({});
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    EXPECT_NE(run.Err.find(c.Said), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("POSTED.LOG: note: 1 line that golf-import did not write, or a crash "
                           "cut short, left unread"),
              std::string::npos)
        << run.Err;
    // Counted before --again, which logs a posting of its own. In the first case the cut posting
    // counts as NotPosted, beside the one this run has just made.
    EXPECT_EQ(PostingsSaid(c.Settled), 1);
    // Both refusals leave GOLF.DAT alone, and --again is the way past either, also where the
    // earlier posting stays unsettled.
    if (c.Status == 1) {
      EXPECT_EQ(FileBytes("GOLF.DAT"), c.GolfDat);
      EXPECT_EQ(Post({"--again"}).Status, 0);
    }
  }
}

// The log is appended to under its one name only: a second name would change with it.
TEST(PostScores, ALogOfTwoNamesOrALinkIsNotWrittenTo) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  WriteSheet("KeyName,Score,CourseRating\nable al,80,72\n");
  WriteText("POSTED.LOG", "");
  std::filesystem::create_hard_link("POSTED.LOG", "other.log");
  ImportRun run = Post({});
  EXPECT_EQ(run.Status, 2) << run.Err;
  EXPECT_NE(run.Err.find("POSTED.LOG has 2 links; golf-import appends only to a file of one name"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
  EXPECT_TRUE(FileBytes("other.log").empty());

  // Nor is one a symbolic link leads to, and the refusal says so in as many words.
  std::filesystem::remove("POSTED.LOG");
  std::filesystem::create_symlink("other.log", "POSTED.LOG");
  ImportRun linked = Post({});
  EXPECT_EQ(linked.Status, 2) << linked.Err;
  EXPECT_EQ(linked.Err,
            "golf-import: POSTED.LOG is a symbolic link, which is not followed: only a file of its "
            "own under that name is read or written; nothing was posted\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
  EXPECT_TRUE(FileBytes("other.log").empty());
}

}  // namespace
