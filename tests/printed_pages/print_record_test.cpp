/*
 * Checks a golfer's printed record byte for byte, along with the screens shown while it prints and
 * the moment its print job ends. A test queues keystrokes on a scripted device, calls PrintRecord,
 * then compares the paper, the job count and the screens. The keys have to be queued before the
 * call, which takes them as it runs. Expected paper is joined from shared blocks in printing
 * order: lead, names, scores. The last tests run WaitPrinted, the wait for a key, by itself.
 */
#include "printed_pages/print_record.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::string>;

// The printer's bytes for these lines, each ended by carriage return and line feed.
std::string Paper(const Lines& lines) {
  // An empty string still gives its two bytes, which is how the expected paper asks for blank
  // lines.
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// These constants are built from top to bottom, so each must stand below the ones it uses: Indent,
// then the rules, then Lead. A rule ends at column 76, after 6 blanks and 70 signs.
const std::string Indent(6, ' ');
const std::string Hyphens = Indent + std::string(70, '-');
const std::string Equals = Indent + std::string(70, '=');

// Printed before the choice, so a cancelled print leaves it on the paper too.
const std::string Lead = Paper({"", "", Hyphens});

// Names that fill their printed fields exactly: 30 characters for the key name, 15 for the last
// name, 10 for the first. Padding or cutting off by one would show at once.
GolferRecord FullKeyGolfer() {
  GolferRecord record = MakeGolfer("FITZGERALD-SMYTHE ALEXANDER JR", "12-23-26", "Fitzgerald-Smyt",
                                   "Alexandria", {{92, 72}, {77, 71}, {102, 73}}, 11);
  // Rounds counts from 0, so index 10 is Score 11, the top of the right-hand column. Scores 4 to
  // 10 stay at 0 and must still be printed.
  record.Rounds[10] = Round{81, 72};
  // Differs from the four rounds filled in, so the paper shows that this field is printed and not
  // a count of them.
  record.TotalScores = 57;
  return record;
}

const std::string FullKeyNames = Paper({
    Equals,
    "      (1)    Key Name: FITZGERALD-SMYTHE ALEXANDER JR (2) Date: 12-23-26",
    "      (3)   Last Name: Fitzgerald-Smyt (4) First Name: Alexandria",
    "      (6) Current Handicap: 11 ",
    "      (7) Total Scores: 57 ",
    Hyphens,
});

// A number takes a blank or a minus sign before it and a blank after it. The next label then
// starts at a fixed column: 22 for the left rating, 45 for the right score, 60 for the right
// rating.
const std::string FullKeyScores = Paper({
    "      Score  1: 92   Course Rating: 72      Score 11: 81   Course Rating: 72 ",
    "      Score  2: 77   Course Rating: 71      Score 12: 0    Course Rating: 0 ",
    "      Score  3: 102  Course Rating: 73      Score 13: 0    Course Rating: 0 ",
    "      Score  4: 0    Course Rating: 0       Score 14: 0    Course Rating: 0 ",
    "      Score  5: 0    Course Rating: 0       Score 15: 0    Course Rating: 0 ",
    "      Score  6: 0    Course Rating: 0       Score 16: 0    Course Rating: 0 ",
    "      Score  7: 0    Course Rating: 0       Score 17: 0    Course Rating: 0 ",
    "      Score  8: 0    Course Rating: 0       Score 18: 0    Course Rating: 0 ",
    "      Score  9: 0    Course Rating: 0       Score 19: 0    Course Rating: 0 ",
    "      Score 10: 0    Course Rating: 0       Score 20: 0    Course Rating: 0 ",
    Equals,
    "",
    "",
});

// Keeps, at each wait, what the printer had been sent by then, and counts the kinds of wait.
struct WatchingDevice : ScriptedDevice {
  // Both lists grow together, one entry for each Present, so the same index in each speaks of the
  // same moment.
  std::vector<std::string> PrintedAtWait;
  std::vector<int> JobsAtWait;
  int KeyWaits = 0;
  int TickWaits = 0;

  // The base class goes first, so the scripted behaviour is unchanged and the lists are only a
  // record beside it.
  void Present(const ScreenModel& screen) override {
    ScriptedDevice::Present(screen);
    PrintedAtWait.push_back(Printed);
    JobsAtWait.push_back(PrintJobs);
  }
  void WaitForKey() override {
    ++KeyWaits;
    ScriptedDevice::WaitForKey();
  }
  void WaitForKeyOrTick() override {
    ++TickWaits;
    ScriptedDevice::WaitForKeyOrTick();
  }
};

struct PrintRecordTest : testing::Test {
  // The screen as it is now, after the call; the screens during the call are in Device.Shown.
  Rows Screen() { return ScreenText(Con.Model); }

  // Declared before Con, since members are built in this order and Con is built on the device.
  WatchingDevice Device;
  Console Con{Device};
  KitState Kit;
};

struct AnswerCase {
  std::string Name;
  std::string Typed;
  std::string Printed;
};

// Found by GoogleTest when it prints a parameter, so a failure shows the case's name and not its
// whole expected paper.
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.Name;
}

