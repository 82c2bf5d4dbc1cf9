/*
 * Drives ChangeRecords with queued keys over three seeded golfers and checks the sheet, the
 * messages, the file bytes and the key index. Control goes from the entry screen to a key name,
 * then to the save-or-change prompt, to which a field change returns. S writes the record, Esc
 * drops the changes, and both lead to the entry screen, where another Esc returns. Run gives true
 * after such an ending and false when the keys run out at a prompt. Changes live in
 * State.RecordBuffer until the save, so tests compare the file with and without one.
 */
#include "screens/change_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_script.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Rows = std::vector<std::string>;

// In file order: JONES is record 1 but index position 2.
const GolferRecord Jones =
    MakeGolfer("JONES", "02-02-26", "Jones", "Tom", {{90, 72}, {85, 70}, {88, 71}}, 13);
// Second in the file and third by key, until a test renames JONES to ZANE TOM.
const GolferRecord Smith = MakeGolfer("SMITH", "03-03-26", "Smith", "Sam");
// Last in the file but first by key, which is what puts JONES at index position 2.
const GolferRecord Adams = MakeGolfer("ADAMS", "01-01-26", "Adams", "Al");

// Rows 21 to 23 at full width. Tests take them as the sign that the revision is still open and
// waiting.
const Rows SaveOrChangePrompt = {
    "      Press <S> to save this record as shown.                                   ",
    "      Press <Esc> to quit without saving changes.                               ",
    "      Press any other key to make changes.                                      ",
};

// Enter at the entry screen, then the key name to look up.
KeyScript Open(const std::string& key = "jones") {
  // The default is typed in small letters while the stored key is JONES, so opening the record
  // depends on the entry being turned into capitals.
  return KeyScript().Key(keys::Enter).Line(key);
}

// Any key but S and Esc at the save-or-change prompt, then the field choice.
KeyScript Choose(const std::string& field) {
  return KeyScript().Key("x").Line(field);
}

// One change to each of the five fields typed at a prompt. Each begins with Choose, because the
// save-or-change prompt comes back after a field. The key name is typed in small letters, and the
// total of 25 deliberately disagrees with the three pairs held.
KeyScript SeveralChanges() {
  return Choose("2")
      .Line("12-24-26")
      .Then(Choose("3"))
      .Line("Jones-Smith")
      .Then(Choose("4"))
      .Line("Thomas")
      .Then(Choose("5"))
      .Line("25")
      .Then(Choose("1"))
      .Line("zane tom");
}

class ChangeRecordsTest : public testing::Test {
 protected:
  // Seeding in the constructor gives each test, those with parameters included, the same file and
  // index to start from.
  ChangeRecordsTest() { S.Seed({Jones, Smith, Adams}); }

  // The screens kept at each Snap: Shown(0) is the first one kept.
  const ScreenModel& Shown(size_t n) { return S.Device.Shown.at(n); }
  bool Run() { return S.Run(ChangeRecords); }

  Rows RowsOf(const ScreenModel& screen, int first, int last) {
    Rows rows;
    for (int r = first; r <= last; ++r) rows.push_back(RowText(screen, r));
    return rows;
  }
  // Reads the screen as the run left it, not a kept one, so it tells where Run stopped.
  Rows PromptRows() { return RowsOf(S.Con.Model, 21, 23); }

  Scenario S;
};

TEST_F(ChangeRecordsTest, ChangesShowOnTheSheetAtOnce) {
  Queue(S.Device, Open().Then(SeveralChanges()));
  ASSERT_FALSE(Run());  // waiting at the save-or-change prompt

  EXPECT_EQ(TextAt(S.Con.Model, 2, 24, 57), "   C H A N G E    R E C O R D S   ");
  // The key name shows in capitals and the total as typed. The handicap stays 13: typing a total
  // does not work it out again.
  EXPECT_EQ(RowsOf(S.Con.Model, 4, 10),
            (Rows{
                "    │                                                                      │    ",
                "    │  (1)    Key Name: ZANE TOM                       (2) Date: 12-24-26  │    ",
                "    │  (3)   Last Name: Jones-Smith     (4) First Name: Thomas             │    ",
                "    │  (5) Total Scores to date: 25     (6) Current Handicap is:  13       │    ",
                "    │ -------------------------------------------------------------------- │    ",
                "    │ Score  1: 90   Course Rating: 72    Score 11: 0    Course Rating: 0  │    ",
                "    │ Score  2: 85   Course Rating: 70    Score 12: 0    Course Rating: 0  │    ",
            }));
  EXPECT_EQ(PromptRows(), SaveOrChangePrompt);
  EXPECT_EQ(S.DataBytes(), DataFileBytes({Jones, Smith, Adams}));  // nothing written yet
}

