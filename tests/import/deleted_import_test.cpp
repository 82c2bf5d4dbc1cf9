// golf-import --deleted: golfers back from the lines golf's own purge wrote to DELETED.DTA, and
// the lines it must refuse rather than guess at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_run.h"
#include "records/data_file.h"
#include "records/deleted_line.h"
#include "roster/deleted_reader.h"

namespace {

// Restores golfers from DELETED.DTA, both through golf-import --deleted in a temporary folder and
// by calling ReadDeletedLine directly. A line holds 46 items: five quoted texts (key, date, last
// name, first name, mark), the handicap, and a score and course rating for each of 20 rounds. The
// reader sorts it into Whole, Ambiguous or Broken, and the import then restores a golfer's last
// line, refuses what cannot be read one way, and checks keys against GOLF.DAT. Tests with several
// imports depend on the files the earlier ones left.
TEST(DeletedImport, TheLastLineOfAGolferCountsAndAmbiguousLinesAreRefusedByNumber) {
  TempFolder folder;
  // ODD's last name holds quote, comma, quote, which is also what separates texts, so its line
  // seems to have six texts. CUT's line breaks off without a line end.
  WriteText("DELETED.DTA", "\"ABLE\",\"01\",\"Able\",\"Al\",\"*\",17,90,72" + Unplayed(19) +
                               "\r\n" + "\"ODD\",\"\",\"O\",\"Brien\",\"Jo\",\"*\",0" +
                               Unplayed(20) + "\r\n" +
                               "\"ABLE\",\"02\",\"Able\",\"Al\",\"*\",3,75,72" + Unplayed(19) +
                               "\r\n" + "\"CUT\",\"03\",\"Cu");

  // Without --key each line is judged, so ODD's alone makes the status 1.
  ImportRun all = Import({"--deleted", "--dry-run"});
  EXPECT_EQ(all.Status, 1);
  EXPECT_NE(all.Err.find("golf-import: DELETED.DTA:2: a text holds \",\" (quote, comma, quote), "
                         "so its items cannot be told apart\n"),
            std::string::npos)
      << all.Err;

  // Picked by key, the ambiguous line is not looked at; ABLE comes from its last line.
  ImportRun able = Import({"--deleted", "--key", "able"});
  EXPECT_EQ(able.Status, 0) << able.Err;
  // A line without its end is noted and left out, not refused, even when another key was asked
  // for.
  EXPECT_NE(able.Err.find("golf-import: DELETED.DTA:4: note: left out: the line has no line end"),
            std::string::npos);
  GolferRecord expected = MakeGolfer("ABLE", "02", "Able", "Al", {{75, 72}}, 3);
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes({expected}));

