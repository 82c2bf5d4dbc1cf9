// golf-import over CSV files as spreadsheets write them: the records each gives, byte for byte,
// or every refusal it must list with its line and column, nothing written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "handicap/handicap_of_rounds.h"
#include "import_run.h"
#include "support/file_faults.h"
#include "support/record_builders.h"
#include "text/cp437.h"
#include "version.h"

namespace {

// Runs golf-import in a temporary folder and compares its exit status, standard error, standard
// output and the GOLF.DAT it leaves with what is expected. CsvCase entries flow from a table
// through one parameterized test; the later tests prepare a GOLF.DAT, a leftover GOLFIMP.DAT, a
// set of arguments or a subfolder of their own. Status 0 means done, 1 means the data was refused,
// and 2 means the arguments, a file or the output failed. An import is all or nothing, so one bad
// row keeps the good rows out too. Where imports build on one another they share a folder, and
// their order matters.
struct CsvCase {
  // Becomes the test's name in INSTANTIATE_TEST_SUITE_P: a duplicate, a blank or a dash in it
  // would stop GoogleTest at registration.
  const char* Name;
  // A std::string rather than a char pointer, since the UTF-16 and UTF-32 sheets hold zero bytes.
  // Those two are built with explicit lengths, 26 and 16, because a bare literal would end at its
  // first zero.
  std::string Csv;
  // Also selects which check of GOLF.DAT is made. A note alone leaves it 0: unread columns or a
  // differing stored handicap do not stop an import.
  int Status;
  std::vector<GolferRecord> Records;  // GOLF.DAT afterwards, when the import is done
  // Other lines may stand between these: the case of a key given twice lists its refusal but not
  // the closing count.
  std::vector<std::string> Err;       // lines standard error must hold, in this order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CsvCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* os) {
  *os << c.Name;
}

// The UTF-8 byte order mark. The reader has to drop it: left in, it would be part of the first
// header, and "Last Name" would not be recognised.
const std::string Bom = "\xEF\xBB\xBF";

std::vector<CsvCase> Cases() {
  return {
      {"SemicolonsBomCrLfAndAQuotedLineEndInAColumnNotRead",
       Bom + "Last Name;First Name;Date;Score 1;Course Rating 1;Notes\r\n"
             "Müller;Hans;1.2.26;90;72;\"paid\r\nin June\"\r\n"
             "Núñez;Ana;;85;71;\r\n"
             ";;;;;\r\n"
             "\r\n",
       0,
       {Typed("MüLLER HANS", "02-01-26", "Müller", "Hans", {{90, 72}}, 17),
        Typed("NúñEZ ANA", "", "Núñez", "Ana", {{85, 71}}, 13)},
       {"golf-import: club.csv:1: note: columns not read: Notes",
        "golf-import: 2 golfers added, 0 replaced; GOLF.DAT now holds 2"}},
      {"TabsLfQuotesAndCommasAnyOrderAndAMark",
       "marked\tkeyname\tlastname\tfirstname\ttotalscores\tscore1\tcourserating1\tscore2\t"
       "courserating2\n"
       "yes\t\"smith, \"\"jr\"\"\"\tSmith\tJohn\t14\t88\t72\t-90\t72\n"
       "\t O'NEIL\tO'Neil\t\t\t\t\t\t\n",
       0,
       [] {
         GolferRecord smith =
             Typed("SMITH, \"JR\"", "", "Smith", "John", {{88, 72}, {-90, 72}}, -15, '*');
         smith.TotalScores = 14;
         return std::vector<GolferRecord>{smith, Typed("O'NEIL", "", "O'Neil", "", {}, 0)};
       }(),
       {"golf-import: 2 golfers added, 0 replaced; GOLF.DAT now holds 2"}},
      {"AStoredHandicapThatDiffersIsANote",
       "KeyName,Handicap,Score1,CourseRating1\r\nABLE,3,90,72\r\n",
       0,
       {Typed("ABLE", "", "", "", {{90, 72}}, 17)},
       {"golf-import: club.csv:2: note: ABLE: Handicap: 3 in the file: golf works the handicap "
        "out from the rounds, which give 17; 17 is stored"}},
      {"AnEmojiIsRefusedWithItsLineAndColumn",
       "LastName,FirstName\r\nSmile 😀,Bo\r\nCole,Cy\r\n",
       1,
       {},
       {"golf-import: club.csv:2: SMILE 😀 BO: LastName: \"Smile 😀\" holds \"😀\" (U+1F600), which "
        "golf "
        "cannot store (code page 437 lacks it)",
        "golf-import: 1 golfer refused, 1 reason; nothing was written (there is no GOLF.DAT "
        "here)"}},
      {"AColumnMissing",
       "LastName,Date\r\nCole,1-2-26\r\n",
       1,
       {},
       {"golf-import: club.csv:1: no column to take golfers' names from; golf-import reads "
        "KeyName; or LastName (also Surname, Family name, Last) and FirstName (also Forename, "
        "Given name, First); or one Name column holding \"First Last\" or \"Last, First\"",
        "golf-import: 1 refusal; nothing was written (there is no GOLF.DAT here)"}},
      {"AKeyTwice",
       "KeyName\r\nable\r\nbaker\r\nABLE  \r\n",
       1,
       {},
       {"golf-import: club.csv:4: ABLE: KeyName: given twice; line 2 has it already"}},
      {"EveryRefusalIsListedNotOnlyTheFirst",
       "KeyName,Date,FirstName,TotalScores,Score1,CourseRating1,Score2,CourseRating2,Score21,"
       "CourseRating21\r\n"
       "ABLE,01-02-2026,Alexander Jr,x,90,,,70,,\r\n"
       "BAKER,,,-1,99999,72,80,70,80,70\r\n"
       "\"  \",,,,,,,,,\r\n"
       "\"CUT\n",
       1,
       {},
       {"golf-import: club.csv:2: ABLE: Date: \"01-02-2026\" can be read as day/month/year or "
        "as month/day/year: say which with --date-order dmy or --date-order mdy",
        "golf-import: club.csv:2: ABLE: FirstName: \"Alexander Jr\" is 12 characters long; golf "
        "keeps at most 10; --shorten writes it as \"Alexander\"",
        "golf-import: club.csv:2: ABLE: Score1: round 1 has a score and no course rating",
        "golf-import: club.csv:2: ABLE: CourseRating2: round 2 has a course rating and no score",
        "golf-import: club.csv:2: ABLE: TotalScores: \"x\" is not a number: golf keeps whole "
        "numbers from 0 to 32767",
        "golf-import: club.csv:3: BAKER: Score1: \"99999\" is out of range: golf keeps whole "
        "numbers from -32768 to 32767",
        "golf-import: club.csv:3: BAKER: Score21: more than 20 rounds: golf keeps the 20 most "
        "recent",
        "golf-import: club.csv:3: BAKER: TotalScores: \"-1\" is out of range: golf keeps whole "
        "numbers from 0 to 32767",
        "golf-import: club.csv:4: KeyName: no key name, and no last or first name to make one "
        "from",
        "golf-import: club.csv:5: a double quote opened here is never closed",
        "golf-import: 3 golfers refused, 10 reasons; nothing was written (there is no GOLF.DAT "
        "here)"}},
      {"NumbersPastADoubleAreOutOfRangeNeverZero",
       "KeyName,TotalScores,Score1,CourseRating1\r\n"
       "ABLE,1e400,,\r\n"
       "BAKER,," +
           std::string(400, '9') +
           ",-1E400\r\n"
           "COLE,1e-400,,\r\n",
       1,
       {},
       {"golf-import: club.csv:2: ABLE: TotalScores: \"1e400\" is out of range: golf keeps whole "
        "numbers from 0 to 32767",
        "golf-import: club.csv:3: BAKER: Score1: \"" + std::string(400, '9') +
            "\" is out of range: golf keeps whole numbers from -32768 to 32767",
        "golf-import: club.csv:3: BAKER: CourseRating1: \"-1E400\" is out of range: golf keeps "
        "whole numbers from -32768 to 32767",
        "golf-import: 2 golfers refused, 3 reasons; nothing was written (there is no GOLF.DAT "
        "here)"}},
      {"ControlBytesOfTheInputAreShownInARefusalNeverSentToTheTerminal",
       "KeyName,LastName,TotalScores,Note\x1B[1m\r\n"
       "ABLE,\"Esc\x1B[2J\nx\",\"\x1B]0;t\x07\xC2\x9B\",\r\n"
       "BAKER,B,\xFF,\r\n",
       1,
       {},
       {"golf-import: club.csv:1: note: columns not read: Note\\x1B[1m",
        "golf-import: club.csv:2: ABLE: LastName: \"Esc\\x1B[2J\\x0Ax\" holds U+001B, a control "
        "character, which golf cannot store",
        "golf-import: club.csv:3: ABLE: TotalScores: \"\\x1B]0;t\\x07\\xC2\\x9B\" is not a "
        "number: golf keeps whole numbers from 0 to 32767",
        "golf-import: club.csv:4: BAKER: TotalScores: \"\\xFF\" is not a number: golf keeps "
        "whole numbers from 0 to 32767",
        "golf-import: 2 golfers refused, 3 reasons; nothing was written (there is no GOLF.DAT "
        "here)"}},
      {"DelIsAControlCharacterInAnyText",
       "KeyName,LastName\r\nABLE,Ab\x7F"
       "c\r\nBA\x7FKER,Baker\r\n",
       1,
       {},
       {"golf-import: club.csv:2: ABLE: LastName: \"Ab\\x7Fc\" holds U+007F, a control "
        "character, which golf cannot store",
        "golf-import: club.csv:3: BA\\x7FKER: KeyName: \"BA\\x7FKER\" holds U+007F, a control "
        "character, "
        "which golf cannot store"}},
      // A spreadsheet's no-break space is a blank to whoever typed it: stored as one.
      {"ANoBreakSpaceIsStoredAsABlank",
       "KeyName,LastName,FirstName\r\nVAN\xC2\xA0"
       "DYKE,Van\xC2\xA0"
       "Dyke,Jo\xC2\xA0\r\n",
       0,
       {Typed("VAN DYKE", "", "Van Dyke", "Jo", {}, 0)},
       {"golf-import: 1 golfer added, 0 replaced; GOLF.DAT now holds 1"}},
      // 0x81 is no character of Windows-1252 either.
      {"TextThatIsNotUtf8",
       "KeyName,LastName\r\nMUELLER,M\xFCller\x81\r\n",
       1,
       {},
       {"golf-import: club.csv:2: MUELLER: LastName: not UTF-8 text (save the sheet as CSV "
        "UTF-8)"}},
      {"Windows1252Sheet",
       "KeyName,LastName\r\nMUELLER,M\xFCller\r\n",
       0,
       {Typed("MUELLER", "", "Müller", "", {}, 0)},
       {"golf-import: club.csv: note: read as Windows-1252: the sheet is not UTF-8 text, and every "
        "byte of it is a Windows-1252 character, as Excel's \"CSV (Comma delimited)\" writes "
        "them; the first so read, line 2: \"Müller\"",
        "golf-import: 1 golfer added, 0 replaced; GOLF.DAT now holds 1"}},
      {"Utf16Sheet",
       std::string("\xFF\xFEK\0e\0y\0N\0a\0m\0e\0\r\0\n\0A\0\r\0\n\0", 26),
       0,
       {Typed("A", "", "", "", {}, 0)},
       {"golf-import: 1 golfer added, 0 replaced; GOLF.DAT now holds 1"}},
      {"Utf32BigEndianSheetCutShort",
       std::string("\0\0\xFE\xFF\0\0\0K\0\0\0e\0\0\0y\0\0", 18),
       1,
       {},
       {"golf-import: club.csv: not UTF-32 as its byte-order mark says (byte 17 is not; save "
        "the sheet as CSV UTF-8)"}},
      // Counted over the whole file, the names' commas would outnumber the header's semicolon.
      {"TheDelimiterIsTheHeadersWithCommasInTheNames",
       "LastName;FirstName\nSmith, Jr, III;John\nBrown, Sr, II;Bob\n",
       0,
       {Typed("SMITH, JR, III JOHN", "", "Smith, Jr, III", "John", {}, 0),
        Typed("BROWN, SR, II BOB", "", "Brown, Sr, II", "Bob", {}, 0)},
       {"golf-import: 2 golfers added, 0 replaced; GOLF.DAT now holds 2"}},
      {"CarriageReturnsAloneEndLines",
       "KeyName\rABLE\rBAKER\r",
       0,
       {Typed("ABLE", "", "", "", {}, 0), Typed("BAKER", "", "", "", {}, 0)},
       {"golf-import: 2 golfers added, 0 replaced; GOLF.DAT now holds 2"}},
      {"AKeyNameOfBlanksIsMadeFromTheNames",
       "KeyName,LastName,FirstName\n   ,Smith,Ann\n",
       0,
       {Typed("SMITH ANN", "", "Smith", "Ann", {}, 0)},
       {"golf-import: 1 golfer added, 0 replaced; GOLF.DAT now holds 1"}},
      // Without TotalScores the count is the last round held, a round left empty between counted.
      {"AGapRoundCountsWithoutTotalScores",
       "KeyName,Score1,CourseRating1,Score2,CourseRating2,Score3,CourseRating3\n"
       "ABLE,90,72,,,88,71\n",
       0,
       {Typed("ABLE", "", "", "", {{90, 72}, {0, 0}, {88, 71}},
              HandicapOfRounds({Round{90, 72}, Round{0, 0}, Round{88, 71}}, 3).Handicap)},
       {"golf-import: 1 golfer added, 0 replaced; GOLF.DAT now holds 1"}},
      // Decimals are rounded as golf rounds a typed number: 71.9 is 72, never 71.
      {"DecimalsAreRoundedNotCut",
       "KeyName;Score1;CourseRating1\nABLE;92.5;71.9\n",
       0,
       {Typed("ABLE", "", "", "", {{92, 72}}, HandicapOfRounds({Round{92, 72}}, 1).Handicap)},
       {"golf-import: 1 golfer added, 0 replaced; GOLF.DAT now holds 1"}},
  };
}

// Needs no members: it ties CsvCase to TEST_P, and the test body makes its own folder.
class CsvImportTest : public testing::TestWithParam<CsvCase> {};

// Imports one case into an empty folder and checks, in turn, the status, the expected messages,
// the bytes of standard error, GOLF.DAT and standard output. EXPECT rather than ASSERT lets one
// run show all that differs.
TEST_P(CsvImportTest, GivesTheRecordsOrEveryRefusal) {
  const CsvCase& c = GetParam();
  // A fresh folder for each case, made before the first file is written: a GOLF.DAT left by
  // another case would change the counts and cause refusals of keys already there.
  TempFolder folder;
  WriteText("club.csv", c.Csv);
  ImportRun run = Import({"club.csv"});
  EXPECT_EQ(run.Status, c.Status) << run.Err;
  // Where the next search starts. It moves past each line found, so the expected lines must come
  // in the order listed.
  size_t at = 0;
  for (const std::string& line : c.Err) {
    // The line feed added to the line ties the match to the end of a line: "now holds 2" does not
    // match "now holds 25".
    size_t found = run.Err.find(line + "\n", at);
    EXPECT_NE(found, std::string::npos) << "missing: " << line << "\nin:\n" << run.Err;
    // When a line is missing the position stays, so the lines after it are still looked for and
    // reported separately.
    if (found != std::string::npos) at = found + line.size();
  }
  // What the input holds reaches the terminal only as text: no control byte but the line ends.
  for (char c : run.Err) {
    // Where char is signed, the bytes of "😀" would be negative and fail the comparison with 0x20,
    // so the test is made on the unsigned value.
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, because a refusal quotes the input's letters in UTF-8. An ESC from
    // the sheet has to arrive as the four characters \x1B.
    EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << "control byte " << int(byte);
  }
  if (c.Status == 0) {
    // Compares the whole file, so a field the import should have left blank, an extra record or a
    // different order fails as well.
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(c.Records));
  } else {
    // The folder began without a GOLF.DAT, so the file's mere existence would show that a refused
    // import wrote something.
    EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  }
  // These imports replace nothing and are not dry runs, so there is nothing to say on standard
  // output; counts, notes and refusals go to standard error.
  EXPECT_EQ(run.Out, "");
}