TEST_F(ChangeRecordsTest, SaveWritesInPlaceAndReKeysTheIndex) {
  // The s saves and leads back to the entry screen; the Esc is needed to end the visit there.
  Queue(S.Device,
        Open().Then(SeveralChanges()).Key("s").Key(keys::Esc));  // leaves the entry screen
  ASSERT_TRUE(Run());

  GolferRecord changed = MakeGolfer("ZANE TOM", "12-24-26", "Jones-Smith", "Thomas",
                                    {{90, 72}, {85, 70}, {88, 71}}, 13);
  // MakeGolfer has counted the three pairs; the typed total takes the place of that 3.
  changed.TotalScores = 25;
  // The record stays first in the file: a new key moves its place in the index, not its place in
  // the file.
  EXPECT_EQ(S.DataBytes(), DataFileBytes({changed, Smith, Adams}));
  // Found under the new key name at once, not under the old; in key order it now comes last.
  GolferRecord found;
  EXPECT_FALSE(FindGolfer(S.State.Files, S.State.Store, "JONES", found));
  ASSERT_TRUE(FindGolfer(S.State.Files, S.State.Store, "ZANE TOM", found));
  EXPECT_EQ(found, changed);
  const GolferStore& store = S.State.Store;
  // Index positions count from 1. By key the order was ADAMS, JONES, SMITH in records 3, 1 and 2;
  // now it is ADAMS, SMITH, ZANE TOM in records 3, 2 and 1.
  EXPECT_EQ(store.KeyIndex[1].RecordNumber, 3);
  EXPECT_EQ(store.KeyIndex[2].RecordNumber, 2);
  EXPECT_EQ(store.KeyIndex[3].RecordNumber, 1);
  EXPECT_EQ(store.KeyIndex[3].Key, FitField("ZANE TOM", 35));
  // The new key replaces the old entry; added beside it, it would make this 4.
  EXPECT_EQ(store.RecordCount, 3);
}

TEST_F(ChangeRecordsTest, EscDropsEveryChangeAndTheNextLookUpShowsTheStoredValues) {
  // The Esc drops the record in hand and leads to the entry screen, so the second Open can press
  // Enter there and look up the old key name.
  Queue(S.Device, Open().Then(SeveralChanges()).Key(keys::Esc).Then(Open()));
  ASSERT_FALSE(Run());  // waiting at the save-or-change prompt

  EXPECT_EQ(RowsOf(S.Con.Model, 5, 7),
            (Rows{
                "    │  (1)    Key Name: JONES                          (2) Date: 02-02-26  │    ",
                "    │  (3)   Last Name: Jones           (4) First Name: Tom                │    ",
                "    │  (5) Total Scores to date: 3      (6) Current Handicap is:  13       │    ",
            }));
  EXPECT_EQ(S.DataBytes(), DataFileBytes({Jones, Smith, Adams}));
  // Position 2 still has the old key: re-keying belongs to the save, not to the typing of a new
  // name.
  EXPECT_EQ(S.State.Store.KeyIndex[2].Key, FitField("JONES", 35));
}

TEST_F(ChangeRecordsTest, SaveOfAnUnchangedRecordWritesItBackAsItWas) {
  // The record goes through reading and writing with no change between, so equal bytes show that
  // neither step alters a field.
  Queue(S.Device, Open().Key("S").Key(keys::Esc));
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.DataBytes(), DataFileBytes({Jones, Smith, Adams}));
}

struct LookUpCase {
  std::string Name;
  std::string Typed;
  std::string Message;  // row 22 from column 27
};

// Names the case in failure output, in place of the struct's bytes.
void PrintTo(const LookUpCase& c, std::ostream* os) {
  *os << c.Name;
}

class ChangeLookUpTest : public ChangeRecordsTest,
                         public testing::WithParamInterface<LookUpCase> {};