  ImportRun again = Import({"--deleted", "--key", "ABLE", "--key", "NOBODY"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_NE(again.Err.find("golf-import: DELETED.DTA:3: ABLE: in GOLF.DAT already"),
            std::string::npos);
  EXPECT_NE(again.Err.find("golf-import: DELETED.DTA: no golfer \"NOBODY\" in it"),
            std::string::npos);
}

// A key typed short of the whole one, or a letter off, is met with the keys the file holds.
TEST(DeletedImport, AKeyNotThereIsAnsweredWithTheNearestKeysTheFileHolds) {
  TempFolder folder;
  std::string lines;
  for (const char* key : {"JABLONSKI ED", "JABLONSKA EVA", "KOWALSKI JAN", "ABLE AL"})
    lines += std::string("\"") + key + "\",\"\",\"L\",\"F\",\" \",17,90,72" + Unplayed(19) + "\r\n";
  WriteText("DELETED.DTA", lines);
  const std::string more = "; golf-import --deleted --dry-run lists every golfer it holds\n";
  // jablonski is the start of one key and finds it, without JABLONSKA EVA; kowalsky jan is one
  // letter off; zed is near none, so no keys are suggested. Keys are shown in capitals however
  // they were typed.
  const struct {
    const char* Key;
    std::string Err;
  } cases[] = {
      {"jablonski",
       "no golfer \"JABLONSKI\" in it (--key JABLONSKI); the nearest keys it holds: "
       "\"JABLONSKI ED\"" +
           more},
      {"kowalsky jan",
       "no golfer \"KOWALSKY JAN\" in it (--key KOWALSKY JAN); the nearest keys it "
       "holds: \"KOWALSKI JAN\"" +
           more},
      {"zed", "no golfer \"ZED\" in it (--key ZED)" + more},
  };
  for (const auto& c : cases) {
    ImportRun run = Import({"--deleted", "--key", c.Key});
    EXPECT_EQ(run.Status, 1) << c.Key;
    EXPECT_NE(run.Err.find("golf-import: DELETED.DTA: " + c.Err), std::string::npos) << run.Err;
  }
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
}

// A purge cut before its rename has put lines in DELETED.DTA for golfers still in GOLF.DAT:
// nothing comes back from it until golf's next start has cut them off.
TEST(DeletedImport, NothingIsRestoredWhileAPurgeCutShortIsLeft) {
  TempFolder folder;
  const std::vector<uint8_t> before =
      DataFileBytes({MakeGolfer("ABLE", "01", "Able", "Al", {{90, 72}}, 17)});
  WriteBytes("GOLF.DAT", before);
  WriteText("DELETED.DTA",
            "\"BAKER\",\"02\",\"Baker\",\"Bo\",\"*\",3,75,72" + Unplayed(19) + "\r\n");
  // Both files together mean a purge ended before its rename. Removing GOLFFILT.DAT further down,
  // with the journal still there, is enough to let the import through.
  WriteText("GOLFFILT.JNL", "left by the purge");
  WriteText("GOLFFILT.DAT", "");

  // A dry run is refused as well: it would otherwise list golfers who are still in GOLF.DAT.
  for (const char* dry : {"--dry-run", "--replace"}) {
    ImportRun run = Import({"--deleted", dry});
    EXPECT_EQ(run.Status, 1) << dry;
    EXPECT_NE(run.Err.find("a purge was cut short in this folder"), std::string::npos) << run.Err;
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), before);

  std::filesystem::remove("GOLFFILT.DAT");  // the purge's rename was done: its lines are real
  ImportRun done = Import({"--deleted"});
  EXPECT_EQ(done.Status, 0) << done.Err;
}

TEST(DeletedImport, ALineIsReadOnlyWhereItCanBeReadOneWay) {
  struct Case {
    std::string Texts;
    DeletedLine::Form Shape;
  };
  // Quotes and ", " inside a text are harmless, as in O"Neil and "A, B", because only quote,
  // comma, quote separates. Six texts are ambiguous. So is a date that is a lone comma: with its
  // own quotes it looks like another separator, though a split from the left would give five
  // texts. Four texts, or a first text without its quote, are broken.
  const std::vector<Case> cases = {
      {"\"A, B\",\"\",\"O\"Neil\",\"Jo\"\",\"*\"", DeletedLine::Form::Whole},
      {"\"A\",\"\",\"x\",\"y\",\"z\",\"*\"", DeletedLine::Form::Ambiguous},
      {"\"A\",\",\",\"x\",\"y\",\"*\"", DeletedLine::Form::Ambiguous},
      {"\"A\",\"\",\"x\",\"*\"", DeletedLine::Form::Broken},
      {"A,\"\",\"x\",\"y\",\"*\"", DeletedLine::Form::Broken},
  };
  for (const Case& c : cases) {
    // Adds a handicap and 20 rounds, 41 numbers, so the result depends on the texts alone.
    DeletedLine read = ReadDeletedLine(c.Texts + ",5" + Unplayed(20));
    EXPECT_EQ(read.Shape, c.Shape) << c.Texts;
  }
  DeletedLine read = ReadDeletedLine("\"A, B\",\"\",\"O\"Neil\",\"Jo\"\",\"*\",-3" + Unplayed(20));
  EXPECT_EQ(read.Texts, (std::vector<std::string>{"A, B", "", "O\"Neil", "Jo\"", "*"}));
  EXPECT_EQ(read.Numbers.front(), -3);
  // The count is right, 5 texts and 41 numbers, so it is the x among the numbers that makes the
  // line broken.
  EXPECT_EQ(ReadDeletedLine("\"A\",\"\",\"x\",\"y\",\"*\",5,x" + Unplayed(19) + ",0").Shape,
            DeletedLine::Form::Broken);
}

}  // namespace