INSTANTIATE_TEST_SUITE_P(Spreadsheets, CsvImportTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Starting records for the tests of keys already present. A test that needs other bytes changes a
// copy.
const std::vector<GolferRecord> Before = {
    MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{90, 72}}, 17),
    MakeGolfer("BAKER", "02-03-26", "Baker", "Bo", {{85, 71}}, 13),
};

// Three runs over one folder: refused, dry, then done. The first two must leave GOLF.DAT as it
// was, or the last would not start from the records its expected text describes.
TEST(CsvImport, AKeyInTheFileAlreadyIsRefusedUnlessReplaceWhichKeepsItsPlaceAndReservedBytes) {
  TempFolder folder;
  std::vector<GolferRecord> before = Before;
  // Nonzero bytes at both ends of the range, so that a replacement which cleared the reserved
  // bytes or copied just some of them would be seen.
  before[1].Reserved[0] = 0x5A;
  before[1].Reserved[63] = 0x01;
  WriteBytes("GOLF.DAT", DataFileBytes(before));
  // No Date or FirstName column, and the key in small letters: baker must still meet BAKER, and
  // the fields not given show what --replace does with them.
  WriteText("club.csv",
            "KeyName,LastName,Score1,CourseRating1\nbaker,Baker,80,72\ncole,Cole,75,70\n");

  ImportRun refused = Import({"club.csv"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("golf-import: club.csv:2: BAKER: in GOLF.DAT already (record 2); "
                             "--update changes only the fields the input gives, --replace puts "
                             "this one in its place, --skip-existing leaves it as it is\n"),
            std::string::npos)
      << refused.Err;
  // COLE alone could have been added, but BAKER's refusal keeps the whole sheet out.
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(before));

  ImportRun dry = Import({"--dry-run", "--replace", "club.csv"});
  EXPECT_EQ(dry.Status, 0) << dry.Err;
  // The plan goes to standard output. Record numbers count from 1, so BAKER, at index 1, is record
  // 2 and COLE would be record 3. Fields the sheet lacks are shown turning blank, since --replace
  // takes the whole record from the input.
  EXPECT_EQ(dry.Out,
            "club.csv:2: BAKER: would replace record 2: date \"02-03-26\" → \"\", first name "
            "\"Bo\" → \"\", handicap 13 → 8, 1 round replaced by the input's 1; then 1 round, 1 "
            "score to date, handicap 8, no date\n"
            "club.csv:3: COLE: would be added as record 3: 1 round, 1 score to date, handicap 5, "
            "no date\n");
  EXPECT_EQ(dry.Err,
            "golf-import: dry run: 1 golfer would be added, 1 replaced; GOLF.DAT would hold 3; "
            "nothing was written\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(before));

  ImportRun done = Import({"--replace", "club.csv"});
  EXPECT_EQ(done.Status, 0) << done.Err;
  EXPECT_EQ(done.Err, "golf-import: 1 golfer added, 1 replaced; GOLF.DAT now holds 3\n");
  // A real run prints what it replaced but not what it added: COLE appears only in the count on
  // standard error.
  EXPECT_EQ(done.Out,
            "club.csv:2: BAKER: record 2 replaced: date \"02-03-26\" → \"\", first name \"Bo\" → "
            "\"\", handicap 13 → 8, 1 round replaced by the input's 1\n");
  // Date and first name are blank because the sheet did not give them; the old values do not
  // survive a replacement.
  GolferRecord baker = Typed("BAKER", "", "Baker", "", {{80, 72}}, 8);
  // The reserved bytes are the one part taken over from the old record.
  baker.Reserved = before[1].Reserved;
  // BAKER keeps its place as the second record and COLE goes to the end.
  EXPECT_EQ(FileBytes("GOLF.DAT"),
            DataFileBytes({before[0], baker, Typed("COLE", "", "Cole", "", {{75, 70}}, 5)}));
  // GOLFIMP.DAT is the import's working file and must be gone once GOLF.DAT is in place.
  EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
}

// Tests both sides of the limit: 999 stored and 2 new make 1001, which is refused, and 999 and 1
// make 1000, which is accepted. The second import relies on the first having written nothing.
TEST(CsvImport, MoreThanAThousandGolfersInAllIsRefused) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", DataFileBytes(NumberedGolfers(999)));
  WriteText("club.csv", "KeyName\nNEW1\nNEW2\n");
  ImportRun run = Import({"club.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("golf-import: club.csv: 1001 golfers in all, more than the 1000 golf "
                         "can hold\n"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NumberedGolfers(999)));

  WriteText("club.csv", "KeyName\nNEW1\n");
  ImportRun thousand = Import({"club.csv"});
  EXPECT_EQ(thousand.Status, 0) << thousand.Err;
  EXPECT_EQ(thousand.Err, "golf-import: 1 golfer added, 0 replaced; GOLF.DAT now holds 1000\n");
}

