/*
 * Drives AddRecords as a golfer's keystrokes would and checks what it leaves behind. A test may
 * seed the store, then queues a key script on the scripted device, calls Run and compares screen
 * pictures, the raw bytes of the data file and the in-memory store. Run's result is part of the
 * check: true means the screen returned to its caller, false that it was still waiting for a key
 * when the script ran out. Scripts are therefore cut off on purpose at a message or prompt to look
 * at it. Where a test also needs what follows such a stop, it replays a longer script, in two
 * cases on a second Scenario.
 */
#include "screens/add_records.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/key_script.h"
#include "support/literal_screen.h"
#include "support/scenario.h"
#include "support/scripted_device.h"

namespace {

// The entry screen's two lines, as a picture from row 4.
const char* const EntryScreen = R"(
    │                    Press <Enter> to add a record                     │    |
    │                  Press <Esc> to return to Main Menu                  │    |
)";

// Scores less the rating of 72 give differentials 20, 5, 12, 30, 8, 15, 10, 25, 7, 14, 9 and 11.
// The ten lowest leave out 30 and 25 and add up to 111, an average of 11.1. Rounded to 11 and
// multiplied by 0.96 that is 10.56, which rounds to the handicap 11 expected below. Changing a
// pair here changes both that handicap and the screen picture.
const std::vector<Round> WorkedExample = {{92, 72}, {77, 72}, {84, 72}, {102, 72},
                                          {80, 72}, {87, 72}, {82, 72}, {97, 72},
                                          {79, 72}, {86, 72}, {81, 72}, {83, 72}};

// The four header entries, each a line.
KeyScript Header(const std::string& key = "NICKLAUS JACK", const std::string& date = "04-08-86",
                 const std::string& last = "Nicklaus", const std::string& first = "Jack") {
  // The order must follow the prompts of the form, because the device hands over keys blindly: key
  // name, date, last name, first name.
  return KeyScript().Line(key).Line(date).Line(last).Line(first);
}

