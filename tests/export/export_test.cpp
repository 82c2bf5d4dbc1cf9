// golf-export over data files made with the program's own encoding: the CSV and JSON it writes,
// what --check finds, and the files and arguments it refuses.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "export/run_export.h"
#include "records/golfer_record.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"
#include "text/cp437.h"
#include "version.h"

namespace {

struct ExportRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

ExportRun Export(std::vector<std::string> args) {
  args.insert(args.begin(), "golf-export");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::ostringstream out;
  std::ostringstream err;
  ExportRun run;
  run.Status = RunExport(static_cast<int>(args.size()), argv.data(), out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// Texts are given in UTF-8 and stored in code page 437, blank-filled, as golf stores them.
GolferRecord Golfer(const std::string& key, const std::string& date, const std::string& last,
                    const std::string& first, char mark, int16_t count, int16_t handicap,
                    const std::vector<Round>& rounds) {
  GolferRecord record;
  record.KeyName = FitField(Utf8ToCp437(key), 30);
  record.Date = FitField(Utf8ToCp437(date), 8);
  record.LastName = FitField(Utf8ToCp437(last), 15);
  record.FirstName = FitField(Utf8ToCp437(first), 10);
  record.Mark = static_cast<uint8_t>(mark);
  record.TotalScores = count;
  record.Handicap = handicap;
  for (size_t k = 0; k < rounds.size(); ++k) record.Rounds[k] = rounds[k];
  return record;
}

void WriteDataFile(const std::string& name, const std::vector<GolferRecord>& records,
                   size_t strayBytes = 0) {
  std::vector<uint8_t> bytes = DataFileBytes(records);
  bytes.insert(bytes.end(), strayBytes, 'Z');
  WriteBytes(name, bytes);
}

// A comma and a quote in the texts, code-page letters, a leading blank, a mark, a negative
// handicap, a record without scores.
std::vector<GolferRecord> SmallClub() {
  return {
      Golfer("SMITH, JOHN", "01-02-26", "Smith", "John", ' ', 3, 16,
             {{90, 72}, {85, 70}, {88, 71}}),
      Golfer("MÜLLER HANS", "2.3.26", "Müller", "Hans \"Jo\"", '\0', 1, -4, {{68, 72}}),
      Golfer(" NEWCOMER", "", "Doe", "", '*', 0, 0, {}),
  };
}

TEST(ExportTest, CsvHasAHeaderRowAndQuotesWhatNeedsIt) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  ExportRun run = Export({"--csv"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out,
            "RecordNumber,KeyName,Date,LastName,FirstName,Marked,TotalScores,Handicap,"
            "RecomputedHandicap,Score1,CourseRating1,Score2,CourseRating2,Score3,CourseRating3,"
            "Score4,CourseRating4,Score5,CourseRating5,Score6,CourseRating6,Score7,CourseRating7,"
            "Score8,CourseRating8,Score9,CourseRating9,Score10,CourseRating10,Score11,"
            "CourseRating11,Score12,CourseRating12,Score13,CourseRating13,Score14,CourseRating14,"
            "Score15,CourseRating15,Score16,CourseRating16,Score17,CourseRating17,Score18,"
            "CourseRating18,Score19,CourseRating19,Score20,CourseRating20\r\n"
            "1,\"SMITH, JOHN\",01-02-26,Smith,John,,3,16,16,90,72,85,70,88,71,"
            "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
            "2,MÜLLER HANS,2.3.26,Müller,\"Hans \"\"Jo\"\"\",,1,-4,-4,68,72,"
            "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
            "3,\" NEWCOMER\",,Doe,,*,0,0,0,"
            "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
}

TEST(ExportTest, JsonIsAnArrayOfObjectsWithTheRoundsAsAnArray) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  ExportRun run = Export({"--json"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(
      run.Out,
      "[\n"
      "  {\"RecordNumber\": 1, \"KeyName\": \"SMITH, JOHN\", \"Date\": \"01-02-26\", "
      "\"LastName\": \"Smith\", \"FirstName\": \"John\", \"Marked\": false, \"TotalScores\": 3, "
      "\"Handicap\": 16, \"RecomputedHandicap\": 16, \"Rounds\": [{\"Score\": 90, "
      "\"CourseRating\": 72}, {\"Score\": 85, \"CourseRating\": 70}, {\"Score\": 88, "
      "\"CourseRating\": 71}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}]},\n"
      "  {\"RecordNumber\": 2, \"KeyName\": \"MÜLLER HANS\", \"Date\": \"2.3.26\", "
      "\"LastName\": \"Müller\", \"FirstName\": \"Hans \\\"Jo\\\"\", \"Marked\": false, "
      "\"TotalScores\": 1, \"Handicap\": -4, \"RecomputedHandicap\": -4, \"Rounds\": "
      "[{\"Score\": 68, \"CourseRating\": 72}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": "
      "0, \"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}]},\n"
      "  {\"RecordNumber\": 3, \"KeyName\": \" NEWCOMER\", \"Date\": \"\", \"LastName\": "
      "\"Doe\", \"FirstName\": \"\", \"Marked\": true, \"TotalScores\": 0, \"Handicap\": 0, "
      "\"RecomputedHandicap\": 0, \"Rounds\": [{\"Score\": 0, \"CourseRating\": 0}, {\"Score\": "
      "0, \"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}, {\"Score\": 0, \"CourseRating\": 0}, {\"Score\": 0, "
      "\"CourseRating\": 0}]}\n"
      "]\n");
}

TEST(ExportTest, AnEmptyFileGivesTheHeaderAloneAndAnEmptyArray) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", {});
  ExportRun csv = Export({"--csv"});
  EXPECT_EQ(csv.Status, 0);
  EXPECT_EQ(csv.Out.find("\r\n"), csv.Out.size() - 2) << csv.Out;
  ExportRun json = Export({"--json"});
  EXPECT_EQ(json.Status, 0);
  EXPECT_EQ(json.Out, "[\n]\n");
}

TEST(ExportTest, ThePathMayBeGivenBeforeOrAfterTheOption) {
  TempFolder folder;
  WriteDataFile("club.dat", SmallClub());
  ExportRun before = Export({"club.dat", "--check"});
  ExportRun after = Export({"--check", "club.dat"});
  EXPECT_EQ(before.Status, 0) << before.Err;
  EXPECT_EQ(before.Out, "club.dat: 3 records, sound\n");
  EXPECT_EQ(after.Out, before.Out);
}

TEST(ExportTest, CheckOfASoundFileSaysSoAndExitsZero) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  ExportRun run = Export({"--check"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "GOLF.DAT: 3 records, sound\n");
  EXPECT_EQ(run.Err, "");
}

TEST(ExportTest, CheckReportsEachFindingWithItsRecordNumber) {
  TempFolder folder;
  std::vector<GolferRecord> records = {
      Golfer("ALPHA", "", "Alpha", "", ' ', 1, 4, {{76, 72}}),
      Golfer("alpha", "", "Alpha", "", ' ', 1, 4, {{76, 72}}),
      Golfer("ALPHA", "", "Twin", "", ' ', 1, 4, {{76, 72}}),
      Golfer("BETA", "", "Beta", "", ' ', 0, 0, {}),
      Golfer("MANY", "", "Many", "", ' ', 21, 0, {}),  // counted past 20 by adding scores: sound
      Golfer("BELOW", "", "Below", "", ' ', -1, 0, {}),
      Golfer("STALE", "", "Stale", "", ' ', 3, 9, {{90, 72}, {85, 70}, {88, 71}}),
  };
  records[3].KeyName = FitField("BE\x01TA", 30);  // a byte that no typed key could give
  WriteDataFile("GOLF.DAT", records, 100);
  ExportRun run = Export({"--check"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out,
            "record 2: key name \"alpha\" has lower-case letters: a look-up in golf never finds "
            "it\n"
            "record 3: key name \"ALPHA\" is also the key name of record 1\n"
            "record 4: key name \"BE\\x01TA\" has control bytes\n"
            "record 6: total scores -1 below 0: golf gives it handicap 0 whatever its scores\n"
            "record 7: handicap 9 stored, 16 recomputed from its scores\n"
            "record 8: partial: only 100 of its 212 bytes; golf does not count it, and the next "
            "record added overwrites it\n"
            "GOLF.DAT: 7 records, 6 findings\n");
  EXPECT_EQ(run.Err, "");
}

TEST(ExportTest, CheckReportsAFileBeyondTheIndexOnceAtRecord1001) {
  TempFolder folder;
  std::vector<GolferRecord> records;
  for (int n = 1; n <= 1001; ++n) {
    records.push_back(Golfer("G" + std::to_string(n), "", "", "", ' ', 0, 0, {}));
  }
  WriteDataFile("GOLF.DAT", records);
  ExportRun run = Export({"--check"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out,
            "record 1001: beyond the 1000 records golf can hold: golf refuses to start on this "
            "file\n"
            "GOLF.DAT: 1001 records, 1 finding\n");
}

TEST(ExportTest, TheFileIsOnlyRead) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub(), 10);
  chmod("GOLF.DAT", 0444);
  std::vector<uint8_t> before = FileBytes("GOLF.DAT");
  for (const char* mode : {"--csv", "--json", "--check"}) Export({mode});
  EXPECT_EQ(FileBytes("GOLF.DAT"), before);
  EXPECT_FALSE(std::filesystem::exists("GOLF.BAK") || std::filesystem::exists("GOLFFILT.DAT"));
}

TEST(ExportTest, FilesThatCannotBeReadAreRefusedWithTheReason) {
  TempFolder folder;
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0644), 0);  // opened without waiting for a writer
  struct Case {
    std::vector<std::string> Args;
    std::string Err;
  };
  for (const Case& c : std::vector<Case>{
           {{"--csv"}, "golf-export: cannot open GOLF.DAT: No such file or directory\n"},
           {{"--check", "nowhere/GOLF.DAT"},
            "golf-export: cannot open nowhere/GOLF.DAT: No such file or directory\n"},
           {{"--json", "folder"}, "golf-export: folder is not a regular file\n"},
           {{"--check", "fifo"}, "golf-export: fifo is not a regular file\n"},
       }) {
    ExportRun run = Export(c.Args);
    EXPECT_EQ(run.Status, 2) << c.Args.back();
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Out, "") << c.Args.back();
  }
}

TEST(ExportTest, AFileWithoutReadPermissionIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  chmod("GOLF.DAT", 0);
  ExportRun run = Export({"--csv"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "golf-export: cannot open GOLF.DAT: Permission denied\n");
}

TEST(ExportTest, UsageErrorsExitTwoWithTheUsageOnStandardError) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  struct Case {
    std::vector<std::string> Args;
    std::string FirstLine;
  };
  for (const Case& c : std::vector<Case>{
           {{}, "golf-export: say what to do: --csv, --json or --check"},
           {{"--csv", "--json"}, "golf-export: --csv, --json and --check go one at a time"},
           {{"--bogus"}, "golf-export: unknown argument \"--bogus\""},
           {{"-x", "--csv"}, "golf-export: unknown argument \"-x\""},
           {{"--csv=yes"}, "golf-export: unknown argument \"--csv=yes\""},
           {{"--csv", "a", "b"}, "golf-export: one file at a time; \"b\" is one too many"},
       }) {
    ExportRun run = Export(c.Args);
    EXPECT_EQ(run.Status, 2) << c.FirstLine;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, c.FirstLine +
                           "\nUsage: golf-export --csv | --json | --check [FILE]\n"
                           "Try \"golf-export --help\" for more.\n");
  }
}

