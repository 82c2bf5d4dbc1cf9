// A club brought in from its membership sheet with --transliterate --shorten, then results sheets
// posted as scoring apps and hand-typed spreadsheets write them, each with no hand edit: the
// columns they name, their dates, and the names as people write them, found by the one rule the
// roster import stored them by.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "import_run.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

// Two things here are relied on further down. The row order is the record order in GOLF.DAT, so
// Łukasz Kowalski is record 2 and Linda Baker record 8, and tests read them by those numbers. The
// text also ends in a line break, so a test can append further members to it directly.
const std::string Members =
    "\xEF\xBB\xBFMember No;Surname;Forename;Email;Phone\r\n"
    "101;Mac Giolla Phádraig;Seán;sean@example.org;01 234 567\r\n"
    "102;Ó Briain;Séan;;\r\n"
    "103;Kowalski;Łukasz;;\r\n"
    "104;Sørensen;Bjørn;;\r\n"
    "105;Nguyễn;Thị Lễ;;\r\n"
    "106;Featherstonehaugh;Christopher;;\r\n"
    "107;Núñez;Ana;;\r\n"
    "108;Müller;Jürgen;;\r\n"
    "109;Baker;Linda;;\r\n";

// The keys the roster import stores for them (UTF-8 of the code-page-437 bytes).
const char* const Sean = "MAC GIOLLA PHáD SEáN";
// Code page 437 has no Ó, so it is written as a plain O. It does have é, which is kept, and stays
// small because key names are upper-cased from a to z alone.
const char* const Obriain = "O BRIAIN SéAN";
const char* const Lukasz = "KOWALSKI LUKASZ";
// ø is not in code page 437 either: it is written as o first, and then upper-cased like any other
// plain letter.
const char* const Bjorn = "SORENSEN BJORN";
const char* const Nguyen = "NGUYEN THI LE";
// The surname is cut from 17 letters to 15 and the forename from 11 to 10, so the key is 15 + 1 +
// 10 = 26 characters. In the same way "Mac Giolla Phádraig" ends at "Phád", its 15th character,
// with the blanks counted.
const char* const Christopher = "FEATHERSTONEHAU CHRISTOPHE";
// ú and ñ are both in code page 437, so this name needs neither option; the small letters inside
// the key are what golf stores.
const char* const Ana = "NúñEZ ANA";
const char* const Jurgen = "MüLLER JüRGEN";
const char* const Linda = "BAKER LINDA";