// Each pair as two lines, the score and then the course rating.
KeyScript Pairs(const std::vector<Round>& pairs) {
  KeyScript script;
  for (const Round& pair : pairs) {
    // A pair {92, 72} becomes the lines "92" and "72". The number of pairs has to agree with the
    // count typed before them, or the keys that follow land at the wrong prompt.
    script.Line(std::to_string(pair.Score)).Line(std::to_string(pair.CourseRating));
  }
  return script;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own Scenario and no
// records, keys or screen carry over from another test.
class AddRecordsTest : public testing::Test {
 protected:
  // True when AddRecords came back by itself, false when it wanted a key and none was left. Tests
  // that expect false then look at the screen as it stood at that wait.
  bool Run() { return S.Run(AddRecords); }

  testing::AssertionResult ShowsEntryScreen() { return ScreenMatches(S.Con.Model, 4, EntryScreen); }
  // Cuts one 212-byte record out of the data file by its number, which starts at 1: record 3 is
  // bytes 424 to 635. The file must hold at least that many records, since the iterators are not
  // checked against its end.
  std::vector<uint8_t> StoredBytes(int number) {
    std::vector<uint8_t> all = S.DataBytes();
    return {all.begin() + (number - 1) * 212, all.begin() + number * 212};
  }
  // Decodes the bytes in the file rather than reading the store's memory, so a field that was
  // accepted on screen but written wrongly still shows up.
  GolferRecord Stored(int number) {
    std::vector<uint8_t> bytes = StoredBytes(number);
    RecordBytes raw;
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    return DecodeRecord(raw);
  }

  Scenario S;
};

TEST_F(AddRecordsTest, AddsTheGolferAtTheEndOfTheFileAndSortsItsKeyIn) {
  // The seeded neighbours sort on either side of NICKLAUS JACK, so its index entry has to go
  // between them. The mark and the 0xAB filler are there to be noticed: a new record built on top
  // of the old buffer contents would carry them into the file.
  GolferRecord marked = MakeGolfer("ZZZ", "01-01-26", "Zed", "Zack");
  marked.Mark = '*';
  marked.Reserved.fill(0xAB);
  S.Seed({MakeGolfer("AAA", "01-01-26", "Able", "Al"), marked});  // the buffer holds ZZZ

  Queue(S.Device,
        KeyScript().Key(keys::Enter).Then(Header()).Line("12").Then(Pairs(WorkedExample)).Key("y"));
  ASSERT_TRUE(Run());

  EXPECT_TRUE(ScreenMatches(S.Con.Model, 2, R"(
    ┌── 12-23-26 ──╢         A D D    R E C O R D S         ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │                                                                      │    |
    │  (1)    Key Name: NICKLAUS JACK                  (2) Date: 04-08-86  │    |
    │  (3)   Last Name: Nicklaus        (4) First Name: Jack               │    |
    │                                                                      │    |
    │ -------------------------------------------------------------------- │    |
    │ Score 1 :92    Course Rating:72      Score 11 :81   Course Rating:72 │    |
    │ Score 2 :77    Course Rating:72      Score 12 :83   Course Rating:72 │    |
    │ Score 3 :84    Course Rating:72                                      │    |
    │ Score 4 :102   Course Rating:72                                      │    |
    │ Score 5 :80    Course Rating:72                                      │    |
    │ Score 6 :87    Course Rating:72                                      │    |
    │ Score 7 :82    Course Rating:72                                      │    |
    │ Score 8 :97    Course Rating:72                                      │    |
    │ Score 9 :79    Course Rating:72                                      │    |
    │ Score 10 :86   Course Rating:72                                      │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
                                                                                |
                                                                                |
                Is this correct and ready to put in file?  (Y/N)                |
)"));

  // Handicap 11 from the ten lowest differentials; unmarked, reserved bytes zero.
  ASSERT_EQ(S.DataBytes().size(), 3u * 212);
  // Comparing the whole 212-byte image, not single fields, also catches stray bytes left over from
  // the marked record.
  EXPECT_EQ(StoredBytes(3), RecordImage(MakeGolfer("NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack",
                                                   WorkedExample, 11)));
  EXPECT_EQ(S.State.Store.RecordCount, 3);
  const GolferStore& store = S.State.Store;
  // The index is read from 1 and is in key order, while the file keeps the order of adding. AAA,
  // NICKLAUS JACK and ZZZ therefore point to records 1, 3 and 2.
  EXPECT_EQ(store.KeyIndex[1].RecordNumber, 1);
  EXPECT_EQ(store.KeyIndex[2].RecordNumber, 3);
  // The index holds the key at a width of 35, whereas the record's own key name is fitted to 30.
  EXPECT_EQ(store.KeyIndex[2].Key, FitField("NICKLAUS JACK", 35));
  EXPECT_EQ(store.KeyIndex[3].RecordNumber, 2);
  GolferRecord found;
  // A look-up through the ordinary search shows that the file and the index agree with each other,
  // which the separate checks above do not.
  EXPECT_TRUE(FindGolfer(S.State.Files, S.State.Store, "NICKLAUS JACK", found));
}

TEST_F(AddRecordsTest, UpperCasesTheKeyButNotTheDateOrNames) {
  Queue(S.Device, KeyScript()
                      .Key(" ")  // any key opens the form
                      .Then(Header("nicklaus jack", "apr 8", "nicklaus", "jack"))
                      .Line("1")
                      .Then(Pairs({{90, 72}}))
                      .Key("y"));
  ASSERT_TRUE(Run());

  // Only the key name is folded to capitals, and the screen already shows it that way; the date
  // keeps its lower case and is not checked for being a real date.
  EXPECT_TRUE(ScreenMatches(S.Con.Model, 5, R"(
    │  (1)    Key Name: NICKLAUS JACK                  (2) Date: apr 8     │    |
)"));
  const GolferRecord stored = Stored(1);
  EXPECT_EQ(stored.KeyName, FitField("NICKLAUS JACK", 30));
  EXPECT_EQ(stored.Date, FitField("apr 8", 8));
  EXPECT_EQ(stored.LastName, FitField("nicklaus", 15));
  EXPECT_EQ(stored.FirstName, FitField("jack", 10));
}

struct FieldCase {
  std::string Name;
  // Doubles as the index into the valid entries of HeaderWith and into the array of stored fields,
  // so all three must keep the same order.
  int Field;  // 0 key name, 1 date, 2 last name, 3 first name
  // The longest entry accepted. The tests type this many characters and one more.
  int Limit;
  int Row;
  const char* Message;  // row 23 while the message waits
  const char* Stored;   // the field's row once the form is complete
};

// GoogleTest finds this by argument type, in the namespace of the struct, and prints the case name
// in a failure instead of a dump of the object's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.Name;
}

class FieldLengthTest : public AddRecordsTest, public testing::WithParamInterface<FieldCase> {
 protected:
  // The header with the given field's entry replaced by entries (each a line), the keys
  // between them; the fields after it only when rest is true.
  KeyScript HeaderWith(const std::vector<std::string>& entries,
                       const std::vector<std::string>& keys, bool rest) {
    // Valid values for the fields that are not under test, in form order and indexed by the same
    // numbers as Field.
    const std::vector<std::string> valid = {"NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack"};
    KeyScript script;
    for (int f = 0; f < 4; ++f) {
      // Without rest the script stops at the field under test, so the run is left waiting there.
      if (f > GetParam().Field && !rest) break;
      if (f != GetParam().Field) {
        script.Line(valid[f]);
        continue;
      }
      for (size_t i = 0; i < entries.size(); ++i) {
        script.Line(entries[i]);
        // keys[i] is pressed after entries[i], and keys may be shorter. With a too long and an
        // exact entry and the single key "x", the script is the long line, x to dismiss the
        // message, then the exact line.
        if (i < keys.size()) script.Key(keys[i]);
      }
    }
    return script;
  }
};

TEST_P(FieldLengthTest, RefusesOneCharacterMoreThanTheField) {
  const FieldCase& c = GetParam();
  // No key follows the long entry, so the message is still on screen when the run stops and can be
  // compared with its colours.
  Queue(S.Device,
        KeyScript().Key(keys::Enter).Then(HeaderWith({std::string(c.Limit + 1, 'W')}, {}, false)));
  ASSERT_FALSE(Run());  // waiting at the message

  EXPECT_TRUE(ScreenMatches(S.Con.Model, 23, c.Message));
  EXPECT_EQ(S.Device.Beeps, 1);
}

TEST_P(FieldLengthTest, AsksAgainAndTakesAFullWidthEntry) {
  const FieldCase& c = GetParam();
  // An entry as wide as the field leaves no room for padding, so the stored field must equal it
  // directly, without FitField. The capital W also passes unchanged through the folding of the key
  // name.
  const std::string exact(c.Limit, 'W');
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Then(HeaderWith({std::string(c.Limit + 1, 'W'), exact}, {"x"}, true))
                      .Line("1")
                      .Then(Pairs({{90, 72}}))
                      .Key("y"));
  ASSERT_TRUE(Run());

  const GolferRecord stored = Stored(1);
  // Same order as the Field numbers 0 to 3.
  const std::string fields[4] = {stored.KeyName, stored.Date, stored.LastName, stored.FirstName};
  EXPECT_EQ(fields[c.Field], exact);
  // The refused entry is blanked to column 75 and the field asked again at its place; black on
  // blue from the message on: the field's line from its column, the blanked message row and
  // all later output.
  EXPECT_TRUE(ScreenMatches(S.Con.Model, c.Row, c.Stored));
  EXPECT_TRUE(ScreenMatches(S.Con.Model, 9, R"(
    │ Score 1 :90    Course Rating:72                                      │    |
      bbbbbbbbbbb    bbbbbbbbbbbbbbbb
)"));
  EXPECT_TRUE(ScreenMatches(S.Con.Model, 23, R"(
                Is this correct and ready to put in file?  (Y/N)                |
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbn
)"));
  // The message's change of colours outlasts the form: blue background and black foreground are
  // still in force after AddRecords has returned.
  EXPECT_EQ(S.Con.Model.Background, 1);
  EXPECT_EQ(S.Con.Model.Foreground, 0);
}

// The lambda turns the case name into the test's suffix, which GoogleTest requires to be unique
// and made of letters, digits or underscores. The letter rows under the pictures give the colours
// column by column. The message starts at the same column whatever the limit, so the coloured run
// for the one-digit 8 is one column shorter than for the two-digit limits.
INSTANTIATE_TEST_SUITE_P(Fields, FieldLengthTest,
                         testing::Values(FieldCase{"KeyName", 0, 30, 5, R"(
                    30 characters max.  Press any key to continue               |
nnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnn
)",
                                                   R"(
    │  (1)    Key Name: WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW (2) Date: 04-08-86  │    |
nnnnnnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnn
)"},
                                         FieldCase{"Date", 1, 8, 5, R"(
                    8 characters max.  Press any key to continue                |
nnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnnn
)",
                                                   R"(
    │  (1)    Key Name: NICKLAUS JACK                  (2) Date: WWWWWWWW  │    |
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbbbbbbbbbbbbbbbbbnnnnn
)"},
                                         FieldCase{"LastName", 2, 15, 6, R"(
                    15 characters max.  Press any key to continue               |
nnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnn
)",
                                                   R"(
    │  (3)   Last Name: WWWWWWWWWWWWWWW (4) First Name: Jack               │    |
nnnnnnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnn
)"},
                                         FieldCase{"FirstName", 3, 10, 6, R"(
                    10 characters max.  Press any key to continue               |
nnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnn
)",
                                                   R"(
    │  (3)   Last Name: Nicklaus        (4) First Name: WWWWWWWWWW         │    |
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnn
)"}),
                         [](const auto& info) { return info.param.Name; });