// A full club is read whole by every run, dry or real, roster or posting; one record more is
// refused by each.
TEST(CsvImport, AClubOfAThousandIsReadWholeByEveryRunAndOneMoreIsRefused) {
  TempFolder folder;
  WriteText("club.csv", "KeyName,FirstName\nG10500,Ann\n");
  WriteText("results.csv", "KeyName,Score,CourseRating\nG11000,80,72\n");
  struct Run {
    std::vector<std::string> Args;
    const char* Said;  // for 1000 records
  };
  const Run runs[] = {
      {{"--update", "--dry-run", "club.csv"},
       "golf-import: dry run: 0 golfers would be added, 1 updated; GOLF.DAT would hold 1000; "
       "nothing was written\n"},
      {{"--scores", "results.csv", "--dry-run"},
       "golf-import: dry run: 1 golfer, 1 round would be posted; nothing was written\n"},
      {{"--update", "club.csv"},
       "golf-import: 0 golfers added, 1 updated; GOLF.DAT now holds 1000\n"},
      {{"--scores", "results.csv"},
       "golf-import: 1 golfer, 1 round posted from results.csv and logged in POSTED.LOG; "
       "GOLF.DAT holds 1000\n"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.Args.front() + " " + run.Args.back());
    WriteBytes("GOLF.DAT", DataFileBytes(NumberedGolfers(1000)));
    ImportRun full = Import(run.Args);
    EXPECT_EQ(full.Status, 0) << full.Err;
    EXPECT_NE(full.Err.find(run.Said), std::string::npos) << full.Err;
    std::filesystem::remove("POSTED.LOG");

    WriteBytes("GOLF.DAT", DataFileBytes(NumberedGolfers(1001)));
    ImportRun over = Import(run.Args);
    EXPECT_EQ(over.Status, 1) << over.Err;
    EXPECT_NE(over.Err.find("GOLF.DAT holds 1001 records; golf can keep at most 1000"),
              std::string::npos)
        << over.Err;
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NumberedGolfers(1001)));
  }
  // A record added between the look and the lock is counted under the lock too.
  for (const Run& run : runs) {
    if (std::find(run.Args.begin(), run.Args.end(), "--dry-run") != run.Args.end()) continue;
    SCOPED_TRACE(run.Args.front() + " grown at the lock");
    WriteBytes("GOLF.DAT", DataFileBytes(NumberedGolfers(1000)));
    ResetFileHooks();
    FileHooks.BeforeLock = [] {
      FileHooks.BeforeLock = nullptr;
      WriteBytes("GOLF.DAT", DataFileBytes(NumberedGolfers(1001)));
    };
    ImportRun grown = Import(run.Args);
    ResetFileHooks();
    EXPECT_EQ(grown.Status, 1) << grown.Err;
    EXPECT_NE(grown.Err.find("GOLF.DAT holds 1001 records; golf can keep at most 1000"),
              std::string::npos)
        << grown.Err;
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(NumberedGolfers(1001)));
    std::filesystem::remove("POSTED.LOG");
  }
}