// Writes members.csv and GOLF.DAT by relative names, so each test makes its TempFolder before
// calling this. It returns void because the ASSERT_ macros leave the function without a value.
void BringInTheClub() {
  WriteText("members.csv", Members);
  const ImportRun run = Import({"--transliterate", "--shorten", "members.csv"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // Nine is the number of member rows in Members; a row added there changes this count and the
  // counts the update tests expect.
  ASSERT_EQ(DataFileRecords(FileBytes("GOLF.DAT")).size(), 9u) << run.Err;
}

// A sheet as Excel saves it as "Unicode text" (UTF-16, little-endian, with its mark) or as
// "CSV (Comma delimited)" (Windows-1252: here, letters of Latin-1 only).
std::string Utf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  // The loop has no step of its own: DecodeUtf8 moves at past the character it reads. Its result
  // is dereferenced unchecked, so the text passed in must be valid UTF-8.
  for (size_t at = 0; at < utf8.size();) {
    const char32_t cp = *DecodeUtf8(utf8, at);
    // The low byte goes first: Ł, U+0141, becomes 41 01. One 16-bit unit is written per character
    // with no surrogate pairs, so the text must stay below U+10000.
    out += char(cp & 0xFF);
    out += char(cp >> 8);
  }
  return out;
}

std::string Windows1252(const std::string& utf8) {
  std::string out;
  // Each code point is cut to one byte, which is right for Latin-1 letters because Windows-1252
  // gives them the same numbers: ü, U+00FC, becomes FC. A letter such as Ł, U+0141, would be cut
  // to 41 and come out as "A", so keep such names out of this case.
  for (size_t at = 0; at < utf8.size();) out += char(*DecodeUtf8(utf8, at));
  return out;
}

// A record holds its key blank-padded and in code page 437; trimmed and turned into UTF-8 it can
// be compared with the key constants above and used to look up the expected rounds.
std::string KeyOf(const GolferRecord& record) {
  return Cp437ToUtf8(TrimTrailingBlanks(record.KeyName));
}

// What one golfer should gain from a sheet. Date is the text golf stores, month first with two
// digits of the year, and is empty where the sheet gives that golfer no date.
struct Posted {
  std::vector<Round> Rounds;  // in the order added: the last is round 1 now
  std::string Date;
};

// Each golfer named holds the rounds added, newest first, before the ones it had, and the date;
// every other golfer is as it was.
void ExpectPosted(const std::vector<GolferRecord>& before,
                  const std::map<std::string, Posted>& all) {
  const std::vector<GolferRecord> after = DataFileRecords(FileBytes("GOLF.DAT"));
  // This has to be fatal: the loop below indexes after by the positions of before. It also shows
  // that posting neither adds nor drops a golfer.
  ASSERT_EQ(after.size(), before.size());
  size_t found = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const auto it = all.find(KeyOf(before[i]));
    if (it == all.end()) {
      // The whole record is compared, so a round or a date that went to the wrong golfer fails
      // here.
      EXPECT_EQ(after[i], before[i]) << KeyOf(before[i]);
      continue;
    }
    ++found;
    const Posted& posted = it->second;
    SCOPED_TRACE(it->first);
    EXPECT_EQ(after[i].TotalScores, before[i].TotalScores + int(posted.Rounds.size()));
    for (size_t k = 0; k < posted.Rounds.size(); ++k) {
      // The sheet's rounds run oldest first and the record's newest first, so one is read
      // backwards. With {80, 70} and {82, 70} posted, k = 0 compares the record's first round with
      // {82, 70} and k = 1 its second with {80, 70}.
      EXPECT_EQ(after[i].Rounds[k], posted.Rounds[posted.Rounds.size() - 1 - k]) << k;
    }
    // The round that was newest before must now stand just behind the added ones. For a golfer who
    // had none, this shows that the slot after the new rounds is still as it was.
    EXPECT_EQ(after[i].Rounds[posted.Rounds.size()], before[i].Rounds[0]);
    EXPECT_EQ(TrimTrailingBlanks(after[i].Date), posted.Date);
    // Posting finds a golfer by name but must not rewrite the name, even where the sheet spells it
    // in full and the record holds it shortened or transliterated.
    EXPECT_EQ(after[i].LastName, before[i].LastName);
    EXPECT_EQ(after[i].FirstName, before[i].FirstName);
  }
  // The loop walks the golfers in the file, not the expected keys, so a key mistyped in a test's
  // table would go unchecked without this count.
  EXPECT_EQ(found, all.size()) << "a key expected is not in GOLF.DAT";
}