// A refused entry that ran over the frame and onto the next rows is wiped before the field is
// asked again: no part of it stays to look like the value of another field.
struct LongEntryCase {
  std::string Name;
  int Field;           // 0 key name, 1 date, 2 last name
  // May be far longer than the field and may hold backspaces; what matters is how far the typing
  // reached on screen, not only what remained of it.
  std::string Typed;   // Backspace included
  const char* Screen;  // rows 4 to 9, asked again
};

void PrintTo(const LongEntryCase& c, std::ostream* os) {
  *os << c.Name;
}

class LongEntryTest : public AddRecordsTest, public testing::WithParamInterface<LongEntryCase> {};

TEST_P(LongEntryTest, LeavesNoDebrisWhenAskedAgain) {
  const std::vector<std::string> valid = {"NICKLAUS JACK", "04-08-86", "Nicklaus"};
  // Fields before the one under test get valid entries, so that the long entry is typed at the
  // right place on the form.
  KeyScript script{keys::Enter};
  for (int f = 0; f < GetParam().Field; ++f) script.Line(valid[f]);
  Queue(S.Device, script.Line(GetParam().Typed).Key("x"));  // the x dismisses the message

  ASSERT_FALSE(Run());  // waiting at the field asked again
  EXPECT_TRUE(ScreenMatches(S.Con.Model, 4, GetParam().Screen));
}

