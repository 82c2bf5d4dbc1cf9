/*
 * Drives the view-record screen with scripted keys over a file of two golfers and checks what it
 * shows, stores, prints and beeps. A test queues a KeyScript on the scenario's device, calls Run,
 * then reads the recorded screens in the order of the script's Snap steps, so a Snap added or
 * removed shifts the indexes into Shown. Run gives true where the last Esc leaves the view, and
 * false where the script runs out while the view still waits.
 */
#include "screens/view_record.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/key_script.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Rows = std::vector<std::string>;

const std::vector<GolferRecord> Club = {
    MakeGolfer("NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack", {{70, 72}, {68, 72}}, -3),
    MakeGolfer("PALMER ARNOLD", "05-09-86", "Palmer", "Arnold", {{72, 72}}, 0),
};

struct ViewRecordTest : testing::Test {
  // GoogleTest calls this before every test of the fixture, MissTest's included, so a mark set by
  // one test is not in the records the next one starts from.
  void SetUp() override { S.Seed(Club); }
  bool Run() { return S.Run(ViewRecord); }
  // Rows and columns count from 1 and both end columns are included: 26 to 55 are the 30
  // characters of the prompt.
  bool AtEntryScreen(const ScreenModel& screen) {
    return TextAt(screen, 4, 26, 55) == "Press <ENTER> to view a record";
  }

  Scenario S;
};

TEST_F(ViewRecordTest, FindsAKeyTypedInLowerCase) {
  Queue(S.Device,
        KeyScript().Snap().Key(keys::Enter).Text("palmer arnold").Snap().Key(keys::Enter).Snap());
  ASSERT_FALSE(Run());

  const ScreenModel& entry = S.Device.Shown.at(0);
  EXPECT_EQ(RowText(entry, 2),
            "    ┌── 12-23-26 ──╢  V I E W   A   G O L F   R E C O R D   ╟── 14:05:09 ──┐    ");
  EXPECT_EQ(RowText(entry, 4),
            "    │                    Press <ENTER> to view a record                    │    ");
  EXPECT_EQ(RowText(entry, 5),
            "    │                Press <ESCAPE> to return to main menu                 │    ");
  EXPECT_EQ(RowText(S.Device.Shown.at(1), 5),
            "    │ (1)  Key Name:  palmer arnold                                        │    ");

  // The vector counts from 0 and the end is left out, so begin() + 3 to begin() + 9 are rows 4 to
  // 9 of the screen.
  Rows screen = ScreenText(S.Device.Shown.at(2));
  EXPECT_EQ(Rows(screen.begin() + 3, screen.begin() + 9),
            (Rows{
                "    │                                                                      │    ",
                "    │  (1)    Key Name: PALMER ARNOLD                  (2) Date: 05-09-86  │    ",
                "    │  (3)   Last Name: Palmer          (4) First Name: Arnold             │    ",
                "    │  (5) Total Scores to date: 1      (6) Current Handicap is:  0        │    ",
                "    │ -------------------------------------------------------------------- │    ",
                "    │ Score  1: 72   Course Rating: 72    Score 11: 0    Course Rating: 0  │    ",
            }));
  EXPECT_EQ(Rows(screen.begin() + 20, screen.begin() + 23),
            (Rows{
                "                                                                                ",
                "                 Press <P> to print, <M> to Mark, <U> to unmark                 ",
                "                        Press any other key to exit View                        ",
            }));
}

TEST_F(ViewRecordTest, AnyOtherKeyGoesBackToTheViewsEntryScreen) {
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Line("NICKLAUS JACK")
                      .Key(keys::Esc)  // not the main menu: the entry screen again
                      .Snap()
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());
  ASSERT_EQ(S.Device.Shown.size(), 1u);
  EXPECT_TRUE(AtEntryScreen(S.Device.Shown[0]));
}

struct MissCase {
  std::string Name;
  std::string Typed;
  std::string Message;
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it; without it
// a failure would show the bytes of the struct.
void PrintTo(const MissCase& c, std::ostream* os) {
  *os << c.Name;
}

struct MissTest : ViewRecordTest, testing::WithParamInterface<MissCase> {};

TEST_P(MissTest, ShowsTheMessageThenTheEntryScreen) {
  Queue(S.Device, KeyScript().Key(keys::Enter).Line(GetParam().Typed).Snap().Key("x").Snap());
  ASSERT_FALSE(Run());

  const ScreenModel& message = S.Device.Shown.at(0);
  EXPECT_EQ(TextAt(message, 22, 27, 53), GetParam().Message);
  EXPECT_EQ(TextAt(message, 23, 27, 53), " Press any key to continue ");
  EXPECT_EQ(S.Device.Beeps, 1);
  EXPECT_TRUE(AtEntryScreen(S.Device.Shown.at(1)));
}

// Padded to 27 characters because the test compares the whole of columns 27 to 53, blanks
// included.
const std::string NotFound = "     Key Name not found    ";

// The last argument makes Name a part of the test's name, so a new case needs a Name that is
// unique here and holds only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, MissTest,
    testing::Values(MissCase{"Empty", "", " You MUST enter a Key Name "},
                    MissCase{"Unknown", "WATSON TOM", NotFound},
                    // Stored keys are compared without their blanks, the entry as typed.
                    MissCase{"TrailingBlank", "NICKLAUS JACK ", NotFound},
                    MissCase{"BlanksAlone", "   ", NotFound},
                    MissCase{"Longer", std::string(31, 'N'), NotFound}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ViewRecordTest, EscInTheEntryGoesBackToTheEntryScreenWithoutAMessage) {
  Queue(S.Device, KeyScript().Key(keys::Enter).Text("NICK").Key(keys::Esc).Snap());
  ASSERT_FALSE(Run());
  EXPECT_TRUE(AtEntryScreen(S.Device.Shown.at(0)));
  EXPECT_EQ(S.Device.Beeps, 0);
}

TEST_F(ViewRecordTest, MMarksTheRecordViewed) {
  const std::vector<uint8_t> before = S.DataBytes();
  Queue(S.Device,
        KeyScript().Key(keys::Enter).Line("PALMER ARNOLD").Key("m").Snap().Key("x").Snap());
  ASSERT_FALSE(Run());

  std::vector<uint8_t> expected = before;
  // Palmer is the second record: the first takes bytes 0 to 211, so 212 + 63 = 275 is byte 63 of
  // his, counted from 0. Comparing all the bytes also shows that nothing else in the data changed.
  expected[212 + 63] = '*';
  EXPECT_EQ(S.DataBytes(), expected);
  EXPECT_EQ(TextAt(S.Device.Shown.at(0), 22, 24, 57), "Record is now marked for deletion ");
  EXPECT_TRUE(AtEntryScreen(S.Device.Shown.at(1)));
}

TEST_F(ViewRecordTest, PPrintsTheRecordViewed) {
  Queue(S.Device,
        KeyScript().Key(keys::Enter).Line("nicklaus jack").Key("P").Line("").Key("x").Snap());
  ASSERT_FALSE(Run());

  const std::string& printed = S.Device.Printed;
  EXPECT_NE(printed.find("(1)    Key Name: NICKLAUS JACK "), std::string::npos) << printed;
  // Nicklaus has only two rounds, yet score 20 is expected with zeros: unused scores are printed,
  // not left out.
  EXPECT_NE(printed.find("Score 20: 0    Course Rating: 0 "), std::string::npos) << printed;
  EXPECT_EQ(S.Device.PrintJobs, 1);
  EXPECT_TRUE(AtEntryScreen(S.Device.Shown.at(0)));
}

}  // namespace