TEST(ScoringApps, EachResultsSheetGoesInAsItComes) {
  // Args are added after "--scores results.csv". Gives needs just the golfers who change, since
  // ExpectPosted checks that the others did not. Each of Notes is a piece of text to be found
  // somewhere in the error output.
  struct Case {
    const char* What;
    std::string Sheet;
    std::vector<std::string> Args;
    std::map<std::string, Posted> Gives;
    std::vector<std::string> Notes;
  };
  // Course ratings are stored as whole numbers, so 71,4 is expected as 71 and 71,6 as 72. In the
  // hand-typed sheet Christopher's second score is empty, and that gives one round, not a refusal.
  // Typed key names are matched in either case: "baker linda" finds BAKER LINDA.
  const Case cases[] = {
      {"a scoring app's export: semicolons, decimal commas, dd/mm/yyyy (13/03 settles 01/03), CR "
       "LF, a byte-order mark, one Player cell, names longer than golf's fields",
       "\xEF\xBB\xBFPos;Player;Gross;Hcp;Nett;CR;Date\r\n"
       "1;Seán Mac Giolla Phádraig;80;10;70;71,4;13/03/2027\r\n"
       "2;Łukasz Kowalski;85;12;73;71,4;13/03/2027\r\n"
       "3;Christopher Featherstonehaugh;90;20;70;71,6;01/03/2027\r\n"
       "4;Thị Lễ Nguyễn;95;;;71;13/03/2027\r\n"
       "5;Ana Núñez;92;;;71;13/03/2027\r\n",
       {},
       {{Sean, {{{80, 71}}, "03-13-27"}},
        {Lukasz, {{{85, 71}}, "03-13-27"}},
        {Christopher, {{{90, 72}}, "03-01-27"}},
        {Nguyen, {{{95, 71}}, "03-13-27"}},
        {Ana, {{{92, 71}}, "03-13-27"}}},
       {"note: columns not read: Pos, Hcp, Nett"}},
      {"another app: commas, \"Last, First\", ISO dates with a time, Competitor and Strokes",
       "Position,Competitor,Strokes,Course rating,Points,Date\n"
       "1,\"Ó Briain, Séan\",79,72,36,2027-03-13T10:00\n"
       "2,\"Sørensen, Bjørn\",81,72,30,2027-03-13 10:10\n"
       "3,\"Müller, Jürgen\",84,72,28,2027-03-13T10:20:00\n",
       {},
       {{Obriain, {{{79, 72}}, "03-13-27"}},
        {Bjorn, {{{81, 72}}, "03-13-27"}},
        {Jurgen, {{{84, 72}}, "03-13-27"}}},
       {"note: columns not read: Position, Points"}},
      {"hand-typed: surname and first name, two rounds a row (oldest first), month first, the "
       "rating for every round",
       "Surname,First name,Score 1,Score 2,Course Rating,Date\n"
       "Mac Giolla Phádraig,Seán,80,82,70,03/14/2027\n"
       "Featherstonehaugh,Christopher,90,,70,03/14/2027\n"
       "Ó Briain,Séan,88,86,70,3/14/27\n",
       {},
       {{Sean, {{{80, 70}, {82, 70}}, "03-14-27"}},
        {Christopher, {{{90, 70}}, "03-14-27"}},
        {Obriain, {{{88, 70}, {86, 70}}, "03-14-27"}}},
       {"note: rounds 1 to 2 of each row posted in the order the columns number them, round 1 "
        "first as the oldest"}},
      {"a rating for each round, as CR 1 and CR 2",
       "Golfer;Gross 1;CR 1;Gross 2;CR 2\nLinda Baker;90;71;88;69\n",
       {},
       {{Linda, {{{90, 71}, {88, 69}}, ""}}},
       {}},
      {"JSON as a scoring app writes it, Golfer and Gross, day first",
       "[{\"Golfer\": \"Bjørn Sørensen\", \"Gross\": 85, \"CR\": 71, \"Date\": \"14/03/2027\"},\n"
       " {\"Member\": \"Jürgen Müller\", \"Gross score\": 99, \"Rating\": 71, \"Handicap\": 24}]\n",
       {},
       {{Bjorn, {{{85, 71}}, "03-14-27"}}, {Jurgen, {{{99, 71}}, ""}}},
       {"note: member not read: Handicap"}},
      {"golf-export's own names: KeyName, Score1, CourseRating1",
       "KeyName,Score1,CourseRating1\nbaker linda,90,71\nmüller jürgen,91,71\n",
       {},
       {{Linda, {{{90, 71}}, ""}}, {Jurgen, {{{91, 71}}, ""}}},
       {}},
      {"a Name column beside a LastName column alone: the Name is read",
       "Name,LastName,Score,CR\nLinda Baker,Ignored,90,71\n",
       {},
       {{Linda, {{{90, 71}}, ""}}},
       {}},
      {"a Name column beside LastName and FirstName: those are read",
       "Name,LastName,FirstName,Score,CR\nSomeone Else,Baker,Linda,90,71\n",
       {},
       {{Linda, {{{90, 71}}, ""}}},
       {}},
      {"Excel's \"Unicode text\": UTF-16 with tabs",
       Utf16("Player\tGross\tCR\tDate\r\nŁukasz Kowalski\t85\t71\t13/03/2027\r\n"
             "Bjørn Sørensen\t90\t70\t13/03/2027\r\n"),
       {},
       {{Lukasz, {{{85, 71}}, "03-13-27"}}, {Bjorn, {{{90, 70}}, "03-13-27"}}},
       {}},
      {"Excel's \"CSV (Comma delimited)\": Windows-1252",
       Windows1252("Player,Score,CR,Date\r\nJürgen Müller,84,72,13/03/2027\r\n"
                   "Séan Ó Briain,88,70,13/03/2027\r\n"),
       {},
       {{Jurgen, {{{84, 72}}, "03-13-27"}}, {Obriain, {{{88, 70}}, "03-13-27"}}},
       {"results.csv: note: read as Windows-1252: ", "line 2: \"Jürgen Müller\""}},
      {"an ambiguous column read by --date-order, which goes with --scores",
       "Player,Score,CR,Date\nLinda Baker,90,71,01/03/2027\nAna Núñez,92,71,02/03/2027\n",
       {"--date-order", "dmy", "--transliterate", "--shorten"},
       {{Linda, {{{90, 71}}, "03-01-27"}}, {Ana, {{{92, 71}}, "03-02-27"}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    // The club is brought in afresh for each case, so no golfer starts with rounds from the case
    // before.
    BringInTheClub();
    const std::vector<GolferRecord> before = DataFileRecords(FileBytes("GOLF.DAT"));
    // Every sheet is written under this one name, the JSON and the UTF-16 ones too, so the import
    // has to tell the format from the content and not from the extension.
    WriteText("results.csv", c.Sheet);
    std::vector<std::string> args = {"--scores", "results.csv"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const ImportRun run = Import(args);
    // A fatal check: if the sheet was refused, comparing the records would add nothing but noise.
    ASSERT_EQ(run.Status, 0) << run.Err;
    ExpectPosted(before, c.Gives);
    for (const std::string& note : c.Notes) {
      EXPECT_NE(run.Err.find(note), std::string::npos) << run.Err;
    }
  }
}

// One row each: the date stored, or the refusal's start.
TEST(ScoringApps, EachDateOfAResultsSheetIsStoredAsGolfShowsItOrRefused) {
  // The rows fix the rules at their edges. Dashes with the year last are month first, dots are day
  // first, so 12.31.2026 asks for month 31 and is refused. The two-digit year covers 1970 to 2069:
  // 1970-01-01 is stored as 70 and 2069-12-31 as 69, while the day before and the day after are
  // refused. 2024 has a 29 February and 2025 has not.
  const struct {
    const char* Cell;
    const char* Stored;  // nullptr: refused
    const char* Said;
  } cases[] = {
      {"06-14-2026", "06-14-26", ""},
      {"06-14-26", "06-14-26", ""},
      {"02-29-24", "02-29-24", ""},
      {"2024-02-29", "02-29-24", ""},
      {"13/03/2027", "03-13-27", ""},
      {"2027-03-13T10:00", "03-13-27", ""},
      {"2027-03-13 10:00:00", "03-13-27", ""},
      {"13.03.2027", "03-13-27", ""},
      {"1970-01-01", "01-01-70", ""},
      {"01-01-70", "01-01-70", ""},
      {"2069-12-31", "12-31-69", ""},
      {"02-29-25", nullptr, "\"02-29-25\" is not a date golf-import can read"},
      {"2025-02-29", nullptr, "\"2025-02-29\" is not a day of the calendar"},
      {"12.31.2026", nullptr, "\"12.31.2026\" is not a day of the calendar"},
      {"2026-1x-05", nullptr, "\"2026-1x-05\" is not a date golf-import can read"},
      {"1969-12-31", nullptr,
       "\"1969-12-31\": golf keeps two digits of the year, read back as "
       "1970 to 2069"},
      {"2070-01-01", nullptr, "\"2070-01-01\": golf keeps two digits of the year"},
  };
  TempFolder folder;
  BringInTheClub();
  // The club is imported once and its bytes kept; putting them back is how each case starts from
  // golfers without rounds.
  const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Cell);
    WriteBytes("GOLF.DAT", before);
    // The log goes together with the restored data file, so no trace of the last posting is left
    // for the next one. Removing a file that is not there is no error, which the first case and
    // those after a refusal may need.
    std::filesystem::remove("POSTED.LOG");
    // The sheet has a single date, so no other row can settle the order: 13/03/2027 is accepted
    // because 13 cannot be a month.
    WriteText("results.csv",
              std::string("KeyName,Score,CR,Date\nbaker linda,90,71,") + c.Cell + "\n");
    const ImportRun run = Import({"--scores", "results.csv"});
    // A null Stored selects the refusal check, and the case ends there; the --date check below is
    // for dates that are accepted.
    if (!c.Stored) {
      EXPECT_EQ(run.Status, 1) << run.Err;
      EXPECT_NE(run.Err.find(std::string("BAKER LINDA: Date: ") + c.Said), std::string::npos)
          << run.Err;
      continue;
    }
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Record 8 is Linda Baker, the ninth member.
    EXPECT_EQ(TrimTrailingBlanks(DataFileRecords(FileBytes("GOLF.DAT"))[8].Date), c.Stored);
    // --date reads the same.
    WriteBytes("GOLF.DAT", before);
    std::filesystem::remove("POSTED.LOG");
    // The same row without a Date column, so the date can come from nowhere but the option.
    WriteText("results.csv", "KeyName,Score,CR\nbaker linda,90,71\n");
    ASSERT_EQ(Import({"--scores", "results.csv", "--date", c.Cell}).Status, 0);
    EXPECT_EQ(TrimTrailingBlanks(DataFileRecords(FileBytes("GOLF.DAT"))[8].Date), c.Stored);
  }
}

// The roster import reads a column of dates as the posting does: one date settles the column.
TEST(ScoringApps, TheRosterImportSettlesAColumnOfDatesByOneOfThem) {
  // 01/12/2026 could be 12 January or 1 December; 23/11/2026 can only be day first, and it comes
  // after the date it has to settle. So the whole column must be looked at before any date in it
  // is stored. The second text is the same list as JSON.
  for (const char* text : {"Surname,Forename,Date\nAyling,Jo,01/12/2026\nNowak,Rafal,23/11/2026\n",
                           "[{\"Surname\": \"Ayling\", \"Forename\": \"Jo\", \"Date\": "
                           "\"01/12/2026\"},\n {\"Surname\": \"Nowak\", \"Forename\": "
                           "\"Rafal\", \"Date\": \"23/11/2026\"}]\n"}) {
    SCOPED_TRACE(text);
    TempFolder folder;
    WriteText("members.csv", text);
    const ImportRun run = Import({"members.csv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<GolferRecord> club = DataFileRecords(FileBytes("GOLF.DAT"));
    ASSERT_EQ(club.size(), 2u);
    // Compared without trimming, unlike elsewhere: a full date leaves no blanks at the end.
    EXPECT_EQ(club[0].Date, "12-01-26");
    EXPECT_EQ(club[1].Date, "11-23-26");
  }
  // --date, read by --date-order wherever it stands.
  TempFolder folder;
  BringInTheClub();
  WriteText("results.csv", "KeyName,Score,CR\nbaker linda,90,71\n");
  const ImportRun refused = Import({"--scores", "results.csv", "--date", "01/03/2027"});
  // Status 2, where a sheet that cannot be posted gives 1: here the command line is at fault, not
  // the sheet.
  EXPECT_EQ(refused.Status, 2);
  EXPECT_NE(refused.Err.find("--date: \"01/03/2027\" can be read as day/month/year or as "
                             "month/day/year"),
            std::string::npos)
      << refused.Err;
  // The order is given after the date it applies to, so --date cannot be read until all the
  // options are known.
  ASSERT_EQ(
      Import({"--scores", "results.csv", "--date", "01/03/2027", "--date-order", "dmy"}).Status, 0);
  EXPECT_EQ(TrimTrailingBlanks(DataFileRecords(FileBytes("GOLF.DAT"))[8].Date), "03-01-27");
}

// A name through the roster import, then through the posting, spelt as sheets spell it, finds
// the key the roster import stored.
TEST(ScoringApps, ANameFindsTheKeyTheRosterImportStoredHoweverTheSheetSpellsIt) {
  const struct {
    const char* Last;
    const char* First;
    const char* Key;
  } names[] = {
      {"Mac Giolla Phádraig", "Seán", Sean},
      {"Ó Briain", "Séan", Obriain},
      {"Kowalski", "Łukasz", Lukasz},
      {"Nguyễn", "Thị Lễ", Nguyen},
      {"Featherstonehaugh", "Christopher", Christopher},
      {"Núñez", "Ana", Ana},
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name.Key);
    const std::string last = name.Last;
    const std::string first = name.First;
    TempFolder folder;
    // A club of one, so the golfer is record 0 in everything below.
    WriteText("members.csv", "Surname,Forename\n" + last + "," + first + "\n");
    ASSERT_EQ(Import({"--transliterate", "--shorten", "members.csv"}).Status, 0);
    // The stored key is checked before any posting, so a failure further down is one of finding
    // the golfer and not of storing him or her.
    ASSERT_EQ(KeyOf(DataFileRecords(FileBytes("GOLF.DAT"))[0]), name.Key);
    // Three ways to write one name: forename first in one cell, where nothing marks where the
    // surname starts; surname first, quoted because its comma is also the separator; and a column
    // for each part.
    const std::string sheets[] = {
        "Player,Score,CR\n" + first + " " + last + ",80,70\n",
        "Player,Score,CR\n\"" + last + ", " + first + "\",81,70\n",
        "Surname,Forename,Score,CR\n" + last + "," + first + ",82,70\n",
    };
    int16_t posted = 0;
    for (const std::string& sheet : sheets) {
      WriteText("results.csv", sheet);
      // Neither --transliterate nor --shorten is given: a name has to be found through the stored
      // spelling without the options that stored it.
      const ImportRun run = Import({"--scores", "results.csv"});
      EXPECT_EQ(run.Status, 0) << sheet << run.Err;
      EXPECT_NE(run.Out.find(std::string(name.Key) + ": added"), std::string::npos) << run.Out;
      // Nothing is reset between the sheets, so the total builds up, and 3 at the end means that
      // every spelling reached the same record.
      posted = DataFileRecords(FileBytes("GOLF.DAT"))[0].TotalScores;
    }
    EXPECT_EQ(posted, 3);
  }
}

TEST(ScoringApps, WhatCannotBePostedIsSaidOnceAndNothingIsWritten) {
  struct Case {
    const char* What;
    std::string Sheet;
    std::vector<std::string> Said;
  };
  const Case cases[] = {
      {"a column of dates ambiguous throughout: said once, naming the column and the option",
       "Player,Score,CR,Date\nLinda Baker,90,71,01/03/2027\nAna Núñez,92,71,02/03/2027\n"
       "Jürgen Müller,93,71,04/03/2027\n",
       {"golf-import: results.csv:2: Date: 3 dates (lines 2, 3 and 4, the first \"01/03/2027\") "
        "can be read as day/month/year or as month/day/year, and no date of the column shows "
        "which: say which with --date-order dmy or --date-order mdy\n",
        "golf-import: 1 refusal; nothing was written"}},
      {"a date against the order the column shows",
       "Player,Score,CR,Date\nLinda Baker,90,71,13/03/2027\nAna Núñez,92,71,03/14/2027\n",
       {"golf-import: results.csv:3: NúñEZ ANA: Date: \"03/14/2027\" is not a date in "
        "day/month/year order, which \"13/03/2027\" on line 2 shows for the column\n"}},
      {"one cause on many rows: said once, with the count and the first lines",
       "Player,Score,CR\nLinda Baker,90,\nAna Núñez,91,\nJürgen Müller,92,\nŁukasz Kowalski,93,\n"
       "Bjørn Sørensen,94,\nSeán Mac Giolla Phádraig,95,\nSéan Ó Briain,96,\n",
       {"golf-import: results.csv:2: CourseRating: no course rating, and no --rating for the sheet "
        "(7 rows: lines 2, 3, 4, 5, 6 and 2 more)\n",
        "golf-import: 1 refusal; nothing was written"}},
      {"one golfer not in the club, every round of a row and on many rows: said once",
       "Player,Score 1,Score 2,CR\nLinda Bakker,90,91,71\nLinda Bakker,92,93,71\n"
       "Linda Bakker,94,95,71\nLinda Bakker,96,97,71\n",
       {"golf-import: results.csv:2: \"Linda Bakker\" is not in GOLF.DAT by any key its name "
        "makes; the nearest key name is \"BAKER LINDA\" (4 rows: lines 2, 3, 4 and 5)\n",
        "golf-import: 1 refusal; nothing was written"}},
      {"one golfer not in the club, each round of one row: said once",
       "Player,Score 1,Score 2,CR\nLinda Bakker,90,91,71\n",
       {"golf-import: results.csv:2: \"Linda Bakker\" is not in GOLF.DAT by any key its name "
        "makes; the nearest key name is \"BAKER LINDA\"\ngolf-import: 1 refusal; nothing was "
        "written"}},
      {"a round past the twentieth",
       "Player,Score 21,CR\nLinda Baker,90,71\n",
       {"golf-import: results.csv:1: Score 21: more than 20 rounds: golf keeps the 20 most "
        "recent\n"}},
      {"a one-cell name misspelt: the nearest keys of any split",
       "Player,Score,CR\nSeán Mac Giola Phádraig,90,71\n",
       {"golf-import: results.csv:2: \"Seán Mac Giola Phádraig\" is not in GOLF.DAT by any key "
        "its name makes; the nearest key name is \"MAC GIOLLA PHáD SEáN\"\n"}},
      {"a golfer not in the club: the nearest keys",
       "Player,Score,CR\nLinda Bakker,90,71\n",
       {"golf-import: results.csv:2: \"Linda Bakker\" is not in GOLF.DAT by any key its name "
        "makes; the nearest key name is \"BAKER LINDA\"\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    BringInTheClub();
    const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
    WriteText("results.csv", c.Sheet);
    const ImportRun run = Import({"--scores", "results.csv"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    for (const std::string& said : c.Said) {
      EXPECT_NE(run.Err.find(said), std::string::npos) << run.Err;
    }
    EXPECT_EQ(FileBytes("GOLF.DAT"), before);
  }
}

// Splits of one cell can match two golfers; matching never joins them.
TEST(ScoringApps, ANameTwoGolfersMatchIsRefusedWithBothKeys) {
  TempFolder folder;
  // "Ann Marie Cole" can be split as Ann Marie + Cole or as Ann + Marie Cole, and this club has a
  // golfer for each split.
  WriteText("members.csv", "Surname,Forename\nCole,Ann Marie\nMarie Cole,Ann\n");
  ASSERT_EQ(Import({"members.csv"}).Status, 0);
  const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
  WriteText("results.csv", "Player,Score,CR\nAnn Marie Cole,90,71\n");
  const ImportRun run = Import({"--scores", "results.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("golf-import: results.csv:2: \"Ann Marie Cole\" could be \"COLE ANN "
                         "MARIE\" and \"MARIE COLE ANN\": name the golfer by a KeyName column\n"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), before);
  // Named by its columns, or its key, each is found: the round goes to that one alone.
  auto rounds = [] {
    // Total rounds by key for the whole club, so one comparison shows both who got the round and
    // who did not.
    std::map<std::string, int> of;
    for (const GolferRecord& golfer : DataFileRecords(FileBytes("GOLF.DAT"))) {
      of[TrimTrailingBlanks(golfer.KeyName)] = golfer.TotalScores;
    }
    return of;
  };
  WriteText("results.csv", "Surname,Forename,Score,CR\nMarie Cole,Ann,90,71\n");
  EXPECT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  EXPECT_EQ(rounds(), (std::map<std::string, int>{{"COLE ANN MARIE", 0}, {"MARIE COLE ANN", 1}}));
  WriteText("results.csv", "KeyName,Score,CR\ncole ann marie,90,71\n");
  EXPECT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  // The second posting goes to the other golfer, and the round Marie Cole got before is still
  // counted.
  EXPECT_EQ(rounds(), (std::map<std::string, int>{{"COLE ANN MARIE", 1}, {"MARIE COLE ANN", 1}}));
}

// A golfer typed at golf's own screens may have a key of the names in full.
TEST(ScoringApps, AKeyOfTheNamesInFullIsFoundToo) {
  TempFolder folder;
  // The record is written directly because the roster import would shorten this key to 26
  // characters. The full key has 17 + 1 + 11 = 29, while the name fields hold the cut forms, so
  // the posting must try the name in full as well as shortened.
  WriteGolfers("GOLF.DAT", {MakeGolfer("FEATHERSTONEHAUGH CHRISTOPHER", "", "Featherstonehau",
                                       "Christophe", {}, 0)});
  for (const char* sheet : {"Surname,Forename,Score,CR\nFeatherstonehaugh,Christopher,90,71\n",
                            "Player,Score,CR\nChristopher Featherstonehaugh,91,71\n"}) {
    WriteText("results.csv", sheet);
    const ImportRun run = Import({"--scores", "results.csv"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("FEATHERSTONEHAUGH CHRISTOPHER: added"), std::string::npos) << run.Out;
  }
}

// Every week's membership list: new members added, the golfers there keep their rounds.
TEST(ScoringApps, AMembershipListUpdatesTheClubAndKeepsEveryRound) {
  TempFolder folder;
  BringInTheClub();
  WriteText("results.csv", "Player,Score,CR,Date\nLinda Baker,90,71,2027-03-13\n");
  ASSERT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  // Linda gets a round first so that the update has something to lose; the whole record is kept to
  // compare with afterwards.
  const GolferRecord linda = DataFileRecords(FileBytes("GOLF.DAT"))[8];
  ASSERT_EQ(linda.TotalScores, 1);
  WriteText("members.csv", Members +
                               "110;Zhang;Wei;wei@example.org;01 999\r\n111;Ó "
                               "Súilleabháin;Máire;;\r\n");
  const ImportRun run = Import({"--update", "--transliterate", "--shorten", "members.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // Linda counts as unchanged although she now has a round the list knows nothing about: an update
  // compares what the list gives, not the rounds.
  EXPECT_NE(run.Err.find("2 golfers added, 0 updated, 9 unchanged"), std::string::npos) << run.Err;
  const std::vector<GolferRecord> after = DataFileRecords(FileBytes("GOLF.DAT"));
  ASSERT_EQ(after.size(), 11u);
  EXPECT_EQ(after[8], linda);
  EXPECT_EQ(KeyOf(after[9]), "ZHANG WEI");
  // "Ó Súilleabháin" has 14 characters, within the 15 golf keeps, so just the Ó is altered.
  EXPECT_EQ(KeyOf(after[10]), "O SúILLEABHáIN MáIRE");
}

// The week's list with --update alone: the golfers stored with their names written are found by
// them as written, and kept as stored; only a new golfer of such a name needs the option.
TEST(ScoringApps, AWeeksListWithUpdateAloneFindsTheGolfersStoredWritten) {
  TempFolder folder;
  BringInTheClub();
  WriteText("results.csv", "Player,Score,CR\nŁukasz Kowalski,88,70\n");
  ASSERT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  const std::vector<GolferRecord> club = DataFileRecords(FileBytes("GOLF.DAT"));

  // This reads the members.csv that BringInTheClub left in the folder, now without the options the
  // club was first imported with.
  const ImportRun same = Import({"--update", "members.csv"});
  EXPECT_EQ(same.Status, 0) << same.Err;
  EXPECT_NE(same.Err.find("0 golfers added, 0 updated, 9 unchanged"), std::string::npos)
      << same.Err;
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")), club);

  std::string changed = Members;
  changed.replace(changed.find("sean@example.org"), 16, "sean@example.ie");
  WriteText("members.csv", changed + "110;Zhang;Wei;wei@example.org;01 999\r\n");
  const ImportRun week = Import({"--update", "members.csv"});
  EXPECT_EQ(week.Status, 0) << week.Err;
  // The changed address does not count as an update, and the comparison below shows that Seán's
  // record keeps every field it had.
  EXPECT_NE(week.Err.find("1 golfer added, 0 updated, 9 unchanged"), std::string::npos) << week.Err;
  std::vector<GolferRecord> after = DataFileRecords(FileBytes("GOLF.DAT"));
  ASSERT_EQ(after.size(), 10u);
  EXPECT_EQ(std::vector<GolferRecord>(after.begin(), after.begin() + 9), club);
  EXPECT_EQ(KeyOf(after[9]), "ZHANG WEI");
  // Łukasz Kowalski is record 2, and the round posted to him before both updates is still his
  // newest.
  EXPECT_EQ(after[2].Rounds[0], (Round{88, 70}));

  WriteText("members.csv", changed + "110;Zhang;Wei;;\r\n111;Nowak;Łukasz;;\r\n");
  const ImportRun refused = Import({"--update", "members.csv"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("golf-import: members.csv:12: NOWAK LUKASZ: Forename: \"Łukasz\" "
                             "holds \"Ł\" (U+0141), which golf cannot store (code page 437 "
                             "lacks it); --transliterate writes it as \"L\"\n"),
            std::string::npos)
      << refused.Err;
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")), after);
  EXPECT_EQ(Import({"--update", "--transliterate", "members.csv"}).Status, 0);
  // The ten golfers already there and Nowak: the same list goes in once the option that the
  // refusal named is given.
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")).size(), 11u);
}

TEST(ScoringApps, TwoMembersOfOneNameAreToldToTakeAKeyName) {
  TempFolder folder;
  // The member numbers differ, but they do not tell golfers apart: the key is made from the name,
  // so both rows come to SMITH JOHN.
  WriteText("members.csv",
            "Member No;Surname;Forename;Email;Phone\n1;Smith;John;;\n2;Smith;John;;\n");
  const ImportRun run = Import({"members.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("golf-import: members.csv:3: SMITH JOHN: the same name as line 2: two "
                         "golfers of one name; tell them apart with a KeyName column, a key name "
                         "of each\n"),
            std::string::npos)
      << run.Err;
}

TEST(ScoringApps, TheRosterImportSaysWhatItWroteAndNamesTheOptionThatWouldTakeIt) {
  TempFolder folder;
  // Two kinds of name: the first does not fit without an option, while Müller is stored as it
  // stands and still earns a note, because its key keeps a small ü.
  WriteText("members.csv", "Surname,Forename\nFeatherstonehaugh,Christopher\nMüller,Jürgen\n");
  const ImportRun refused = Import({"members.csv"});
  EXPECT_EQ(refused.Status, 1);
  // The refusal shows the exact text the option would store, so the user can judge the result
  // before running the import again.
  EXPECT_NE(refused.Err.find("Surname: \"Featherstonehaugh\" is 17 characters long; golf keeps at "
                             "most 15; --shorten writes it as \"Featherstonehau\"\n"),
            std::string::npos)
      << refused.Err;
  const ImportRun run = Import({"--shorten", "members.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // A successful run still names each value it altered, surname and forename alike, under the key
  // the golfer now has.
  EXPECT_NE(run.Err.find("golf-import: members.csv:2: note: FEATHERSTONEHAU CHRISTOPHE: "
                         "\"Featherstonehaugh\" written as \"Featherstonehau\", \"Christopher\" "
                         "written as \"Christophe\" (longer than golf keeps; --shorten)\n"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("golf-import: members.csv:3: note: MüLLER JüRGEN: golf upper-cases a to "
                         "z only in key names, as it always has, so their other letters are typed "
                         "as they stand here: \"müller jürgen\" finds this golfer\n"),
            std::string::npos)
      << run.Err;
}

}  // namespace