// Reading stops at the row one past what a club holds, and says how far it read.
TEST(CsvImport, TheThousandAndFirstRowEndsTheReading) {
  TempFolder folder;
  std::string sheet = "KeyName\n";
  for (int i = 1; i <= 1001; ++i) sheet += "\nG" + std::to_string(i);
  WriteText("club.csv", sheet + "\n\"never closed");
  ImportRun run = Import({"club.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "golf-import: club.csv:1003: more than 1000 golfers: 1001 rows read, and golf holds at "
            "most 1000; nothing after this row was read\n"
            "golf-import: 1 refusal; nothing was written (there is no GOLF.DAT here)\n");
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
}

TEST(CsvImport, ArgumentsAndFilesThatCannotBeRead) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  };
  const std::vector<Case> cases = {
      {{}, 2, "golf-import: say which file to import (- for standard input)\n"},
      {{"--key", "ABLE", "x.csv"}, 2, "golf-import: --key goes with --deleted\n"},
      {{"a.csv", "b.csv"}, 2, "golf-import: one file at a time; \"b.csv\" is one too many\n"},
      {{"--bogus", "a.csv"}, 2, "golf-import: unknown argument \"--bogus\"\n"},
      {{"--update", "--replace", "a.csv"},
       2,
       "golf-import: --replace, --update and --skip-existing go one at a time\n"},
      {{"--date-order", "ymd", "a.csv"},
       2,
       "golf-import: --date-order is dmy (day/month/year) or mdy (month/day/year)\n"},
      {{"--deleted", "--transliterate"},
       2,
       "golf-import: --date-order, --transliterate and --shorten are for a sheet; DELETED.DTA "
       "holds what golf stored\n"},
      {{"missing.csv"}, 2, "golf-import: cannot open missing.csv: No such file or directory\n"},
      {{"--deleted"}, 2, "golf-import: cannot open DELETED.DTA: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    ImportRun run = Import(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err);
  }
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));

  ImportRun version = Import({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, GolfVersionText("golf-import"));
  ImportRun help = Import({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: golf-import [-C DIR] [--dry-run] [--replace | --update | "
                           "--skip-existing]\n",
                           0),
            0u);
}

// -C DIR: GOLF.DAT in DIR, and FILE taken from it; after "--" a file may be named -C.
TEST(CsvImport, DashCImportsIntoTheFolderItNames) {
  TempFolder folder;
  std::filesystem::create_directory("club");
  WriteText("club/roster.csv", "LastName,FirstName\nAble,Ann\n");
  WriteText("club/-C", "LastName,FirstName\nBaker,Bob\n");
  ImportRun first = Import({"-C", "club", "roster.csv"});
  // -C changes the folder of this process, since Import runs inside the test. Without the return,
  // the next "-C club" would look for club/club.
  std::filesystem::current_path(folder.Path);
  EXPECT_EQ(first.Status, 0) << first.Err;
  // The first -C is the option; the one after "--" is a file name, looked for in club as well.
  ImportRun second = Import({"--dry-run", "-C", "club", "--", "-C"});
  std::filesystem::current_path(folder.Path);
  EXPECT_EQ(second.Status, 0) << second.Err;
  // One golfer from the first import and one from this dry run make 2.
  EXPECT_NE(second.Err.find("GOLF.DAT would hold 2"), std::string::npos) << second.Err;
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  // Exactly one record long: the first import's golfer is there, and the dry run added nothing.
  EXPECT_EQ(FileBytes("club/GOLF.DAT").size(), size_t(GolferRecordLength));

  ImportRun missing = Import({"-C", "missing", "roster.csv"});
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Err.substr(0, missing.Err.find('\n')),
            "golf-import: cannot enter the folder \"missing\": No such file or directory");
}

