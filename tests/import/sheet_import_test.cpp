// golf-import over sheets as LibreOffice, Excel and Google Sheets save them, in English and in
// comma-decimal locales: the records each gives, byte for byte, and what it says on the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_run.h"
#include "sheets/golfer_fields.h"

namespace {

// Runs golf-import over small CSV texts and compares GOLF.DAT with the expected records byte for
// byte. Cases() supplies rows of SheetCase; the parameterised test writes each row's text as
// club.csv, runs the import with its options, then checks the status, the lines on standard error
// and the data file. Letters that code page 437 lacks have a test of their own, because the same
// sheet is run twice there, first refused and then transliterated. The tests name files without a
// path, so a TempFolder has to exist before anything is written.
struct SheetCase {
  const char* Name;
  std::vector<std::string> Options;
  std::string Csv;
  // Anything but 0 means that GOLF.DAT must not exist afterwards, and Records is then not looked
  // at.
  int Status;
  std::vector<GolferRecord> Records;  // GOLF.DAT afterwards, when the import is done
  // Other output may stand between these lines, and an empty list checks nothing about standard
  // error.
  std::vector<std::string> Err;       // lines standard error must hold, in this order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SheetCase; a failure then shows the case's name instead of a dump of its bytes.
void PrintTo(const SheetCase& c, std::ostream* os) {
  *os << c.Name;
}

const std::string Bom = "\xEF\xBB\xBF";
// By this rule 71.4 becomes 71 and 72,6 becomes 73, while the halves go to the even neighbour:
// 88,5 gives 88, 72,5 gives 72 and 71,5 gives 72.
const std::string Rounded =
    " numbers with decimals are rounded as golf rounds a typed number, to the nearest whole "
    "number and halves to the even one";

std::vector<SheetCase> Cases() {
  return {
      {"LibreOfficeEnglishIsoDatesBlanksAroundCellsAndAnEmailColumn",
       {},
       "Surname,Forename,E-mail,Date,Score 1,Course Rating 1,Marked\n"
       " lee , min ,min@example.org,2026-12-01,90,71.4,\n"
       "Anderson,Tom,tom@example.org,2026-02-28,85,71,x\n",
       0,
       {Typed("LEE MIN", "12-01-26", "lee", "min", {{90, 71}}, 18),
        Typed("ANDERSON TOM", "02-28-26", "Anderson", "Tom", {{85, 71}}, 13, '*')},
       {"golf-import: club.csv:1: note: columns not read: E-mail",
        "golf-import: club.csv:2: note: Course Rating 1: 71.4 stored as 71:" + Rounded,
        "golf-import: 2 golfers added, 0 replaced; GOLF.DAT now holds 2"}},
      {"LibreOfficeGermanSemicolonsDecimalCommasDotDatesCrLf",
       {},
       "Last name;First name;Date;Score 1;Course rating 1;Score 2;Course rating 2\r\n"
       "Müller;Hans;01.12.26;88,5;70;91;72,5\r\n",
       0,
       {Typed("MüLLER HANS", "12-01-26", "Müller", "Hans", {{88, 70}, {91, 72}}, 17)},
       {"golf-import: club.csv:2: note: Score 1: 88,5 stored as 88:" + Rounded +
        " (2 numbers of the file rounded)"}},
      {"ExcelCsvUtf8WithItsBomCrLfAndASlashDateThatReadsOneWay",
       {},
       Bom + "Last Name,First Name,Email,Date,Score 1,Rating 1\r\n"
             "Nowak,Ewa,ewa@example.org,13/12/2026,95,72\r\n",
       0,
       {Typed("NOWAK EWA", "12-13-26", "Nowak", "Ewa", {{95, 72}}, 22)},
       {"golf-import: club.csv:1: note: columns not read: Email"}},
      {"ExcelSepLineSemicolonsDecimalCommasAndMarks",
       {},
       "sep=;\r\nKeyName;Marked;CR 1;Score 1\r\nable;Y;72,6;90\r\nBAKER;no;70;80\r\nCOLE;;;\r\n",
       0,
       {Typed("ABLE", "", "", "", {{90, 73}}, 16, '*'), Typed("BAKER", "", "", "", {{80, 70}}, 10),
        Typed("COLE", "", "", "", {}, 0)},
       {"golf-import: club.csv:3: note: CR 1: 72,6 stored as 73:" + Rounded,
        "golf-import: 3 golfers added, 0 replaced; GOLF.DAT now holds 3"}},
      {"GoogleSheetsGermanOneNameColumnAndQuotedDecimalCommas",
       {},
       "Name,Score 1,CR 1,Date\n\"Anderson, Tom\",90,\"71,5\",1.12.2026\nMin "
       "Lee,85,71,2026-12-01\n",
       0,
       {Typed("ANDERSON TOM", "12-01-26", "Anderson", "Tom", {{90, 72}}, 17),
        Typed("LEE MIN", "12-01-26", "Lee", "Min", {{85, 71}}, 13)},
       {"golf-import: club.csv:2: note: CR 1: 71,5 stored as 72:" + Rounded}},
      {"ASlashDateThatReadsBothWaysIsRefusedWithTheWayForward",
       {},
       "Last,First,Date\nAble,Al,01/12/2026\n",
       1,
       {},
       {"golf-import: club.csv:2: ABLE AL: Date: \"01/12/2026\" can be read as day/month/year or "
        "as month/day/year: say which with --date-order dmy or --date-order mdy",
        "golf-import: 1 golfer refused, 1 reason; nothing was written (there is no GOLF.DAT "
        "here)"}},
      {"TheDateOrderSaysHowToReadIt",
       {"--date-order", "mdy"},
       "Last,First,Date\nAble,Al,01/12/2026\n",
       0,
       {Typed("ABLE AL", "01-12-26", "Able", "Al", {}, 0)},
       {}},
      {"GolfExportsDateIsoIsReadWhenThereIsNoDate",
       {},
       "KeyName,DateISO\nABLE,2026-10-04\n",
       0,
       {Typed("ABLE", "10-04-26", "", "", {}, 0)},
       {}},
      {"AMarkThatIsNeitherYesNorNoIsRefused",
       {},
       "KeyName,Marked\nABLE,maybe\n",
       1,
       {},
       {"golf-import: club.csv:2: ABLE: Marked: \"maybe\" is not a mark: *, y, yes, x, true or 1 "
        "mark a golfer for deletion; an empty cell, n, no, false or 0 do not"}},
      {"TwoColumnsForOneFieldAreRefused",
       {},
       "Surname,Last name,First\nAble,Able,Al\n",
       1,
       {},
       {"golf-import: club.csv:1: Last name: the column is there twice (also as \"Surname\")"}},
      {"ANameColumnBesideOnlyAFirstNameIsTheOneRead",
       {},
       "Name,First\n\"Able, Al\",Alan\n",
       0,
       {Typed("ABLE AL", "", "Able", "Al", {}, 0)},
       {"golf-import: club.csv:1: note: columns not read: First"}},
      {"AHandicapColumnAndNoRoundsSaysWhatGolfStores",
       {},
       "Surname,Forename,Handicap\nAyling,Jo,12\n",
       0,
       {Typed("AYLING JO", "", "Ayling", "Jo", {}, 0)},
       {"golf-import: club.csv:2: note: AYLING JO: Handicap: 12 in the file: golf works the "
        "handicap out from rounds; AYLING JO has none, so 0 is stored until scores are added"}},
  };
}

// Holds no state; it only ties the tests to SheetCase as their parameter.
class SheetImportTest : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetImportTest, GivesTheRecordsAndSaysSo) {
  const SheetCase& c = GetParam();
  TempFolder folder;
  WriteText("club.csv", c.Csv);
  std::vector<std::string> args = c.Options;
  // The file name follows the options, and the messages expected in Cases() begin with this same
  // name.
  args.push_back("club.csv");
  ImportRun run = Import(args);
  // A wrong status does not end the test, so the checks below still show which lines or bytes
  // differ.
  EXPECT_EQ(run.Status, c.Status) << run.Err;
  size_t at = 0;
  for (const std::string& line : c.Err) {
    // The added line break pins the end of the message, so "now holds 2" cannot match "now holds
    // 24". The start is not pinned.
    size_t found = run.Err.find(line + "\n", at);
    EXPECT_NE(found, std::string::npos) << "missing: " << line << "\nin:\n" << run.Err;
    // The search moves on only after a hit; a missing line leaves the position alone, so the lines
    // after it are still looked for and reported on their own merits.
    if (found != std::string::npos) at = found + line.size();
  }
  if (c.Status == 0) {
    // Comparing the whole file also checks the number of records and their order: LEE MIN stays
    // ahead of ANDERSON TOM, as in the sheet.
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(c.Records));
  } else {
    EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  }
}