// The first case types 100 characters from column 25: 56 reach the end of row 5 and 44 run on to
// row 6. The date starts at column 66, so 255 characters take 15 columns of row 5 and the whole of
// rows 6, 7 and 8. In the last case 150 characters reach row 8 before 130 backspaces leave 20,
// still over the limit of 15; the wiping must cover the rows once reached, not just the 20 left.
INSTANTIATE_TEST_SUITE_P(
    Entries, LongEntryTest,
    testing::Values(LongEntryCase{"KeyNameOntoTheNextRow", 0, std::string(100, 'W'), R"(
    │                                                                      │    |
    │  (1)    Key Name:                                                    │    |
                        ^
nnnnnnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnbbbb
    │                                                                      │    |
bbbbnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
)"},
                    LongEntryCase{"LongestDateOverFourRows", 1, std::string(255, 'W'), R"(
    │                                                                      │    |
    │  (1)    Key Name: NICKLAUS JACK                  (2) Date:           │    |
                                                                 ^
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
)"},
                    LongEntryCase{"LastNameShortenedAfterItWrapped", 2,
                                  std::string(150, 'W') + std::string(130, '\b'),
                                  R"(
    │                                                                      │    |
    │  (1)    Key Name: NICKLAUS JACK                  (2) Date: 04-08-86  │    |
    │  (3)   Last Name:                                                    │    |
                        ^
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
)"}),
    [](const auto& info) { return info.param.Name; });

class EmptyKeyTest : public AddRecordsTest, public testing::WithParamInterface<std::string> {};

TEST_P(EmptyKeyTest, GoesBackToTheEntryScreenWithoutAMessage) {
  // The script ends right after the key name, so a wait at the entry screen proves that neither a
  // message nor the date prompt came in between.
  Queue(S.Device, KeyScript().Key(keys::Enter).Line(GetParam()));
  ASSERT_FALSE(Run());  // waiting at the entry screen

  EXPECT_TRUE(ShowsEntryScreen());
  EXPECT_EQ(S.Device.Beeps, 0);
  EXPECT_TRUE(ScreenMatches(S.Con.Model, 22, R"(
                                                                                |
)"));
  EXPECT_EQ(S.State.Store.RecordCount, 0);
  EXPECT_TRUE(S.DataBytes().empty());
}

// Blanks alone could never be typed again at a look-up, so they count as no key name.
INSTANTIATE_TEST_SUITE_P(Keys, EmptyKeyTest, testing::Values("", "   "));

struct DuplicateCase {
  std::string Name;
  std::string Typed;
  // Shows the name as typed apart from the capitals. Trailing blanks are ignored in the comparison
  // but stay in the message, which widens the text and moves its centred start one column left.
  std::string Message;  // rows 22 and 23
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
  *os << c.Name;
}

class DuplicateTest : public AddRecordsTest, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, RefusesAKeyNameAlreadyStored) {
  const std::vector<GolferRecord> club = {
      MakeGolfer("NICKLAUS JACK", "01-01-26", "Nicklaus", "Jack")};
  S.Seed(club);
  Queue(S.Device, KeyScript().Key(keys::Enter).Line(GetParam().Typed));
  ASSERT_FALSE(Run());  // waiting at the message

  EXPECT_TRUE(ScreenMatches(S.Con.Model, 22, GetParam().Message));
  EXPECT_EQ(S.Device.Beeps, 1);

  // The first run stopped at the message, so the same keys are played again on a new Scenario with
  // one more to get past it.
  Scenario again;
  again.Seed(club);
  // Esc dismisses the message; the entry screen follows.
  Queue(again.Device, KeyScript().Key(keys::Enter).Line(GetParam().Typed).Key(keys::Esc));
  // False here shows that Esc was used up by the message alone: had it also counted at the entry
  // screen, AddRecords would have returned.
  ASSERT_FALSE(again.Run(AddRecords));
  EXPECT_TRUE(again.Device.Keys.empty());
  EXPECT_TRUE(ScreenMatches(again.Con.Model, 4, EntryScreen));
  EXPECT_EQ(again.DataBytes().size(), 212u);
  EXPECT_EQ(again.State.Store.RecordCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, DuplicateTest,
                         testing::Values(DuplicateCase{"OtherCase", "Nicklaus Jack", R"(
                     NICKLAUS JACK is a duplicate Key Name                      |
                           Press any key to continue                            |
)"},
                                         DuplicateCase{"TrailingBlanks", "NICKLAUS JACK   ", R"(
                    NICKLAUS JACK    is a duplicate Key Name                    |
                           Press any key to continue                            |
)"}),
                         [](const auto& info) { return info.param.Name; });

class CountTest : public AddRecordsTest, public testing::WithParamInterface<std::string> {};

TEST_P(CountTest, RefusesACountOutsideOneToTwentyAndAsksAgainOnABlankedRow) {
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Then(Header())
                      .Line(GetParam())
                      .Snap()      // a wait at the message, so that its screen is kept
                      .Key("x"));  // dismisses it

  ASSERT_FALSE(Run());  // waiting at the count asked again
  // One screen was kept at the Snap and one at the final wait for a key. The first is the message,
  // which is gone from the live model by the time the run stops.
  ASSERT_EQ(S.Device.Shown.size(), 2u);
  EXPECT_TRUE(ScreenMatches(S.Device.Shown[0], 22, R"(
                    You must enter a number between 1 and 20                    |
                           Press any key to continue                            |
)"));
  EXPECT_EQ(S.Device.Beeps, 1);
  // Nothing of the count stays beside the prompt, not even of a three-digit one.
  EXPECT_TRUE(ScreenMatches(S.Con.Model, 8, R"(
    │ How many scores to Enter?:                                           │    |
                                 ^
)"));
  EXPECT_TRUE(ScreenMatches(S.Con.Model, 22, R"(
                                                                                |
                                                                                |
)"));

  // Plays the refused count again and then goes on with a count of 1, to show that the form can
  // still be completed and stores one record.
  Scenario again;
  KeyScript script = KeyScript().Key(keys::Enter).Line("NICKLAUS JACK");
  for (const char* line : {"04-08-86", "Nicklaus", "Jack", GetParam().c_str(), "1", "90", "72"}) {
    // The dismissing key goes in just before the second count. This finds the place by the text
    // "1", so it works only while no other line, the refused count included, is "1".
    if (std::string(line) == "1") script.Key("x");  // dismisses the message
    script.Line(line);
  }
  Queue(again.Device, script.Key("y"));
  ASSERT_TRUE(again.Run(AddRecords));
  EXPECT_EQ(again.DataBytes().size(), 212u);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountTest, testing::Values("0", "21", "100"));

TEST_F(AddRecordsTest, OneScoreLeavesZerosInTheOtherPairs) {
  // Pairs of an earlier screen are still in the working lists.
  S.State.Lists.ScoreList.fill(55);
  S.State.Lists.RatingList.fill(66);
  Queue(S.Device,
        KeyScript().Key(keys::Enter).Then(Header()).Line("1").Then(Pairs({{90, 72}})).Key("y"));
  ASSERT_TRUE(Run());

  // One round gives 90 - 72 = 18, and 18 times 0.96 is 17.28, so the handicap is 17.
  EXPECT_EQ(StoredBytes(1), RecordImage(MakeGolfer("NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack",
                                                   {{90, 72}}, 17)));
  // Pair 1 is the one typed; pairs 2 to 20 must have lost the 55s and 66s, which would otherwise
  // be stored as rounds never played.
  for (int k = 2; k <= 20; ++k) {
    EXPECT_EQ(S.State.Lists.ScoreList[k], 0) << k;
    EXPECT_EQ(S.State.Lists.RatingList[k], 0) << k;
  }
}

TEST_F(AddRecordsTest, TwentyScoresFillTheRightHalfFromColumn44) {
  std::vector<Round> pairs;
  // The cast is needed because 80 + k is an int, and a braced list refuses to narrow it silently.
  // Scores run from 81 to 100, so the last one also tests a three-digit number in the right half.
  for (int k = 1; k <= 20; ++k) pairs.push_back(Round{int16_t(80 + k), 70});
  Queue(S.Device,
        KeyScript().Key(keys::Enter).Then(Header()).Line("20").Then(Pairs(pairs)).Key("y"));
  ASSERT_TRUE(Run());

  EXPECT_TRUE(ScreenMatches(S.Con.Model, 8, R"(
    │ -------------------------------------------------------------------- │    |
    │ Score 1 :81    Course Rating:70      Score 11 :91   Course Rating:70 │    |
    │ Score 2 :82    Course Rating:70      Score 12 :92   Course Rating:70 │    |
    │ Score 3 :83    Course Rating:70      Score 13 :93   Course Rating:70 │    |
    │ Score 4 :84    Course Rating:70      Score 14 :94   Course Rating:70 │    |
    │ Score 5 :85    Course Rating:70      Score 15 :95   Course Rating:70 │    |
    │ Score 6 :86    Course Rating:70      Score 16 :96   Course Rating:70 │    |
    │ Score 7 :87    Course Rating:70      Score 17 :97   Course Rating:70 │    |
    │ Score 8 :88    Course Rating:70      Score 18 :98   Course Rating:70 │    |
    │ Score 9 :89    Course Rating:70      Score 19 :99   Course Rating:70 │    |
    │ Score 10 :90   Course Rating:70      Score 20 :100  Course Rating:70 │    |
)"));
  // Differentials 11 to 30: the ten lowest average 15.5, so 16, and 15 after 0.96.
  EXPECT_EQ(StoredBytes(1),
            RecordImage(MakeGolfer("NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack", pairs, 15)));
}

class DiscardTest : public AddRecordsTest, public testing::WithParamInterface<std::string> {};

TEST_P(DiscardTest, NoAtTheConfirmationStoresNothing) {
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Then(Header())
                      .Line("1")
                      .Then(Pairs({{90, 72}}))
                      .Key(GetParam()));
  // A refusal goes back to the entry screen, unlike a stored golfer, after which AddRecords
  // returns.
  ASSERT_FALSE(Run());  // waiting at the entry screen
  EXPECT_TRUE(ShowsEntryScreen());
  EXPECT_TRUE(S.DataBytes().empty());
  EXPECT_EQ(S.State.Store.RecordCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, DiscardTest, testing::Values("n", "N"));

// Esc does not mean No at this prompt: it stores the record just as y does, although Esc while
// typing an entry abandons the form.
TEST_F(AddRecordsTest, EscAtTheConfirmationStores) {
  Queue(
      S.Device,
      KeyScript().Key(keys::Enter).Then(Header()).Line("1").Then(Pairs({{90, 72}})).Key(keys::Esc));
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.DataBytes().size(), 212u);
  EXPECT_EQ(S.State.Store.RecordCount, 1);
}

TEST_F(AddRecordsTest, EscAtTheEntryScreenReturnsAtOnce) {
  Queue(S.Device, KeyScript{keys::Esc});
  ASSERT_TRUE(Run());
  EXPECT_TRUE(ShowsEntryScreen());
  EXPECT_TRUE(S.DataBytes().empty());
}

// Esc at a message has a delayed effect. The form carries on as usual through the count, and the
// add ends only once score 1 has been entered. The latest message decides, so another key at a
// later message cancels an earlier Esc.
struct MessageEscCase {
  std::string Name;
  KeyScript Script;  // up to and including the count entry
  bool Ends;         // ends right after score 1
};

void PrintTo(const MessageEscCase& c, std::ostream* os) {
  *os << c.Name;
}

class MessageEscTest : public AddRecordsTest, public testing::WithParamInterface<MessageEscCase> {};

TEST_P(MessageEscTest, EscAtTheLatestMessageEndsTheAddAfterScoreOne) {
  // The keys for two full pairs and the confirmation are queued in all cases; an add that ends
  // early leaves part of them unread, which shows where it stopped.
  Queue(S.Device, GetParam().Script + Pairs({{90, 72}, {85, 70}}) + KeyScript{"y"});
  ASSERT_TRUE(Run());

  if (GetParam().Ends) {
    EXPECT_TRUE(S.DataBytes().empty());
    EXPECT_EQ(S.State.Store.RecordCount, 0);
    EXPECT_TRUE(ScreenMatches(S.Con.Model, 9, R"(
    │ Score 1 :90                                                          │    |
)"));                                      // no course rating asked
    // Each two-digit line is three keys with its Enter, so three lines make 9 and the y makes 10.
    EXPECT_EQ(S.Device.Keys.size(), 10u);  // "72", "85", "70" and "y" left
  } else {
    EXPECT_EQ(S.DataBytes().size(), 212u);
  }
}

// The 31 characters are one more than the key name takes. The last case answers the first message
// with Esc and the count message with x, and its golfer is stored.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageEscTest,
    testing::Values(
        MessageEscCase{"FieldMessage",
                       KeyScript()
                           .Key(keys::Enter)
                           .Line(std::string(31, 'K'))
                           .Key(keys::Esc)
                           .Then(Header())
                           .Line("2"),
                       true},
        MessageEscCase{
            "CountMessage",
            KeyScript().Key(keys::Enter).Then(Header()).Line("0").Key(keys::Esc).Line("2"), true},
        MessageEscCase{"LaterMessageDismissedWithAnotherKey",
                       KeyScript()
                           .Key(keys::Enter)
                           .Line(std::string(31, 'K'))
                           .Key(keys::Esc)
                           .Then(Header())
                           .Line("21")
                           .Key("x")
                           .Line("2"),
                       false}),
    [](const auto& info) { return info.param.Name; });

// With 1000 golfers on file the form is never offered: the message comes at once, and the key that
// dismisses it also ends the screen. Size and count must both be unchanged.
TEST_F(AddRecordsTest, RefusesAThousandAndFirstGolfer) {
  S.Seed(NumberedGolfers(1000));
  Queue(S.Device, KeyScript{"x"});
  ASSERT_TRUE(Run());  // back to the menu after one key

  EXPECT_TRUE(ScreenMatches(S.Con.Model, 22, R"(
             The file is full: 1000 golfers is the most it can hold             |
                           Press any key to continue                            |
)"));
  EXPECT_EQ(S.Device.Beeps, 1);
  EXPECT_EQ(S.DataBytes().size(), 1000u * 212);
  EXPECT_EQ(S.State.Store.RecordCount, 1000);
}

// Esc while typing an entry abandons the form: the entry screen follows, nothing is stored.
class EscEntryTest : public AddRecordsTest, public testing::WithParamInterface<int> {};

TEST_P(EscEntryTest, AbandonsTheForm) {
  const std::vector<std::string> lines = {
      "NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack", "1", "90", "72"};
  KeyScript script{keys::Enter};
  // The parameter is the number of entries completed before the Esc. With 0 it falls in the key
  // name; with 6 the lines up to the score 90 are typed and it falls in the course rating.
  for (int i = 0; i < GetParam(); ++i) script.Line(lines[i]);
  // Some text is typed first, so that Esc has to throw away a half-finished entry. The first Esc
  // only leads back to the entry screen; without the second the run would stop there and return
  // false.
  Queue(S.Device, script.Text("AB").Key(keys::Esc).Key(keys::Esc));  // the second Esc leaves
  ASSERT_TRUE(Run());

  EXPECT_TRUE(ShowsEntryScreen());
  EXPECT_TRUE(S.DataBytes().empty());
  EXPECT_EQ(S.State.Store.RecordCount, 0);
}

// Key name, date, last name, first name, count, score, course rating.
INSTANTIATE_TEST_SUITE_P(Prompts, EscEntryTest, testing::Range(0, 7));

}  // namespace