// A dry run's answer is its output: one that cannot be written must not pass for done.
TEST(CsvImport, OutputThatCannotBeWrittenIsAFailure) {
  TempFolder folder;
  WriteText("roster.csv", "LastName,FirstName\nAble,Ann\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--dry-run", "roster.csv"}, {"--help"}, {"--version"}}) {
    ImportRun run = Import(args, "", true);
    EXPECT_EQ(run.Status, 2) << args[0];
    const std::string last = "golf-import: cannot write to standard output\n";
    ASSERT_GE(run.Err.size(), last.size()) << args[0];
    EXPECT_EQ(run.Err.substr(run.Err.size() - last.size()), last) << args[0];
  }
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));

  // A run that changed GOLF.DAT says so after the failure, not only before it.
  WriteText("results.csv", "KeyName,Score,CourseRating\nable ann,80,72\n");
  const struct {
    std::vector<std::string> Args;
    const char* Said;
  } done[] = {
      {{"roster.csv"},
       "golf-import: cannot write to standard output\ngolf-import: GOLF.DAT is changed all the "
       "same; only the lines saying what changed for each golfer could not be written\n"},
      {{"--scores", "results.csv"},
       "golf-import: cannot write to standard output\ngolf-import: the scores are posted all the "
       "same, and logged; only the lines saying what each golfer was given could not be "
       "written\n"},
  };
  for (const auto& c : done) {
    ImportRun run = Import(c.Args, "", true);
    EXPECT_EQ(run.Status, 2) << c.Args[0];
    EXPECT_TRUE(run.Err.ends_with(c.Said)) << run.Err;
  }
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")).at(0).TotalScores, 1);
}

}  // namespace

