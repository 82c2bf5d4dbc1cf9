// golf-export over data files made with the program's own encoding: the CSV and JSON it writes,
// what --check finds, and the files and arguments it refuses.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "export/club_names.h"
#include "export/csv_export.h"
#include "export/export_fields.h"
#include "export/json_export.h"
#include "export/run_export.h"
#include "export_fixtures.h"
#include "records/golfer_record.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"
#include "text/cp437.h"
#include "version.h"

namespace {

// A comma and a quote in the texts, code-page letters, a leading blank, a mark, a negative
// handicap, a record without scores.
std::vector<GolferRecord> SmallClub() {
  // The stored handicaps 16, -4 and 0 are what the export recomputes from these rounds, so --check
  // calls this club sound; a score changed here without its handicap would turn several tests
  // below red. The marks are a blank, a zero byte and an asterisk, and only the asterisk comes out
  // as marked. The date "2.3.26" is kept as text but has no ISO form.
  return {
      Golfer("SMITH, JOHN", "01-02-26", "Smith", "John", ' ', 3, 16,
             {{90, 72}, {85, 70}, {88, 71}}),
      Golfer("MÜLLER HANS", "2.3.26", "Müller", "Hans \"Jo\"", '\0', 1, -4, {{68, 72}}),
      Golfer(" NEWCOMER", "", "Doe", "", '*', 0, 0, {}),
  };
}

// A row has 50 cells, empty ones included: 10 for the golfer, then 20 pairs of score and rating.
// The first golfer fills 10 + 6 of them, so 34 commas follow the last rating, 71. Quotes go round
// a text with a comma, a quote (doubled inside) or a leading blank, as a reader might otherwise
// trim " NEWCOMER".
TEST(ExportTest, CsvHasAHeaderRowAndQuotesWhatNeedsIt) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  ExportRun run = Export({"--csv"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out,
            "RecordNumber,KeyName,Date,DateISO,LastName,FirstName,Marked,TotalScores,Handicap,"
            "RecomputedHandicap,Score1,CourseRating1,Score2,CourseRating2,Score3,CourseRating3,"
            "Score4,CourseRating4,Score5,CourseRating5,Score6,CourseRating6,Score7,CourseRating7,"
            "Score8,CourseRating8,Score9,CourseRating9,Score10,CourseRating10,Score11,"
            "CourseRating11,Score12,CourseRating12,Score13,CourseRating13,Score14,CourseRating14,"
            "Score15,CourseRating15,Score16,CourseRating16,Score17,CourseRating17,Score18,"
            "CourseRating18,Score19,CourseRating19,Score20,CourseRating20\r\n"
            "1,\"SMITH, JOHN\",01-02-26,2026-01-02,Smith,John,,3,16,16,90,72,85,70,88,71,"
            ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n"
            "2,MÜLLER HANS,2.3.26,,Müller,\"Hans \"\"Jo\"\"\",,1,-4,-4,68,72,"
            ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n"
            "3,\" NEWCOMER\",,,Doe,,*,0,0,0,"
            ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n");
}

// Where CSV leaves a cell empty, JSON uses its own types: a date without an ISO form is null, the
// mark is true or false, and a golfer without scores has an empty array. The stored date stays
// beside the ISO one, so a date such as "2.3.26" is not lost.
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
      "\"DateISO\": \"2026-01-02\", \"LastName\": \"Smith\", \"FirstName\": \"John\", "
      "\"Marked\": false, \"TotalScores\": 3, \"Handicap\": 16, \"RecomputedHandicap\": 16, "
      "\"Rounds\": [{\"Score\": 90, \"CourseRating\": 72}, {\"Score\": 85, \"CourseRating\": "
      "70}, {\"Score\": 88, \"CourseRating\": 71}]},\n"
      "  {\"RecordNumber\": 2, \"KeyName\": \"MÜLLER HANS\", \"Date\": \"2.3.26\", "
      "\"DateISO\": null, \"LastName\": \"Müller\", \"FirstName\": \"Hans \\\"Jo\\\"\", "
      "\"Marked\": false, \"TotalScores\": 1, \"Handicap\": -4, \"RecomputedHandicap\": -4, "
      "\"Rounds\": [{\"Score\": 68, \"CourseRating\": 72}]},\n"
      "  {\"RecordNumber\": 3, \"KeyName\": \" NEWCOMER\", \"Date\": \"\", \"DateISO\": null, "
      "\"LastName\": \"Doe\", \"FirstName\": \"\", \"Marked\": true, \"TotalScores\": 0, "
      "\"Handicap\": 0, \"RecomputedHandicap\": 0, \"Rounds\": []}\n"
      "]\n");
}

TEST(ExportTest, AnEmptyFileGivesTheHeaderAloneAndAnEmptyArray) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", {});
  ExportRun csv = Export({"--csv"});
  EXPECT_EQ(csv.Status, 0);
  // The first line end being also the last two bytes shows that the header is the whole output,
  // without spelling out its 50 names again.
  EXPECT_EQ(csv.Out.find("\r\n"), csv.Out.size() - 2) << csv.Out;
  ExportRun json = Export({"--json"});
  EXPECT_EQ(json.Status, 0);
  // The brackets stand on lines of their own even with nothing between them, so the output is
  // still a valid JSON array.
  EXPECT_EQ(json.Out, "[\n]\n");
}