struct AnswerTest : PrintRecordTest, testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, PrintsWhatTheAnswerChooses) {
  Queue(Device, KeyScript().Line(GetParam().Typed).Key("x"));  // the key after the name block
  PrintRecord(Con, Kit, FullKeyGolfer());
  EXPECT_EQ(Device.Printed, GetParam().Printed);
  // One job for every answer, even the one that puts nothing but the lead on the paper.
  EXPECT_EQ(Device.PrintJobs, 1);
}

const std::string All = Lead + FullKeyNames + FullKeyScores;
const std::string Partial = Lead + FullKeyNames;

// Only a lone P, in either case and with or without blanks around it, leaves out the scores; the
// word "Partial" prints them all. Nothing typed, or only blanks, counts as A. A blank in quotes is
// an answer of its own and prints neither block.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    testing::Values(AnswerCase{"A", "A", All}, AnswerCase{"SmallA", "a", All},
                    AnswerCase{"Empty", "", All}, AnswerCase{"BlanksAlone", "   ", All},
                    AnswerCase{"WordWithP", "Partial", All}, AnswerCase{"P", "P", Partial},
                    AnswerCase{"SmallP", "p", Partial}, AnswerCase{"PWithBlanks", " p ", Partial},
                    AnswerCase{"QuotedBlank", "\" \"", Lead}),
    [](const auto& info) { return info.param.Name; });

TEST_F(PrintRecordTest, EscAtTheChoiceCancelsAndLeavesTheScreenEmpty) {
  Queue(Device,
        KeyScript().Text("A").Key(keys::Esc).Key("x"));  // not taken: nothing waits after a cancel
  PrintRecord(Con, Kit, FullKeyGolfer());
  EXPECT_EQ(Device.Printed, Lead);
  // The lead was already sent, so the cancel still ends a job for it.
  EXPECT_EQ(Device.PrintJobs, 1);
  EXPECT_EQ(Screen(), Rows(25, std::string(80, ' ')));
  EXPECT_EQ(Device.Keys.size(), 1u);
}

TEST_F(PrintRecordTest, AsksForTheChoiceUnderTheNames) {
  Queue(Device, KeyScript()
                    .Snap()  // the screen as the choice is asked
                    .Line("a")
                    .Key("x"));
  PrintRecord(Con, Kit, FullKeyGolfer());
  const ScreenModel& asked = Device.Shown.at(0);
  // No blank is put between the names; this first name fills its ten places, so they run together.
  EXPECT_EQ(RowText(asked, 1),
            "Printing record of AlexandriaFitzgerald-Smyt                                    ");
  EXPECT_EQ(RowText(asked, 2),
            "Enter <A>ll to print name and handicap data with scores and course ratings      ");
  EXPECT_EQ(RowText(asked, 3),
            "Enter <P>artial to print only name and handicap data                            ");
  EXPECT_EQ(RowText(asked, 4),
            "Enter choice?                                                                   ");
  EXPECT_EQ(asked.CursorRow, 4);
  // Columns count from 1: the prompt takes 13, a blank follows, and typing starts at 15.
  EXPECT_EQ(asked.CursorColumn, 15);
}

TEST_F(PrintRecordTest, TheScoresWaitForAKeyAfterTheNameBlock) {
  Queue(Device, KeyScript()
                    .Line("A")
                    .Snap()  // the screen of the wait
                    .Key("x"));
  PrintRecord(Con, Kit, FullKeyGolfer());

  // Stops here if no screen was kept, as the lines below read index 0.
  ASSERT_EQ(Device.Shown.size(), 1u);
  EXPECT_EQ(Device.PrintedAtWait[0], Lead + FullKeyNames);
  EXPECT_EQ(Device.JobsAtWait[0], 0);  // the scores belong to the same job
  const ScreenModel& waiting = Device.Shown[0];
  const std::string side = "    │" + std::string(70, ' ') + "│    ";
  Rows expected = {
      "                   ╔════════════════════════════════════════╗                   ",
      "    ┌──────────────╢       P R I N T  A  R E C O R D        ╟──────────────┐    ",
      "    │              ╚════════════════════════════════════════╝              │    ",
  };
  // Rows count from 1 but the vector from 0: three rows are in already, these sixteen bring it to
  // row 19, and the bottom edge is row 20.
  for (int r = 4; r <= 19; ++r) expected.push_back(side);
  // Index 14 is row 15, with the text in columns 20 to 74.
  expected[14] = "    │              Depress any key to continue after printing is completed │    ";
  expected.push_back(
      "    └──────────────────────────────────────────────────────────────────────┘    ");
  for (int r = 21; r <= 25; ++r) expected.push_back(std::string(80, ' '));
  EXPECT_EQ(ScreenText(waiting), expected);  // no clock on row 2
  EXPECT_FALSE(waiting.CursorVisible);
  EXPECT_EQ(Device.TickWaits, 0);
  EXPECT_EQ(Kit.LastKey, "X");

  // Afterwards the frame with an empty work area, for the caller's title.
  expected[14] = side;
  EXPECT_EQ(Screen(), expected);
}