// A GOLFIMP.DAT left by a crash holds golfers of another import: none of them may come in.
TEST(CsvImport, ALeftoverGolfImpDatIsDiscardedBeforeTheImportWrites) {
  TempFolder folder;
  // Five golfers under other keys, so that even one of them carried over would change both the
  // count and the bytes of GOLF.DAT.
  WriteBytes("GOLFIMP.DAT", DataFileBytes(NumberedGolfers(5)));
  WriteText("club.csv", "KeyName\nABLE\nBAKER\n");
  ImportRun run = Import({"club.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "golf-import: 2 golfers added, 0 replaced; GOLF.DAT now holds 2\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"),
            DataFileBytes({Typed("ABLE", "", "", "", {}, 0), Typed("BAKER", "", "", "", {}, 0)}));
  EXPECT_FALSE(std::filesystem::exists("GOLFIMP.DAT"));
}

TEST(CsvImport, ReplaceRefusesAKeyThatGolfDatHoldsTwice) {
  TempFolder folder;
  // ABLE stands at indices 0 and 2, which the message calls records 1 and 3. --replace cannot tell
  // which of them to put the new one in place of, so it refuses.
  const std::vector<GolferRecord> twice = {Before[0], Before[1], Before[0]};
  WriteBytes("GOLF.DAT", DataFileBytes(twice));
  WriteText("club.csv", "KeyName,Score1,CourseRating1\nABLE,80,72\n");
  ImportRun run = Import({"--replace", "club.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("golf-import: club.csv:2: ABLE: in GOLF.DAT more than once (records 1 "
                         "and 3); golf-export --check shows the file's faults\n"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(twice));
}

TEST(CsvImport, AGolfDatOfMoreRecordsThanGolfKeepsIsRefusedWithItsOwnCount) {
  TempFolder folder;
  WriteText("club.csv", "KeyName\nABLE\n");
  // Counts well past 1000 show that the message gives the file's true number and not one capped at
  // the first record too many.
  for (int records : {1001, 1237, 2000, 5000}) {
    std::vector<uint8_t> bytes = DataFileBytes(NumberedGolfers(records));
    bytes.push_back(0);  // a partial record is not one more
    WriteBytes("GOLF.DAT", bytes);
    ImportRun run = Import({"club.csv"});
    EXPECT_EQ(run.Status, 1) << records;
    // An exact comparison: the file's size alone ends the import, with no closing count after it.
    EXPECT_EQ(run.Err, "golf-import: GOLF.DAT holds " + std::to_string(records) +
                           " records; golf can keep at most 1000\n");
  }
}