// The name becomes part of the test's name, so GoogleTest requires it to be unique in the table
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Spreadsheets, SheetImportTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Letters code page 437 lacks: refused with the way forward (the golfer named as the sheet gives
// the names, letters a to z upper-cased as a key is), or written as their nearest ones,
// the key made from the names as written so that View finds the golfer typed that way.
TEST(SheetImport, LettersTheCodePageLacksAreRefusedOrTransliterated) {
  TempFolder folder;
  WriteText("club.csv",
            "Last name,First name\n"
            "Nowak,Rafał\n"
            "Ólafsson,Óli\n"
            "Kierkegaard,Søren\n"
            "Dvořák,Antonín\n"
            "Ćosić,Ivo\n"
            "Yılmaz,Ayşe\n");
  ImportRun refused = Import({"club.csv"});
  EXPECT_EQ(refused.Status, 1);
  // Each text carries its own line break and is searched for from the start, so the order of the
  // three is not checked.
  for (const char* line :
       {"golf-import: club.csv:2: NOWAK RAFAł: First name: \"Rafał\" holds \"ł\" (U+0142), which "
        "golf cannot "
        "store (code page 437 lacks it); --transliterate writes it as \"l\"\n",
        "golf-import: club.csv:3: ÓLAFSSON ÓLI: Last name: \"Ólafsson\" holds \"Ó\" (U+00D3), "
        "which golf cannot "
        "store (code page 437 lacks it); --transliterate writes it as \"O\"\n",
        "golf-import: club.csv:7: YıLMAZ AYşE: Last name: \"Yılmaz\" holds \"ı\" (U+0131), which "
        "golf cannot "
        "store (code page 437 lacks it); --transliterate writes it as \"i\"\n"}) {
    EXPECT_NE(refused.Err.find(line), std::string::npos) << line << "in:\n" << refused.Err;
  }
  // This also matters to the next run: with no file left behind, GOLF.DAT can be compared with the
  // six new records alone.
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));

  ImportRun written = Import({"--transliterate", "club.csv"});
  // Stops here on failure, since the checks that follow need the notes and the file of a finished
  // import.
  ASSERT_EQ(written.Status, 0) << written.Err;
  // The golfer is named by the key as stored, RAFAL, while the refusal above had to name him
  // RAFAł.
  EXPECT_NE(written.Err.find("golf-import: club.csv:2: note: NOWAK RAFAL: \"Rafał\" written as "
                             "\"Rafal\" (code page 437 lacks the letters; --transliterate)\n"),
            std::string::npos)
      << written.Err;
  EXPECT_NE(written.Err.find("golf-import: club.csv:6: note: COSIC IVO: \"Ćosić\" written as "
                             "\"Cosic\""),
            std::string::npos)
      << written.Err;
  // Only letters the code page lacks are replaced: "Dvořák" loses its ř but keeps á, which code
  // page 437 has, and the key keeps that á in lower case as "DVORáK".
  EXPECT_EQ(FileBytes("GOLF.DAT"),
            DataFileBytes({Typed("NOWAK RAFAL", "", "Nowak", "Rafal", {}, 0),
                           Typed("OLAFSSON OLI", "", "Olafsson", "Oli", {}, 0),
                           Typed("KIERKEGAARD SOREN", "", "Kierkegaard", "Soren", {}, 0),
                           Typed("DVORáK ANTONíN", "", "Dvorák", "Antonín", {}, 0),
                           Typed("COSIC IVO", "", "Cosic", "Ivo", {}, 0),
                           Typed("YILMAZ AYSE", "", "Yilmaz", "Ayse", {}, 0)}));
  // View compares the typed key upper-cased with the stored one.
  EXPECT_EQ(KeyAsCompared("nowak rafal"), "NOWAK RAFAL");

  // A character with no letters near it stays refused.
  std::filesystem::remove("GOLF.DAT");
  WriteText("smile.csv", "KeyName\nSMILE 😀\n");
  ImportRun smile = Import({"--transliterate", "smile.csv"});
  EXPECT_EQ(smile.Status, 1);
  // The line ends right after "lacks it)", so --transliterate is not offered where it cannot help.
  // The character takes four bytes in UTF-8 and is still reported as one, U+1F600.
  EXPECT_NE(smile.Err.find("golf-import: smile.csv:2: SMILE 😀: KeyName: \"SMILE 😀\" holds \"😀\" "
                           "(U+1F600), which golf cannot store (code page 437 lacks it)\n"),
            std::string::npos)
      << smile.Err;
}

}  // namespace
