// golf-import over JSON: the grammar of RFC 8259 exactly (what it refuses is refused wherever it
// stands, what it allows is taken), whole numbers however written, a member name given twice and
// values of the wrong type refused with the member named.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_run.h"
#include "support/record_builders.h"

namespace {

// One golfer with a member golf does not read, which holds the value tried.
std::string WithUnread(const std::string& value) {
  // The value goes in raw, neither quoted nor escaped, so a malformed value makes the whole
  // document malformed. KeyName stands before it, so a golfer is already begun when the reader
  // meets the fault.
  return "[{\"KeyName\": \"ABLE\", \"Notes\": " + value + "}]";
}

TEST(JsonImport, WhatTheGrammarRefusesIsRefusedAlsoInMembersNotRead) {
  // These are C++ literals, so "\t" puts a raw tab inside the JSON string, which JSON wants
  // escaped, while "\\x41" reaches the reader as a backslash escape JSON does not have. The bytes
  // C3 28 are broken UTF-8: C3 opens a two-byte sequence and 28 cannot continue it.
  const std::vector<std::string> refused = {"01",
                                            "-01",
                                            "2.",
                                            ".5",
                                            "1e",
                                            "1.0e+",
                                            "0.1.2",
                                            "1eE2",
                                            "+1",
                                            "-",
                                            "0x10",
                                            "1.e3",
                                            "Infinity",
                                            "NaN",
                                            "[1,]",
                                            "{\"a\": 1,}",
                                            "'text'",
                                            "\"tab\tinside\"",
                                            "\"\\x41\"",
                                            "\"\\u12\"",
                                            "tru",
                                            "nul",
                                            "\"\xC3\x28\"",
                                            "{\"a\" 1}",
                                            "[1 2]",
                                            "// a comment\n1",
                                            "\"never closed"};
  for (const std::string& value : refused) {
    TempFolder folder;
    WriteText("club.json", WithUnread(value));
    ImportRun run = Import({"club.json"});
    EXPECT_EQ(run.Status, 1) << value;
    EXPECT_NE(run.Err.find("golf-import: club.json:"), std::string::npos) << value;
    // Status 1 is also what a wrong type or a repeated member gives, so this text is what shows
    // that the grammar was the reason.
    EXPECT_NE(run.Err.find(": not JSON: "), std::string::npos) << value << "\n" << run.Err;
    EXPECT_EQ(run.Err.find("ABLE"), std::string::npos) << "no golfer from a text not JSON";
  }
  // Faults in the array itself.
  for (const std::string& text : {std::string("[{\"KeyName\": \"A\"},]"), std::string("["),
                                  std::string("[{\"KeyName\": \"A\"}] x"), std::string("")}) {
    // In turn: a comma after the last golfer, an array never closed, text after the array's end,
    // and an empty file.
    TempFolder folder;
    WriteText("club.json", text);
    EXPECT_EQ(Import({"club.json"}).Status, 1) << text;
  }
}

TEST(JsonImport, WhatTheGrammarAllowsIsTaken) {
  // Several of these pass because nothing uses the value: 1e400 is refused as a TotalScores, and
  // half a surrogate pair is refused in a KeyName. The nested "a" is no repeat, since the two
  // names stand in different objects. A raw 7F is allowed where a raw tab is not, because JSON
  // bars unescaped control characters below 20 hex.
  const std::vector<std::string> allowed = {
      "-0",
      "0",
      "0.5e-3",
      "1E+2",
      "-1.25E-7",
      "1e400",
      "\"\\ud83d\\ude00\"",
      "\"\\udc00 half a pair\"",
      "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"",
      "\"\x7F\"",
      "{\"\": null}",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
      " \r\n\t[ ]\r\n",
      "{\"a\": {\"a\": 1}}",
      "\"Müller\""};
  for (const std::string& value : allowed) {
    // A folder for each value, so that GOLF.DAT holds what this run wrote and nothing from the
    // value before.
    TempFolder folder;
    WriteText("club.json", WithUnread(value));
    ImportRun run = Import({"club.json"});
    EXPECT_EQ(run.Status, 0) << value << "\n" << run.Err;
    // Comparing the whole file shows that the unread member leaves no trace: one golfer with a
    // key, blank texts, no rounds and handicap 0.
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes({MakeGolfer("ABLE", "", "", "", {}, 0)}))
        << value;
  }
}