TEST_F(PrintRecordTest, APartialJobEndsBeforeTheWait) {
  Queue(Device, KeyScript().Line("p").Snap().Key(keys::Esc));  // any key goes on, Esc too
  PrintRecord(Con, Kit, FullKeyGolfer());
  EXPECT_EQ(Device.PrintedAtWait.at(0), Lead + FullKeyNames);
  // Already 1, where the full print has 0 at the same wait: with no scores to follow, the job is
  // ended first.
  EXPECT_EQ(Device.JobsAtWait.at(0), 1);
  EXPECT_EQ(Device.Printed, Lead + FullKeyNames);
  EXPECT_EQ(Device.PrintJobs, 1);
}

TEST_F(PrintRecordTest, WideNumbersPushTheNextTabToANewLine) {
  // Chosen around the tab stops. "Score  1:-12345 " ends at column 22, where the rating should
  // start, so the rating moves to the next line. A rating of -32768 ends at column 42, short of
  // 45, so Score 12 stays on its line.
  GolferRecord record = MakeGolfer("WIDE", "01-02-26", "Wide", "Will", {{-12345, 72}}, -5);
  record.Rounds[10] = Round{12345, 70};
  record.Rounds[19] = Round{0, 32767};
  record.Rounds[1] = Round{-32768, -32768};
  record.TotalScores = 20;
  Queue(Device, KeyScript().Line("A").Key("x"));
  PrintRecord(Con, Kit, record);

  EXPECT_EQ(
      Device.Printed,
      Lead + Paper({
                 Equals,
                 "      (1)    Key Name: WIDE                           (2) Date: 01-02-26",
                 "      (3)   Last Name: Wide            (4) First Name: Will      ",
                 "      (6) Current Handicap:-5 ",
                 "      (7) Total Scores: 20 ",
                 Hyphens,
                 "      Score  1:-12345 ",
                 "                     Course Rating: 72      Score 11: 12345 ",
                 "                                                           Course Rating: 70 ",
                 "      Score  2:-32768 ",
                 "                     Course Rating:-32768   Score 12: 0    Course Rating: 0 ",
                 "      Score  3: 0    Course Rating: 0       Score 13: 0    Course Rating: 0 ",
                 "      Score  4: 0    Course Rating: 0       Score 14: 0    Course Rating: 0 ",
                 "      Score  5: 0    Course Rating: 0       Score 15: 0    Course Rating: 0 ",
                 "      Score  6: 0    Course Rating: 0       Score 16: 0    Course Rating: 0 ",
                 "      Score  7: 0    Course Rating: 0       Score 17: 0    Course Rating: 0 ",
                 "      Score  8: 0    Course Rating: 0       Score 18: 0    Course Rating: 0 ",
                 "      Score  9: 0    Course Rating: 0       Score 19: 0    Course Rating: 0 ",
                 // 32767 fills the line to column 80, which ends it; the line end follows.
                 "      Score 10: 0    Course Rating: 0       Score 20: 0    Course Rating: 32767 ",
                 "",
                 Equals,
                 "",
                 "",
             }));
}

struct KeyCase {
  std::string Name;
  std::string Key;
  std::string LastKey;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.Name;
}

struct WaitPrintedTest : PrintRecordTest, testing::WithParamInterface<KeyCase> {};

TEST_P(WaitPrintedTest, TakesAnyKeyUpperCased) {
  // Two snaps stand before the key and two waits are counted below, so the wait goes on until a
  // key really comes.
  Queue(Device, KeyScript().Snap().Snap().Key(GetParam().Key));
  EXPECT_EQ(WaitPrinted(Con, Kit), GetParam().LastKey);
  // It sleeps until a key may be there, and never wakes for a clock.
  EXPECT_EQ(Device.KeyWaits, 2);
  EXPECT_EQ(Device.TickWaits, 0);
  EXPECT_EQ(TextAt(Con.Model, 15, 20, 74),
            "Depress any key to continue after printing is completed");
  // The place of the clock in the frame's second row stays blank.
  EXPECT_EQ(TextAt(Con.Model, 2, 8, 17), std::string(10, ' '));
  EXPECT_FALSE(Con.Model.CursorVisible);
}

// A letter comes back as its capital, Esc and PgDn as their own constants.
INSTANTIATE_TEST_SUITE_P(Keys, WaitPrintedTest,
                         testing::Values(KeyCase{"Letter", "x", "X"},
                                         KeyCase{"Esc", keys::Esc, EscKey},
                                         KeyCase{"PgDn", keys::PgDn, PgDnKey}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