TEST(ExportTest, HelpAndVersionGoToStandardOutput) {
  ExportRun help = Export({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: golf-export --csv | --json | --check [FILE]\n", 0), 0u);
  ExportRun version = Export({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, GolfVersionText("golf-export"));
  EXPECT_EQ(version.Out.rfind(std::string("golf-export ") + GolfVersion + "\nCopyright (C) ", 0),
            0u);
}

TEST(ExportTest, OutputThatCannotBeWrittenIsAnError) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  std::vector<std::string> args = {"golf-export", "--csv"};
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  std::ostream nowhere(nullptr);  // every write fails, as on a full disk
  std::ostringstream err;
  EXPECT_EQ(RunExport(2, argv, nowhere, err), 2);
  EXPECT_EQ(err.str(), "golf-export: cannot write the output\n");
}

}  // namespace

namespace {

// A text a spreadsheet would run as a formula arrives as text; a number keeps its sign.
TEST(ExportTest, CsvTextsThatASpreadsheetWouldRunAsFormulasAreLedByAnApostrophe) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", {Golfer("=1+2", "-01-02", "@Smith", "+John", ' ', 1, -4, {{-3, 72}})});
  ExportRun run = Export({"--csv"});
  EXPECT_EQ(run.Status, 0);
  const std::string row = run.Out.substr(run.Out.find("\r\n") + 2);
  EXPECT_EQ(row.substr(0, row.find(",,")), "1,'=1+2,'-01-02,'@Smith,'+John") << row;
  EXPECT_NE(row.find(",1,-4,"), std::string::npos) << row;
  EXPECT_NE(row.find(",-3,72,"), std::string::npos) << row;
}

}  // namespace