TEST(JsonImport, WholeNumbersWrittenWithAFractionOrExponentAreTaken) {
  TempFolder folder;
  // The text opens with a UTF-8 byte order mark, which must not count as a fault. The numbers come
  // to TotalScores 12 and the rounds 80/72, 90/72 and 0/0.
  WriteText("club.json",
            "\xEF\xBB\xBF[{\"KeyName\": \"ABLE\", \"TotalScores\": 1.2e1, \"Rounds\": "
            "[{\"Score\": 8.0e1, \"CourseRating\": 720e-1}, {\"Score\": 90.000, "
            "\"CourseRating\": 0.72E2}, {\"Score\": -0, \"CourseRating\": 0e5}]}]");
  ImportRun run = Import({"club.json"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The third round, written as -0 and 0e5, is expected as a round of zeros, not dropped as if it
  // were missing.
  GolferRecord able = MakeGolfer("ABLE", "", "", "", {{80, 72}, {90, 72}, {0, 0}}, 0);
  // The count given in the file is kept, though three rounds come with it.
  able.TotalScores = 12;
  able.Handicap =
      DataFileRecords(FileBytes("GOLF.DAT"))[0].Handicap;  // the calculation's own, tested apart
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")), std::vector<GolferRecord>{able});

  // Decimals however written are rounded as a sheet's are, with the note; the rest refused.
  struct Case {
    // Spliced in unquoted, so a text value carries its own quotes.
    std::string Value;
    int Status;
    // The start of the message after the file and line. It is searched for, so a case may leave
    // off the end, as the one for 71.5 does.
    std::string Err;
  };
  // The two halves together pin the rounding: 72.5 goes down to 72, where rounding halves up would
  // give 73, and 71.5 goes up to 72, where cutting off would give 71. A rounded number is a note
  // with status 0. For 4e4 the message shows the number worked out, 40000, not as it was written.
  const std::vector<Case> cases = {
      {"7.25e1", 0,
       "note: TotalScores: 72.5 stored as 72: numbers with decimals are rounded as golf rounds a "
       "typed number, to the nearest whole number and halves to the even one"},
      {"715e-1", 0, "note: TotalScores: 71.5 stored as 72: "},
      {"1e400", 1,
       "BAKER: TotalScores: 1e400 is too large or too fine for golf, which keeps whole numbers"},
      {"4e4", 1,
       "BAKER: TotalScores: \"40000\" is out of range: golf keeps whole numbers from 0 to 32767"},
      {"\"3\"", 1, "BAKER: TotalScores: must be a number or null, not a text (\"3\")"},
      {"true", 1, "BAKER: TotalScores: must be a number or null, not true or false"},
      {"[3]", 1, "BAKER: TotalScores: must be a number or null, not an array"},
  };
  for (const Case& c : cases) {
    TempFolder again;
    WriteText("club.json", "[{\"KeyName\": \"BAKER\",\n \"TotalScores\": " + c.Value + "}]");
    ImportRun run = Import({"club.json"});
    EXPECT_EQ(run.Status, c.Status) << c.Value << "\n" << run.Err;
    EXPECT_NE(run.Err.find("golf-import: club.json:2: " + c.Err), std::string::npos) << run.Err;
  }
}

TEST(JsonImport, ANameMemberIsSplitAsASheetsNameColumnIs) {
  // A blank after "First Last" once made the whole of it the first name.
  TempFolder folder;
  // The first name is in "First Last" order, the second in "Last, First". Neither golfer has a
  // KeyName, so the keys come from the names, last name first and in capitals: COLE ANN and COLE
  // BO.
  WriteText("club.json", "[{\"Name\": \"Ann Cole \"}, {\"Name\": \" Cole , Bo\"}]");
  ImportRun run = Import({"club.json"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")),
            (std::vector<GolferRecord>{MakeGolfer("COLE ANN", "", "Cole", "Ann", {}, 0),
                                       MakeGolfer("COLE BO", "", "Cole", "Bo", {}, 0)}));
}

TEST(JsonImport, WrongTypesAndNamesGivenTwiceAreRefusedWithTheMember) {
  // One folder serves every case because none may write; the check after the loop that GOLF.DAT
  // does not exist covers them all.
  TempFolder folder;
  struct Case {
    std::string Golfer;
    std::string Err;
  };
  // Messages name the golfer once the key is known, so a bad KeyName has none to name. Rounds are
  // counted from 1. An exact repeat is refused even inside the unread Notes, without a golfer's
  // name, whereas "Key Name" beside "KeyName" is two different JSON names for the same member and
  // is reported under ABLE.
  const std::vector<Case> cases = {
      {"\"KeyName\": \"ABLE\", \"Marked\": 1",
       "club.json:1: ABLE: Marked: must be true, false or null, not a number (1)"},
      {"\"KeyName\": \"ABLE\", \"Marked\": \"*\"",
       "club.json:1: ABLE: Marked: must be true, false or null, not a text (\"*\")"},
      {"\"KeyName\": 5", "club.json:1: KeyName: must be a text or null, not a number (5)"},
      {"\"KeyName\": \"ABLE\", \"Rounds\": {}",
       "club.json:1: ABLE: Rounds: must be an array of rounds, not an object"},
      {"\"KeyName\": \"ABLE\", \"Rounds\": [{\"Score\": \"90\", \"CourseRating\": 72}]",
       "club.json:1: ABLE: Rounds[1].Score: must be a number or null, not a text (\"90\")"},
      {"\"KeyName\": \"ABLE\", \"KeyName\": \"BAKER\"",
       "club.json:1: the member \"KeyName\" is there twice in one object"},
      {"\"KeyName\": \"ABLE\", \"Notes\": {\"a\": 1, \"a\": 2}",
       "club.json:1: the member \"a\" is there twice in one object"},
      {"\"KeyName\": \"ABLE\", \"Key Name\": \"BAKER\"",
       "club.json:1: ABLE: Key Name: the member is there twice (also as \"KeyName\")"},
      {"\"KeyName\": \"\\ud800\"",
       "club.json:1: KeyName: holds a \\u escape of half a surrogate pair, which no character is"},
  };
  for (const Case& c : cases) {
    WriteText("club.json", "[{" + c.Golfer + "}]");
    ImportRun run = Import({"club.json"});
    EXPECT_EQ(run.Status, 1) << c.Golfer;
    // The line end after the text holds the message to its full wording, with nothing following on
    // that line.
    EXPECT_NE(run.Err.find("golf-import: " + c.Err + "\n"), std::string::npos) << run.Err;
  }
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
}

// Reading stops at the golfer one past what a club holds; a thousand are taken.
TEST(JsonImport, TheThousandAndFirstGolferEndsTheReading) {
  TempFolder folder;
  std::string thousand = "[";
  for (int i = 1; i <= 1000; ++i) thousand += "{\"KeyName\": \"G" + std::to_string(i) + "\"},\n";
  // The 01 after LAST is not JSON. Had the reader gone on past golfer 1001, it would have met that
  // fault, so the message about too many golfers shows where it stopped.
  WriteText("club.json", thousand + "{\"KeyName\": \"LAST\"}, 01]");
  ImportRun over = Import({"club.json"});
  EXPECT_EQ(over.Status, 1);
  EXPECT_NE(over.Err.find("golf-import: club.json:1001: more than 1000 golfers: 1001 objects read, "
                          "and golf holds at most 1000; nothing after this one was read\n"),
            std::string::npos)
      << over.Err;

  // Takes off the last comma and line break, since a comma before the closing bracket would itself
  // be refused.
  thousand.resize(thousand.size() - 2);
  WriteText("club.json", thousand + "]");
  ImportRun taken = Import({"club.json"});
  EXPECT_EQ(taken.Status, 0) << taken.Err;
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")).size(), 1000u);
}

}  // namespace