TEST_P(ChangeLookUpTest, ShowsItsMessageThenTheEntryScreen) {
  Queue(S.Device, Open(GetParam().Typed).Snap().Key("x"));  // dismisses the message
  ASSERT_FALSE(Run());

  // Both message lines are 27 characters with their blanks, so columns 27 to 53 hold them exactly.
  EXPECT_EQ(TextAt(Shown(0), 22, 27, 53), GetParam().Message);
  EXPECT_EQ(TextAt(Shown(0), 23, 27, 53), " Press any key to continue ");
  // One beep for the refusal; the key that dismisses the message adds none.
  EXPECT_EQ(S.Device.Beeps, 1);
  // A failed look-up goes back to the entry screen, not to the key name prompt.
  EXPECT_EQ(TextAt(S.Con.Model, 4, 25, 55), "Press <Enter> to change records");
}

// jonas comes close to JONES without being equal, so a near hit in the index must not count as
// found.
INSTANTIATE_TEST_SUITE_P(Keys, ChangeLookUpTest,
                         testing::Values(LookUpCase{"Empty", "", " You MUST enter a Key Name "},
                                         LookUpCase{"NotInTheIndex", "jonas",
                                                    "     Key Name not found    "}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ChangeRecordsTest, EscAtTheEntryScreenReturnsToTheMenu) {
  Queue(S.Device, KeyScript().Key(keys::Esc));
  ASSERT_TRUE(Run());
  // The entry screen's text is still there after the return: leaving does not clear it.
  EXPECT_EQ(TextAt(S.Con.Model, 5, 24, 57), "Press <Esc> to return to Main Menu");
}

struct DuplicateCase {
  std::string Name;
  std::string Typed;
  // The name as typed but in capitals, trailing blanks kept, with one blank at each end of the
  // text.
  std::string Message;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
  *os << c.Name;
}

class NewKeyDuplicateTest : public ChangeRecordsTest,
                            public testing::WithParamInterface<DuplicateCase> {};

TEST_P(NewKeyDuplicateTest, RefusesTheKeyNameAndTheSaveStillConcernsTheRevisedGolfer) {
  // Checking for a duplicate may turn up SMITH while JONES is being revised. The date change and
  // the save that follow show that the write still goes to the record of JONES and not to the one
  // just found.
  Queue(S.Device, Open()
                      .Then(Choose("1"))
                      .Line(GetParam().Typed)
                      .Snap()
                      .Key("x")  // dismisses the message
                      .Snap()
                      .Then(Choose("2"))
                      .Line("12-31-26")
                      .Key("s")
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  const ScreenModel& message = Shown(0);
  const std::string row22 = RowText(message, 22);
  // Centred, with an odd blank going to the right: 31 characters leave 49, so 24 before and 25
  // after. The two typed blanks make the last case 33 long, which gives 23 and 24.
  const size_t start = (80 - GetParam().Message.size()) / 2;
  EXPECT_EQ(row22, std::string(start, ' ') + GetParam().Message +
                       std::string(80 - start - GetParam().Message.size(), ' '));
  EXPECT_EQ(RowText(message, 23),
            std::string(26, ' ') + " Press any key to continue " + std::string(27, ' '));
  EXPECT_EQ(RowText(message, 21), std::string(80, ' '));
  // The message's first cell, a middle one, and the columns where the shorter line below it starts
  // and ends.
  for (int column : {int(start) + 1, 40, 27, 53}) {
    EXPECT_EQ(message.At(22, column).Foreground, 0) << column;
    EXPECT_EQ(message.At(22, column).Background, 7) << column;
  }
  EXPECT_EQ(message.At(23, 40).Background, 7);
  EXPECT_EQ(message.Background, 1);  // black on blue from here on
  EXPECT_EQ(message.Foreground, 0);
  EXPECT_EQ(S.Device.Beeps, 1);
  // The sheet still shows the revised golfer, and the save goes to its record.
  EXPECT_EQ(TextAt(Shown(1), 5, 25, 54), FitField("JONES", 30));
  // The refusal costs only that entry; the revision goes on at its usual prompt.
  EXPECT_EQ(RowsOf(Shown(1), 21, 23), SaveOrChangePrompt);
  GolferRecord changed = Jones;
  changed.Date = "12-31-26";
  EXPECT_EQ(S.DataBytes(), DataFileBytes({changed, Smith, Adams}));
  EXPECT_EQ(S.State.Store.KeyIndex[2].Key, FitField("JONES", 35));
}

// A golfer's own key name counts as a duplicate too. Blanks typed at the end show in the message
// but do not make the name differ from SMITH.
INSTANTIATE_TEST_SUITE_P(
    Keys, NewKeyDuplicateTest,
    testing::Values(DuplicateCase{"OwnKeyName", "jones", " JONES is a duplicate Key Name "},
                    DuplicateCase{"AnotherGolfers", "Smith", " SMITH is a duplicate Key Name "},
                    DuplicateCase{"WithTrailingBlanks", "smith  ",
                                  " SMITH   is a duplicate Key Name "}),
    [](const auto& info) { return info.param.Name; });

class BlankKeyNameTest : public ChangeRecordsTest,
                         public testing::WithParamInterface<std::string> {};

// A key name of blanks could never be typed at a look-up again: it is refused.
TEST_P(BlankKeyNameTest, IsRefusedAndTheKeyNameKept) {
  // The s comes with nothing else changed, so the file must come out exactly as it was seeded.
  Queue(S.Device,
        Open().Then(Choose("1")).Line(GetParam()).Snap().Key("x").Key("s").Key(keys::Esc));
  ASSERT_TRUE(Run());

  EXPECT_EQ(TextAt(Shown(0), 22, 27, 53), " You MUST enter a Key Name ");
  EXPECT_EQ(TextAt(Shown(0), 23, 27, 53), " Press any key to continue ");
  // Blank right up to the message, so nothing of the prompt or the entry is left on the row.
  EXPECT_EQ(TextAt(Shown(0), 22, 1, 26), std::string(26, ' '));
  EXPECT_EQ(TextAt(Shown(0), 5, 25, 54), FitField("JONES", 30));
  EXPECT_EQ(S.Device.Beeps, 1);
  EXPECT_EQ(S.DataBytes(), DataFileBytes({Jones, Smith, Adams}));
  GolferRecord found;
  // Found by its old name even after the save, so the index was not re-keyed to blanks.
  EXPECT_TRUE(FindGolfer(S.State.Files, S.State.Store, "JONES", found));
}

// No characters at all and nothing but blanks must be treated alike.
INSTANTIATE_TEST_SUITE_P(Entries, BlankKeyNameTest, testing::Values("", "   "));

TEST_F(ChangeRecordsTest, ADateOfNineCharactersIsAskedAgain) {
  Queue(S.Device, Open()
                      .Then(Choose("2"))
                      .Line("12-24-2026")
                      .Snap()
                      .Key("x")  // dismisses the field-length message
                      .Snap()
                      .Line("")  // an empty date is stored as blanks
                      .Key("s")
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  EXPECT_EQ(TextAt(Shown(0), 23, 20, 64), " 8 characters max.  Press any key to continue");
  // The prompt comes back empty: nothing of the refused entry is kept.
  EXPECT_EQ(RowText(Shown(1), 22),
            "      (2) New Date:                                                             ");
  // The prompt ends at column 19 and one blank follows it.
  EXPECT_EQ(Shown(1).CursorColumn, 21);
  GolferRecord changed = Jones;
  // The field is eight characters wide, so an empty entry fills it with blanks. Unlike an empty
  // key name, it is not refused.
  changed.Date = std::string(8, ' ');
  EXPECT_EQ(S.DataBytes(), DataFileBytes({changed, Smith, Adams}));
}

struct TotalCase {
  int16_t Count;
  std::string Shown;  // row 7 from column 33
};

void PrintTo(const TotalCase& c, std::ostream* os) {
  *os << c.Count;
}

class TotalScoresTest : public ChangeRecordsTest, public testing::WithParamInterface<TotalCase> {};

// The total is taken as typed and not held against the three pairs in the record, so zero and a
// negative number pass as well.
TEST_P(TotalScoresTest, AnyCountIsStoredAndTheHandicapKept) {
  Queue(S.Device, Open()
                      .Then(Choose("5"))
                      .Line(std::to_string(GetParam().Count))
                      .Snap()
                      .Key("s")
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  // Column 33 is the place of the sign, blank when there is none. The last column follows from the
  // length: the text for 25 has 4 characters with its blanks and ends at 32 + 4 = 36.
  EXPECT_EQ(TextAt(Shown(0), 7, 33, 32 + int(GetParam().Shown.size())), GetParam().Shown);
  // The 13 came with the seeded record and must survive the new total.
  EXPECT_EQ(TextAt(Shown(0), 7, 66, 69), " 13 ");
  GolferRecord changed = Jones;
  changed.TotalScores = GetParam().Count;
  EXPECT_EQ(S.DataBytes(), DataFileBytes({changed, Smith, Adams}));
}

INSTANTIATE_TEST_SUITE_P(Counts, TotalScoresTest,
                         testing::Values(TotalCase{0, " 0 "}, TotalCase{-4, "-4 "},
                                         TotalCase{25, " 25 "}));

TEST_F(ChangeRecordsTest, AShorterTotalLeavesNoDigitOfTheLongerOne) {
  // The first Esc drops the changes at the save-or-change prompt, the second leaves the entry
  // screen.
  Queue(S.Device, Open()
                      .Then(Choose("5"))
                      .Line("150")
                      .Then(Choose("5"))
                      .Line("5")
                      .Snap()
                      .Key(keys::Esc)
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  // The blanks after the 5 are the point: a 5 with one blank on each side, drawn over 150, would
  // leave the 0 standing at column 36.
  EXPECT_EQ(TextAt(Shown(0), 7, 7, 39), " (5) Total Scores to date: 5     ");
  // Clearing the old digits must stop before column 40, where this field begins.
  EXPECT_EQ(TextAt(Shown(0), 7, 40, 72), " (6) Current Handicap is:  13    ");
}

class FieldMenuChoiceTest : public ChangeRecordsTest,
                            public testing::WithParamInterface<std::string> {};

TEST_P(FieldMenuChoiceTest, AnythingButOneToSixShowsThePromptAgain) {
  // The Snap comes before the choice is typed, so it keeps the field menu; the choice itself then
  // brings back the save-or-change prompt.
  Queue(S.Device, Open().Key("x").Snap().Line(GetParam()));
  ASSERT_FALSE(Run());  // waiting at the save-or-change prompt

  EXPECT_EQ(RowsOf(Shown(0), 21, 23),
            (Rows{
                "      Enter the number of the field to change or                                ",
                "      Enter <6> to add scores:?                                                 ",
                "                                                                                ",
            }));
  // The prompt ends at column 31 and one blank follows it.
  EXPECT_EQ(Shown(0).CursorColumn, 33);
  EXPECT_EQ(PromptRows(), SaveOrChangePrompt);
  // A wrong choice is passed over in silence, unlike a refused key name, which beeps and waits for
  // a key.
  EXPECT_EQ(S.Device.Beeps, 0);
  EXPECT_EQ(S.State.RecordBuffer, Jones);
}

// The last one holds the number of a field twice and is still no choice: the entry as a whole has
// to be one.
INSTANTIATE_TEST_SUITE_P(Choices, FieldMenuChoiceTest, testing::Values("7", "x", "", " 1 1"));

struct EscFieldCase {
  std::string Name;
  std::string Choice;
};

void PrintTo(const EscFieldCase& c, std::ostream* os) {
  *os << c.Name;
}

class EscFieldTest : public ChangeRecordsTest, public testing::WithParamInterface<EscFieldCase> {};

// An Esc entry at a field prompt leaves the field as it was; the revision goes on.
TEST_P(EscFieldTest, LeavesTheFieldAndReturnsToThePrompt) {
  // The 12 is typed but not entered when Esc comes. The s afterwards writes the record, so a trace
  // of the half entry would reach the file and fail the byte comparison.
  Queue(S.Device, Open()
                      .Then(Choose(GetParam().Choice))
                      .Text("12")
                      .Key(keys::Esc)
                      .Snap()
                      .Key("s")
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());

  EXPECT_EQ(RowsOf(Shown(0), 21, 23), SaveOrChangePrompt);
  EXPECT_EQ(S.DataBytes(), DataFileBytes({Jones, Smith, Adams}));
}

// Choices 1 to 5 each prompt for one field; 6 leads to adding scores instead and so has no place
// here.
INSTANTIATE_TEST_SUITE_P(Fields, EscFieldTest,
                         testing::Values(EscFieldCase{"KeyName", "1"}, EscFieldCase{"Date", "2"},
                                         EscFieldCase{"LastName", "3"},
                                         EscFieldCase{"FirstName", "4"},
                                         EscFieldCase{"TotalScores", "5"}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