namespace {

// Builds a line from its texts and a number of zeros; five texts need 41 of them to make a whole
// line.
std::string Line(const std::string& texts, int numbers) {
  std::string line = texts;
  for (int k = 0; k < numbers; ++k) line += ",0";
  return line;
}

TEST(DeletedImport, ALineOfTooFewOrTooManyItemsSaysHowManyItHolds) {
  struct Case {
    std::string Line;
    std::string Why;
  };
  // Commas inside quoted texts do not add items: "A, B" and "x, y" with 42 numbers count as 47,
  // not 49. The last two lines have the right count, so the reason given is the item at fault.
  const std::vector<Case> cases = {
      {Line("\"A\",\"\",\"x\",\"y\",\"*\"", 40),
       "the line holds 45 items; a purged golfer's line has 46"},
      {Line("\"A, B\",\"\",\"x, y\",\"y\",\"*\"", 42),
       "the line holds 47 items; a purged golfer's line has 46"},
      {"\"A\",1,2", "the line holds 3 items; a purged golfer's line has 46"},
      {"\"A\"", "the line holds 1 item; a purged golfer's line has 46"},
      {Line("\"A\",\"\",\"x\",\"y\",\"*\"", 40) + ",x", "item 46 is not a number"},
      {Line("A,\"\",\"x\",\"y\",\"*\"", 41), "the texts are not between double quotes"},
  };
  for (const Case& c : cases) {
    DeletedLine read = ReadDeletedLine(c.Line);
    EXPECT_EQ(read.Shape, DeletedLine::Form::Broken) << c.Line;
    EXPECT_EQ(read.Why, c.Why) << c.Line;
  }
}

// As the sheet import refuses them: a restored key with ESC in it would be one --check reports.
TEST(DeletedImport, TextsWithControlBytesAreRefusedWithTheirLine) {
  TempFolder folder;
  // The first line could be restored, but the second, with a control byte in three of its texts,
  // keeps the whole import from writing.
  WriteText("DELETED.DTA", Line("\"ABLE\",\"\",\"Able\",\"Al\",\"*\"", 41) + "\r\n" +
                               Line("\"ESC\x1B[2J\",\"\",\"Bell\x07\",\"Al\x7F\",\"*\"", 41) +
                               "\r\n");
  ImportRun run = Import({"--deleted"});
  EXPECT_EQ(run.Status, 1);
  // Said to be control characters, as the sheet import says it, not letters the code page lacks.
  EXPECT_NE(run.Err.find("golf-import: DELETED.DTA:2: key name: \"ESC\\x1B[2J\" holds U+001B, "
                         "a control character, which golf cannot store\n"
                         "golf-import: DELETED.DTA:2: last name: \"Bell\\x07\" holds U+0007, "
                         "a control character, which golf cannot store\n"
                         "golf-import: DELETED.DTA:2: first name: \"Al\\x7F\" holds U+007F, "
                         "a control character, which golf cannot store\n"),
            std::string::npos)
      << run.Err;
  // DELETED.DTA is not a sheet, yet the wording must match the sheet import's for control
  // characters.
  EXPECT_EQ(run.Err.find("code page 437"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
}

// A repeated key is no refusal here, unlike in a sheet: the purge adds a line each time, and the
// latest, dated 03, wins.
TEST(DeletedImport, OfThreeLinesForOneGolferTheLastIsRestoredOnce) {
  TempFolder folder;
  std::string lines;
  for (const char* date : {"01", "02", "03"}) {
    lines +=
        "\"ABLE\",\"" + std::string(date) + "\",\"Able\",\"Al\",\"*\",0" + Unplayed(20) + "\r\n";
  }
  WriteText("DELETED.DTA", lines);
  ImportRun run = Import({"--deleted"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // The comparison of the whole file also shows that the two earlier lines added no records.
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes({MakeGolfer("ABLE", "03", "Able", "Al", {}, 0)}));
}

}  // namespace