TEST(ExportTest, ThePathMayBeGivenBeforeOrAfterTheOption) {
  TempFolder folder;
  WriteDataFile("club.dat", SmallClub());
  ExportRun before = Export({"club.dat", "--check"});
  ExportRun after = Export({"--check", "club.dat"});
  EXPECT_EQ(before.Status, 0) << before.Err;
  // The summary names the file by the path as given, not by the default name GOLF.DAT.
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

// Records 2, 3, 4, 6 and 7 give the five findings, which make the status 1. The stray bytes at the
// end are told as record 8 but count neither as a record nor as a finding. Keys are compared with
// their case: record 3 is a double of record 1, while "alpha" in record 2 is a double of neither
// and is reported only for its small letters.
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
  // The key is put into the record directly, past the UTF-8 conversion in Golfer. The escape \x01
  // ends before the T because T is no hexadecimal digit; a letter from A to F in that place would
  // be read as part of the escape.
  records[3].KeyName = FitField("BE\x01TA", 30);  // a byte that no typed key could give
  // 100 stray bytes are less than the 212 of a record, so they read as the start of an eighth one.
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
            "record 8: an unfinished append: only 100 of its 212 bytes; golf cuts it off at its "
            "next start, as no program reported it stored\n"
            "GOLF.DAT: 7 records, 5 findings, and an unfinished append\n");
  EXPECT_EQ(run.Err, "");
}

// What an append cut off by a power failure leaves is no damage: golf cuts it off at its next
// start. A record of zero bytes before the last is one.
TEST(ExportTest, CheckCallsAZeroOrPartialLastRecordAnUnfinishedAppend) {
  // The status depends on findings alone: an unfinished append after sound records exits 0, though
  // it is still reported.
  TempFolder folder;
  const std::vector<uint8_t> zero(GolferRecordLength, 0);
  const std::vector<uint8_t> sound =
      DataFileBytes({Golfer("ALPHA", "", "Alpha", "", ' ', 1, 4, {{76, 72}}),
                     Golfer("BETA", "", "", "", ' ', 0, 0, {})});
  // Puts the parts end to end, so a case can be written as whole records followed by whatever the
  // append left behind.
  auto joined = [](std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
  };
  const std::string zeroLast =
      "an unfinished append: all 212 bytes zero, as a power failure leaves a record being added; "
      "golf cuts it off at its next start, as no program reported it stored\n";
  // In the last case record 3 is zero too but is not the last, so it is judged like any other: its
  // 30 zero key bytes are control bytes, which is the one finding, and it counts among the 3
  // records. Record 4 alone is the append. The half record is built from a pair of iterators,
  // which gives the first 106 bytes of the zero record.
  struct Case {
    const char* What;
    std::vector<uint8_t> File;
    int Status;
    std::string Out;
  } cases[] = {
      {"a zero record last", joined({sound, zero}), 0,
       "record 3: " + zeroLast + "GOLF.DAT: 2 records, sound, and an unfinished append\n"},
      {"half a record last", joined({sound, {zero.begin(), zero.begin() + 106}}), 0,
       "record 3: an unfinished append: only 106 of its 212 bytes; golf cuts it off at its next "
       "start, as no program reported it stored\n"
       "GOLF.DAT: 2 records, sound, and an unfinished append\n"},
      {"two zero records", joined({sound, zero, zero}), 1,
       "record 3: key name \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
       "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\" has "
       "control bytes\n"
       "record 4: " +
           zeroLast + "GOLF.DAT: 3 records, 1 finding, and an unfinished append\n"},
  };
  // The cases share one folder and one file name, so the expected lines can all name GOLF.DAT.
  for (const Case& c : cases) {
    WriteBytes("GOLF.DAT", c.File);
    ExportRun run = Export({"--check"});
    EXPECT_EQ(run.Status, c.Status) << c.What;
    EXPECT_EQ(run.Out, c.Out) << c.What;
  }
}

TEST(ExportTest, CheckReportsAFileBeyondTheIndexOnceAtRecord1001) {
  TempFolder folder;
  std::vector<GolferRecord> records;
  for (int n = 1; n <= 1001; ++n) {
    // The keys G1 to G1001 are distinct and in capitals, and the counts and handicaps are 0, so no
    // other rule has anything to report and the one finding must come from the limit of 1000.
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
  // The 10 stray bytes give the file an unfinished append, the part that golf itself would cut off
  // at its start. The export has to leave even that in place.
  WriteDataFile("GOLF.DAT", SmallClub(), 10);
  // Without write permission an attempt to open the file for writing fails for an ordinary user.
  // Root is not held back by the mode, so the comparison of the bytes below is what counts there.
  chmod("GOLF.DAT", 0444);
  std::vector<uint8_t> before = FileBytes("GOLF.DAT");
  for (const char* mode : {"--csv", "--json", "--check"}) Export({mode});
  EXPECT_EQ(FileBytes("GOLF.DAT"), before);
  EXPECT_FALSE(std::filesystem::exists("GOLF.BAK") || std::filesystem::exists("GOLFFILT.DAT"));
}

TEST(ExportTest, FilesThatCannotBeReadAreRefusedWithTheReason) {
  TempFolder folder;
  std::filesystem::create_directory("folder");
  // A plain open of a fifo for reading blocks until something opens it for writing. Nothing here
  // does, so an export that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(mkfifo("fifo", 0644), 0);  // opened without waiting for a writer
  struct Case {
    std::vector<std::string> Args;
    std::string Err;
  };
  // The first two cases look for the same absent file but answer differently: the default name
  // gets the folder searched and a hint at -C, a name the user typed gets the system's reason. A
  // folder and a fifo do exist, so they are refused for their kind and not for a failed open.
  for (const Case& c : std::vector<Case>{
           // Without FILE: where it looked, and how to look elsewhere.
           {{"--csv"},
            "golf-export: no GOLF.DAT in " + std::filesystem::current_path().string() +
                "; name the club's folder with -C DIR, or its data file as FILE\n"},
           {{"--csv", "GOLF.DAT"},
            "golf-export: cannot open GOLF.DAT: No such file or directory\n"},
           {{"--check", "nowhere/GOLF.DAT"},
            "golf-export: cannot open nowhere/GOLF.DAT: No such file or directory\n"},
           {{"--json", "folder"}, "golf-export: folder is not a regular file\n"},
           {{"--check", "fifo"}, "golf-export: fifo is not a regular file\n"},
       }) {
    ExportRun run = Export(c.Args);
    EXPECT_EQ(run.Status, 2) << c.Args.back();
    EXPECT_EQ(run.Err, c.Err);
    // A refused file leaves standard output empty, without even a CSV header or an opening
    // bracket, so a script cannot take the output for an empty club.
    EXPECT_EQ(run.Out, "") << c.Args.back();
  }
}

TEST(ExportTest, AFileWithoutReadPermissionIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  // Mode 0 takes the right to read from the owner as well, so the open itself fails and the
  // system's text for that error ends the message.
  chmod("GOLF.DAT", 0);
  ExportRun run = Export({"--csv"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "golf-export: cannot open GOLF.DAT: Permission denied\n");
}

TEST(ExportTest, UsageErrorsExitTwoWithTheUsageOnStandardError) {
  TempFolder folder;
  // With a good GOLF.DAT in place, status 2 can come only from the arguments. The files "a" and
  // "b" do not exist, yet the message is about usage, so the arguments are judged before a file is
  // opened.
  WriteDataFile("GOLF.DAT", SmallClub());
  struct Case {
    std::vector<std::string> Args;
    std::string FirstLine;
  };
  // The texts refused near the end fail in two ways. Escape and bell are control characters, and
  // so is \xC2\x9B, which is valid UTF-8 for U+009B: a test for bytes below 0x20 alone would let
  // it through. The others are no UTF-8: \xE9 opens a sequence of three bytes but a "t" follows
  // it, and \xFF never occurs in UTF-8. An empty club name has a message of its own.
  for (const Case& c : std::vector<Case>{
           {{}, "golf-export: say what to do: --csv, --json, --html or --check"},
           {{"--csv", "--json"}, "golf-export: --csv, --json, --html and --check go one at a time"},
           {{"--bogus"}, "golf-export: unknown argument \"--bogus\""},
           {{"-x", "--csv"}, "golf-export: unknown argument \"-x\""},
           {{"--csv=yes"}, "golf-export: unknown argument \"--csv=yes\""},
           {{"--check", "a", "b"},
            "golf-export: --check takes one file at a time; \"b\" is one too many"},
           {{"--check", "--club", "North"}, "golf-export: --club does not go with --check"},
           {{"--csv", "--club", "North", "a", "b"},
            "golf-export: 2 files and 1 --club: one --club for each file, in their order"},
           {{"--html", "--club", "", "a"}, "golf-export: --club needs a name, not an empty text"},
           {{"--json", "--committee"}, "golf-export: --committee goes with --html"},
           {{"--csv", "-"},
            "golf-export: \"-\" is no data file: standard input is not read (a file named - is "
            "./-)"},
           {{"--json", "--bom"}, "golf-export: --bom goes with --csv"},
           {{"--csv", "--title", "Club"}, "golf-export: --title and --by go with --html"},
           {{"--by", "name", "--check"}, "golf-export: --title and --by go with --html"},
           {{"--html", "--by", "age"},
            "golf-export: --by takes name, handicap or club, not \"age\""},
           {{"--html", "--title"}, "golf-export: --title needs a value"},
           {{"--html", "--title", "Bell\x07"},
            "golf-export: --title takes UTF-8 text without control characters"},
           {{"--html", "--title", "\x1B[2JSpring"},
            "golf-export: --title takes UTF-8 text without control characters"},
           {{"--html", "--title", "CSI \xC2\x9B"},
            "golf-export: --title takes UTF-8 text without control characters"},
           {{"--html", "--title", "Latin-1 \xE9t\xE9"},
            "golf-export: --title takes UTF-8 text without control characters"},
           // A club's name stands in the same outputs, so it is held to the same rule.
           {{"--json", "--club", "x\xFF", "a"},
            "golf-export: --club takes UTF-8 text without control characters"},
           {{"--csv", "--club", "\x1B]0;x\x07", "a"},
            "golf-export: --club takes UTF-8 text without control characters"},
       }) {
    ExportRun run = Export(c.Args);
    EXPECT_EQ(run.Status, 2) << c.FirstLine;
    EXPECT_EQ(run.Out, "");
    // Only the first line differs between the cases; the usage and the pointer to --help follow it
    // unchanged, so a new option in the usage text must be added here and in the --help test.
    EXPECT_EQ(run.Err,
              c.FirstLine +
                  "\nUsage: golf-export [-C DIR] --csv [--bom] | --json | --html [--title TEXT] "
                  "[--by name|handicap|club] [--committee] | --check [--club NAME]... [FILE...]\n"
                  "Try \"golf-export --help\" for more.\n");
  }
}

// -C DIR: the data file, and a FILE given after it, are taken from DIR; after "--" a file may be
// named -C.
TEST(ExportTest, DashCReadsInTheFolderItNames) {
  TempFolder folder;
  std::filesystem::create_directory("club");
  const std::vector<GolferRecord> club = SmallClub();
  WriteDataFile("club/GOLF.DAT", club);
  WriteDataFile("club/other.dat", {club[1]});
  // A data file whose name is an option: in the last case below, the -C before "--" is the option
  // and the one after it is this file.
  WriteDataFile("club/-C", {club[0]});
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::string> Keys;  // the golfers written, by key name
  };
  for (const Case& c : std::vector<Case>{
           {{"-C", "club", "--json"}, {"SMITH, JOHN", "MÜLLER HANS", " NEWCOMER"}},
           {{"--json", "-C", "club", "other.dat"}, {"MÜLLER HANS"}},
           {{"-C", "club", "--json", "--", "-C"}, {"SMITH, JOHN"}},
       }) {
    ExportRun run = Export(c.Args);
    // The export runs inside the test's own process, so its -C changes the working folder of the
    // test too. Without going back, the next case would look for club inside club.
    std::filesystem::current_path(folder.Path);
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> keys;
    // The searched text is 12 characters long, so adding 12 moves to the first letter of the key,
    // which then runs to the next quote. That holds because no key here contains a quote, which
    // JSON would write with a backslash. The search goes on from there and so collects the keys in
    // output order.
    for (size_t at = 0; (at = run.Out.find("\"KeyName\": \"", at)) != std::string::npos;) {
      at += 12;
      keys.push_back(run.Out.substr(at, run.Out.find('"', at) - at));
    }
    EXPECT_EQ(keys, c.Keys) << testing::PrintToString(c.Args);
  }
  ExportRun missing = Export({"-C", "missing", "--csv"});
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(missing.Err.substr(0, missing.Err.find('\n')),
            "golf-export: cannot enter the folder \"missing\": No such file or directory");
}

TEST(ExportTest, HelpAndVersionGoToStandardOutput) {
  // No folder or data file is set up: both options answer without a club to read.
  ExportRun help = Export({"--help"});
  EXPECT_EQ(help.Status, 0);
  // Searching backwards from position 0 can match only at the very start, so 0 means that the
  // output begins with this text. The same form is used for the version below.
  EXPECT_EQ(help.Out.rfind(
                "Usage: golf-export [-C DIR] --csv [--bom] | --json | --html [--title TEXT] "
                "[--by name|handicap|club] [--committee] | --check [--club NAME]... [FILE...]\n",
                0),
            0u);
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
  // RunExport is called directly because the Export helper supplies string streams, which take
  // every write. The array ends in a null pointer, as the one given to main does, and the count 2
  // leaves that out.
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  // A stream without a buffer is in a failed state from the start. The message therefore has no
  // system reason after it, unlike the one for the full disk below.
  std::ostream nowhere(nullptr);  // every write fails, as on a full disk
  std::ostringstream err;
  EXPECT_EQ(RunExport(2, argv, nowhere, err), 2);
  EXPECT_EQ(err.str(), "golf-export: cannot write to standard output\n");
}

// The shipped program on a full disk: its standard error once it ends, and its exit status.
std::pair<int, std::string> ExportToFullDisk(const char* option) {
  pid_t child = fork();
  if (child == 0) {
    // On Linux every write to /dev/full fails with "No space left on device", which gives a full
    // disk without filling one. Descriptor 1 is replaced before the program starts, so the program
    // inherits it as its standard output.
    dup2(open("/dev/full", O_WRONLY), 1);
    dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    // The first of the two paths is the file to run, the second the name the program sees as its
    // own. The cast matters because execl takes a variable number of arguments, where a bare NULL
    // need not be passed as a pointer.
    execl(GOLF_EXPORT_BINARY, GOLF_EXPORT_BINARY, option, static_cast<char*>(nullptr));
    // Reached only if the program could not be started. _exit leaves out the exit handlers and
    // buffered output that the child copied from the test process, and 127 cannot be mistaken for
    // the expected 2.
    _exit(127);
  }
  int status = 0;
  // Waiting first makes sure that err.txt is complete when it is read, and it yields the status. A
  // program ended by a signal has no exit status and is given as -1.
  waitpid(child, &status, 0);
  std::ifstream file("err.txt");
  std::stringstream err;
  err << file.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

// Small output fails at the last flush, large output at its first full buffer (the board writes
// its whole page at the end): either way the reason is said, the same for every format.
TEST(ExportTest, OutputOnAFullDiskSaysWhyInEveryFormat) {
  for (int golfers : {3, 1000}) {
    TempFolder folder;
    WriteDataFile("GOLF.DAT", NumberedGolfers(golfers));
    for (const char* option : {"--csv", "--json", "--html", "--check", "--help"}) {
      // The whole of standard error is compared, so the message must come exactly once and with
      // nothing beside it, whether the write failed early or at the end.
      EXPECT_EQ(ExportToFullDisk(option),
                std::make_pair(2, std::string("golf-export: cannot write to standard output: No "
                                              "space left on device\n")))
          << option << " of " << golfers << " golfers";
    }
  }
}

}  // namespace

namespace {

// A text a spreadsheet would run as a formula arrives as text; a number keeps its sign.
TEST(ExportTest, CsvTextsThatASpreadsheetWouldRunAsFormulasAreLedByAnApostrophe) {
  TempFolder folder;
  // The four texts begin with the four printable characters that start a formula. The handicap -4
  // and the score -3 begin with a minus as well, but are numbers.
  WriteDataFile("GOLF.DAT", {Golfer("=1+2", "-01-02", "@Smith", "+John", ' ', 1, -4, {{-3, 72}})});
  ExportRun run = Export({"--csv"});
  EXPECT_EQ(run.Status, 0);
  const std::string row = run.Out.substr(run.Out.find("\r\n") + 2);
  // The row is cut at ",,1,": the empty mark followed by the total scores of 1. The earlier empty
  // cell, the ISO date, is followed by an apostrophe, so the cut cannot fall there.
  EXPECT_EQ(row.substr(0, row.find(",,1,")), "1,'=1+2,'-01-02,,'@Smith,'+John") << row;
  EXPECT_NE(row.find(",1,-4,"), std::string::npos) << row;
  EXPECT_NE(row.find(",-3,72,"), std::string::npos) << row;
}

}  // namespace

namespace {

// Rounds beyond the count (or all, for a count of 0 or below) are the pairs the handicap
// calculation passes over: no round, so CSV leaves the cells empty and JSON leaves them out. A
// 0/0 pair within the count is a round the calculation takes, and stays.
TEST(ExportTest, OnlyTheRoundsTheHandicapTakesAreWritten) {
  TempFolder folder;
  std::vector<Round> twenty;
  // The scores run from 81 to 100, all different, so the last pair, 100 and 72, shows that the
  // twentieth round was written.
  for (int k = 1; k <= 20; ++k) twenty.push_back({static_cast<int16_t>(80 + k), 72});
  WriteDataFile("GOLF.DAT",
                {
                    Golfer("MANY", "", "", "", ' ', 25, 0, twenty),
                    Golfer("THREE", "", "", "", ' ', 3, 0, {{90, 72}, {0, 0}, {88, 70}}),
                    Golfer("NONE", "", "", "", ' ', 0, 0, {{90, 72}}),
                    Golfer("BELOW", "", "", "", ' ', -2, 0, {{90, 72}}),
                });
  std::vector<std::string> rounds;
  for (const std::string& line : ReadBack("read_json.py", Export({"--json"}).Out)) {
    rounds.push_back(line.substr(line.find("\"Rounds\"")));
  }
  ASSERT_EQ(rounds.size(), 4u) << rounds.back();
  // The line was cut to start at "Rounds", which leaves out the golfer's own opening brace, so
  // each brace counted is one round. A count of 25 gives 20, the number of pairs a record holds.
  EXPECT_EQ(std::count(rounds[0].begin(), rounds[0].end(), '{'), 20);
  EXPECT_EQ(rounds[1],
            "\"Rounds\": [{\"Score\": 90, \"CourseRating\": 72}, {\"Score\": 0, \"CourseRating\": "
            "0}, {\"Score\": 88, \"CourseRating\": 70}]}");
  EXPECT_EQ(rounds[2], "\"Rounds\": []}");
  EXPECT_EQ(rounds[3], "\"Rounds\": []}");

  std::istringstream csv(Export({"--csv"}).Out);
  std::vector<std::string> rows;
  // getline splits at the line feed and leaves the carriage return in the row. The patterns below
  // end in it, so they match only at the end of a row and the number of commas before it is exact.
  for (std::string row; std::getline(csv, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[1].find(",100,72\r"), std::string::npos) << rows[1];
  // Three rounds fill 6 of the 40 cells, which leaves 34 empty ones with a comma before each. The
  // two golfers below have no counted round, so all 40 are empty, although a pair of 90 and 72 is
  // stored for them.
  EXPECT_NE(rows[2].find(",90,72,0,0,88,70" + std::string(34, ',') + "\r"), std::string::npos)
      << rows[2];
  EXPECT_NE(rows[3].find(",0,0,0" + std::string(40, ',') + "\r"), std::string::npos) << rows[3];
  EXPECT_NE(rows[4].find(",-2,0,0" + std::string(40, ',') + "\r"), std::string::npos) << rows[4];
}

TEST(ExportTest, DateIsoReadsMonthDayYearWithTheCentury) {
  struct Case {
    std::string Stored;
    std::string Iso;  // empty: no date
  };
  // Years 70 to 99 belong to the 1900s and 00 to 69 to the 2000s, with 69 and 70 as the two sides
  // of the border. The day must exist: 29 February passes in 2000 and 2024 but not in 2026. The
  // form is strict too: two digits in each place and hyphens between them, so "1-2-26" is no date.
  for (const Case& c : std::vector<Case>{
           {"01-02-26", "2026-01-02"},
           {"12-31-69", "2069-12-31"},
           {"01-01-70", "1970-01-01"},
           {"06-15-99", "1999-06-15"},
           {"02-29-00", "2000-02-29"},
           {"02-29-24", "2024-02-29"},
           {"02-29-26", ""},
           {"04-31-26", ""},
           {"13-01-26", ""},
           {"00-10-26", ""},
           {"01-00-26", ""},
           {"1-2-26", ""},
           {"01/02/26", ""},
           {"01-02-2", ""},
           {"ab-cd-ef", ""},
           {"", ""},
       }) {
    EXPECT_EQ(IsoDate(FitField(c.Stored, 8)).value_or(""), c.Iso) << c.Stored;
  }
}

TEST(ExportTest, CsvWithBomStartsWithTheByteOrderMarkOnce) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  const std::string plain = Export({"--csv"}).Out;
  ExportRun run = Export({"--bom", "--csv"});
  EXPECT_EQ(run.Status, 0);
  // The mark is the character U+FEFF in UTF-8, three bytes before the header. Everything after it
  // must equal the plain output, so it cannot come again before a row.
  EXPECT_EQ(run.Out, "\xEF\xBB\xBF" + plain);
}

// Read back by Python's json module, which refuses a raw control byte and an unknown escape such
// as the \B of a backslash left bare.
TEST(ExportTest, JsonOfBackslashesQuotesAndControlBytesParsesToTheSameText) {
  std::string every;
  // The bytes are added one at a time as characters, which keeps the zero byte; in a C string
  // literal the text would end there.
  for (int byte = 0; byte < 0x20; ++byte) every += static_cast<char>(byte);
  every += "\"\\/O\\Brien\x7F";
  // A single quoted string is a whole JSON document, so the reader can parse what JsonString gives
  // without a file around it.
  std::vector<std::string> values = ReadBack("read_json.py", JsonString(every));
  std::string expected = "\"";
  const char* hex = "0123456789abcdef";
  for (int byte = 0; byte < 0x20; ++byte) {
    const std::map<int, std::string> named = {
        {8, "\\b"}, {9, "\\t"}, {10, "\\n"}, {12, "\\f"}, {13, "\\r"}};
    expected +=
        named.count(byte) ? named.at(byte) : std::string("\\u00") + hex[byte >> 4] + hex[byte & 15];
  }
  expected += "\\\"\\\\/O\\\\Brien\\u007f\"";
  EXPECT_EQ(values, std::vector<std::string>{expected});
}

TEST(ExportTest, JsonOfAWholeFileWithBackslashesAndControlBytesParses) {
  TempFolder folder;
  GolferRecord odd = Golfer("", "01\\02\\26", "", "", ' ', 1, 5, {{78, 72}});
  std::string bytes;
  // Bytes 1 to 31 are spread over three fields: 1 to 15 fill the last name, 16 to 25 the first
  // name, and the remaining six start the key. They are assigned directly, past the UTF-8
  // conversion in Golfer, and only the key is short of its length and has to be blank-filled.
  for (int byte = 1; byte < 0x20; ++byte) bytes += static_cast<char>(byte);
  odd.LastName = bytes.substr(0, 15);
  odd.FirstName = bytes.substr(15, 10);
  odd.KeyName = FitField(bytes.substr(25) + "O\\BRIEN", 30);
  WriteDataFile("GOLF.DAT", {odd, Golfer("PLAIN", "", "", "", ' ', 0, 0, {})});
  std::vector<std::string> objects = ReadBack("read_json.py", Export({"--json"}).Out);
  ASSERT_EQ(objects.size(), 2u) << objects.back();
  // Control bytes are code page 437 glyphs, so they arrive as the characters golf shows.
  EXPECT_EQ(objects[0].substr(0, objects[0].find(", \"Marked\"")),
            "{\"RecordNumber\": 1, \"KeyName\": "
            "\"\\u2192\\u2190\\u221f\\u2194\\u25b2\\u25bcO\\\\BRIEN\", "
            "\"Date\": \"01\\\\02\\\\26\", \"DateISO\": null, \"LastName\": "
            "\"\\u263a\\u263b\\u2665\\u2666\\u2663\\u2660\\u2022\\u25d8\\u25cb\\u25d9\\u2642\\u2640"
            "\\u266a\\u266b\\u263c\", \"FirstName\": "
            "\"\\u25ba\\u25c4\\u2195\\u203c\\u00b6\\u00a7\\u25ac\\u21a8\\u2191\\u2193\"");
}

// A text led by a tab or a carriage return is read as a formula too; the carriage return also
// needs the quotes.
TEST(ExportTest, CsvFieldsLedByFormulaCharactersGetTheApostrophe) {
  struct Case {
    std::string Text;
    std::string Field;
  };
  // The rule looks past leading apostrophes: if a formula character follows them, one more is
  // added, otherwise the text stays. So "=1" becomes '=1 and a stored '=1 becomes ''=1, and the
  // two remain apart; taking one apostrophe off gives the text back. A formula character after a
  // letter or a blank gets none, though a leading blank still brings the quotes.
  for (const Case& c : std::vector<Case>{
           {"\tx", "'\tx"},
           {"\rx", "\"'\rx\""},
           {"=1", "'=1"},
           {"+1", "'+1"},
           {"-1", "'-1"},
           {"@a", "'@a"},
           {"a\tb", "a\tb"},
           {"a=b", "a=b"},
           {"\"=\"", "\"\"\"=\"\"\""},
           {" =1", "\" =1\""},
           {"'=1", "''=1"},
           {"''-1", "'''-1"},
           {"'x", "'x"},
           {"'", "'"},
           {"", ""},
       }) {
    EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
  }
}

}  // namespace

namespace {

// Several files: a Club column first (the folders' names, or --club), the files in the order
// given, each numbered as golf numbers it; with one file and no --club the output is as ever.
TEST(ExportTest, SeveralFilesGiveOneOutputWithAClubColumn) {
  TempFolder folder;
  std::filesystem::create_directories("north");
  std::filesystem::create_directories("far/south");
  WriteDataFile("north/GOLF.DAT", {Golfer("ABEL", "", "Abel", "", ' ', 1, 4, {{76, 72}})});
  WriteDataFile("far/south/GOLF.DAT", {Golfer("CRUZ", "", "Cruz", "", ' ', 0, 0, {}),
                                       Golfer("ABEL", "", "Abel", "", ' ', 0, 0, {})});
  // The second path takes a detour through "..", yet its club is "south", the folder that directly
  // holds the file.
  const std::string files[] = {"north/GOLF.DAT", "./far/../far/south/GOLF.DAT"};

  std::istringstream csv(Export({"--csv", files[0], files[1]}).Out);
  std::vector<std::string> rows;
  // The golfers have no date, so the first double comma comes right after the key and cuts a row
  // to club, number and key. The header has no empty cell, so it stays whole, with its carriage
  // return.
  for (std::string row; std::getline(csv, row);) rows.push_back(row.substr(0, row.find(",,")));
  EXPECT_EQ(rows, (std::vector<std::string>{"Club,RecordNumber,KeyName,Date,DateISO,LastName,"
                                            "FirstName,Marked,TotalScores,Handicap,"
                                            "RecomputedHandicap,Score1,CourseRating1,Score2,"
                                            "CourseRating2,Score3,CourseRating3,Score4,"
                                            "CourseRating4,Score5,CourseRating5,Score6,"
                                            "CourseRating6,Score7,CourseRating7,Score8,"
                                            "CourseRating8,Score9,CourseRating9,Score10,"
                                            "CourseRating10,Score11,CourseRating11,Score12,"
                                            "CourseRating12,Score13,CourseRating13,Score14,"
                                            "CourseRating14,Score15,CourseRating15,Score16,"
                                            "CourseRating16,Score17,CourseRating17,Score18,"
                                            "CourseRating18,Score19,CourseRating19,Score20,"
                                            "CourseRating20\r",
                                            "north,1,ABEL", "south,1,CRUZ", "south,2,ABEL"}));

  // The names go to the files by position. JSON keeps the leading "=" as it is; the apostrophe
  // belongs to the CSV output alone, as the check of the named file below shows.
  std::vector<std::string> objects = ReadBack(
      "read_json.py",
      Export({"--json", "--club", "=North, \"N\"", "--club", "South", files[0], files[1]}).Out);
  ASSERT_EQ(objects.size(), 3u) << objects.back();
  auto opening = [](const std::string& object) {
    return object.substr(0, object.find(", \"Date\""));
  };
  EXPECT_EQ(opening(objects[0]),
            "{\"Club\": \"=North, \\\"N\\\"\", \"RecordNumber\": 1, \"KeyName\": \"ABEL\"");
  EXPECT_EQ(opening(objects[2]),
            "{\"Club\": \"South\", \"RecordNumber\": 2, \"KeyName\": \"ABEL\"");

  // A name as a spreadsheet cell like any other text; one file asks for the column by --club.
  const std::string named = Export({"--csv", "--club", "=North, \"N\"", files[0]}).Out;
  // The 23 characters are the quoted name, 16 with its apostrophe and doubled quotes, and the 7 of
  // ",1,ABEL".
  EXPECT_EQ(named.substr(named.find("\r\n") + 2, 23), "\"'=North, \"\"N\"\"\",1,ABEL");
  const std::string plain = Export({"--json", files[0]}).Out;
  EXPECT_EQ(plain.find("Club"), std::string::npos) << plain;
  // A bare file name has no folder in it, so the working folder gives the name.
  EXPECT_EQ(FolderName("GOLF.DAT"), std::filesystem::current_path().filename().string());
}

// A folder's name stands for its club only where it is text the outputs can hold.
TEST(ExportTest, AFolderWhoseNameIsNoTextNamesNoClub) {
  TempFolder folder;
  // The first name holds a byte that never occurs in UTF-8, the second is ASCII but has the
  // control characters escape and bell, so either half of the rule is met once.
  for (const std::string bad : {"x\xFF", "\x1B]0;x\x07"}) {
    std::filesystem::create_directories(bad);
    std::filesystem::create_directories("ok");
    WriteDataFile(bad + "/GOLF.DAT", SmallClub());
    WriteDataFile("ok/GOLF.DAT", SmallClub());
    for (const char* format : {"--csv", "--json", "--html"}) {
      // The good file comes first on purpose: with nothing on standard output, the second folder's
      // name must have been judged before the first file was written.
      ExportRun run = Export({format, "ok/GOLF.DAT", bad + "/GOLF.DAT"});
      EXPECT_EQ(run.Status, 2) << format;
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')),
                "golf-export: the folder of \"" + bad +
                    "/GOLF.DAT\" has a name that is not UTF-8 text without control characters; "
                    "name its club with --club");
      // With a name given for each file the folders' names are not needed, and the same two files
      // go through.
      EXPECT_EQ(
          Export({format, "--club", "A", "--club", "B", "ok/GOLF.DAT", bad + "/GOLF.DAT"}).Status,
          0);
    }
  }
}

// SOURCE_DATE_EPOCH as reproducible builds give it, and the values the page cannot show, which
// are said and left for the clock.
TEST(ExportTest, SourceDateEpochIsTakenOnlyAsAMomentThePageCanShow) {
  TempFolder folder;
  WriteDataFile("GOLF.DAT", SmallClub());
  struct Case {
    const char* Epoch;
    std::string Made;  // empty: the clock's, with the note
  };
  const std::string note =
      "golf-export: SOURCE_DATE_EPOCH is ignored: it is no count of seconds from 1970 to a day "
      "before the year 10000; the page gives the time now\n";
  // 253402300799 is the last second of the year 9999, and one more is refused. The twenty nines do
  // not fit in 64 bits. "12abc" and " 5" would pass a number parser that stops at the first odd
  // character or skips blanks, so they show that the whole text must be digits.
  for (const Case& c : std::vector<Case>{
           {"1798156800", "2026-12-25T00:00Z"},
           {"0", "1970-01-01T00:00Z"},
           {"253402300799", "9999-12-31T23:59Z"},
           {"253402300800", ""},
           {"99999999999999999999", ""},
           {"-1", ""},
           {"12abc", ""},
           {" 5", ""},
       }) {
    setenv("SOURCE_DATE_EPOCH", c.Epoch, 1);
    ExportRun run = Export({"--html"});
    // The variable is removed before the first check, since a failing ASSERT leaves the test at
    // once and would hand the value on to later tests in the same process.
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(run.Status, 0) << c.Epoch;
    const size_t at = run.Out.find("<time datetime=\"");
    ASSERT_NE(at, std::string::npos);
    // The opening text is 16 characters long, so the moment starts at 16 past the match and runs
    // to the next quote.
    const std::string made = run.Out.substr(at + 16, run.Out.find('"', at + 16) - at - 16);
    if (c.Made.empty()) {
      EXPECT_EQ(run.Err, note) << c.Epoch;
      EXPECT_NE(made.find("T"), std::string::npos) << c.Epoch;
      // The clock's time cannot be known in advance, so only its shape and century are checked.
      // The status is 0 here too: a refused value gives a note, not an error.
      EXPECT_EQ(made.substr(0, 2), "20") << c.Epoch << ": " << made;
    } else {
      EXPECT_EQ(run.Err, "") << c.Epoch;
      EXPECT_EQ(made, c.Made) << c.Epoch;
    }
  }
}

// Every file is opened before anything is written.
TEST(ExportTest, AMissingFileAmongSeveralWritesNothing) {
  TempFolder folder;
  WriteDataFile("a.dat", SmallClub());
  for (const char* format : {"--csv", "--json", "--html"}) {
    // The file that exists is named first. If files were opened only when their turn came, its
    // golfers would already be on standard output when b.dat failed.
    ExportRun run = Export({format, "a.dat", "b.dat"});
    EXPECT_EQ(run.Status, 2) << format;
    EXPECT_EQ(run.Out, "") << format;
    EXPECT_EQ(run.Err, "golf-export: cannot open b.dat: No such file or directory\n");
  }
}

}  // namespace
