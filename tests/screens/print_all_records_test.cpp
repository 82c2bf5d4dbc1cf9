/*
 * Runs the list print of all golfer records against a scripted device and compares the bytes sent
 * to the printer with the exact lines expected. Each case seeds the record file or leaves it
 * empty, queues the keys, runs the screen until it returns and then reads what the device
 * collected: printed text, print jobs and kept screens. The keys must be queued before the run,
 * since the screen takes them from the device as it goes.
 */
#include "screens/print_all_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Lines = std::vector<std::string>;

// The last line ends in CR LF too, so two printouts can be joined by plain concatenation.
std::string Paper(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Parentheses matter: with braces the string would hold the two characters F and =, as 70 is the
// code of F.
const std::string Equals(70, '=');
const std::string Header = " LAST NAME    FIRST NAME    DATE          HANDICAP      TOTAL SCORES";

// Keys in another order than the last names, and stored in neither.
const std::vector<GolferRecord> Club = {
    MakeGolfer("BRAVO", "02-02-26", "Adams", "Bo", {{90, 72}, {88, 72}}, 5),
    MakeGolfer("CHARLIE", "03-03-26", "Brown", "Cy", {{70, 72}, {71, 72}, {69, 72}}, -3),
    MakeGolfer("ALPHA", "01-01-26", "Young", "Al", {{99, 72}}, 17),
};

// Columns start every 14 characters: Young takes 5 and is padded with 9 blanks. A number has a
// place for its sign in front and a blank behind, so 17 starts one column after -3 does. Built
// from Header and Equals, so it must stay below them.
const std::string ClubList = Paper({
    Header,
    Equals,
    "Young         Al            01-01-26       17            1 ",
    "Adams         Bo            02-02-26       5             2 ",
    "Brown         Cy            03-03-26      -3             3 ",
    Equals,
});

struct PrintAllRecordsTest : testing::Test {
  // True when the screen returned by itself, false when it was left waiting for a key with the
  // script used up.
  bool Run() { return S.Run(PrintAllRecords); }
  Scenario S;
};

TEST_F(PrintAllRecordsTest, PrintsOneLinePerGolferInKeyOrder) {
  S.Seed(Club);
  Queue(S.Device, KeyScript()
                      .Snap()  // the entry screen
                      .Key(keys::Enter));
  ASSERT_TRUE(Run());

  EXPECT_EQ(S.Device.Printed, ClubList);
  EXPECT_EQ(S.Device.PrintJobs, 1);
  const ScreenModel& entry = S.Device.Shown.at(0);
  EXPECT_EQ(TextAt(entry, 2, 25, 55), "P R I N T  E N T I R E  L I S T");
  EXPECT_EQ(TextAt(entry, 4, 19, 62), "Press <Enter> to print a list of all records");
  EXPECT_EQ(TextAt(entry, 5, 24, 57), "Press <Esc> to return to Main Menu");
  EXPECT_EQ(TextAt(S.Con.Model, 14, 6, 75),
            "                     Press <Esc> to quit printing                     ");
  EXPECT_EQ(TextAt(S.Con.Model, 4, 6, 75), std::string(70, ' '));
}

// A name of 13 letters leaves one blank in its zone of 14. One of 14 letters fills it, so the
// first name moves on to the zone at offset 28, the rest follows, and the total goes to a line of
// its own. An empty name still uses up its zone.
TEST_F(PrintAllRecordsTest, LongLastNamesShiftTheLaterZones) {
  S.Seed({
      MakeGolfer("A", "01-01-26", "Abcdefghijklm", "Thirteen", {{90, 72}}, 17),
      MakeGolfer("B", "01-01-26", "Abcdefghijklmn", "Fourteen", {{90, 72}}, 17),
      MakeGolfer("C", "01-01-26", "Abcdefghijklmno", "Fifteen", {{90, 72}}, 17),
      MakeGolfer("D", "01-01-26", "", "Nameless", {{90, 72}}, 17),
  });
  Queue(S.Device, {keys::Enter});
  ASSERT_TRUE(Run());

  EXPECT_EQ(S.Device.Printed, Paper({
                                  Header,
                                  Equals,
                                  "Abcdefghijklm Thirteen      01-01-26       17            1 ",
                                  "Abcdefghijklmn              Fourteen      01-01-26       17 ",
                                  " 1 ",
                                  "Abcdefghijklmno             Fifteen       01-01-26       17 ",
                                  " 1 ",
                                  "              Nameless      01-01-26       17            1 ",
                                  Equals,
                              }));
}

TEST_F(PrintAllRecordsTest, AnEmptyFileGivesTheClosingLineAlone) {
  Queue(S.Device, {keys::Enter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.Device.Printed, Paper({Equals}));
  EXPECT_EQ(S.Device.PrintJobs, 1);
}

TEST_F(PrintAllRecordsTest, EscAtTheEntryScreenPrintsNothing) {
  S.Seed(Club);
  Queue(S.Device, {keys::Esc});
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.Device.Printed, "");
  EXPECT_EQ(S.Device.PrintJobs, 0);
}

// The keys are looked at before the header is printed, so the header and the rule under it come
// only with a first record.
TEST_F(PrintAllRecordsTest, EscBeforeTheFirstRecordGivesTheClosingLineAlone) {
  S.Seed(Club);
  Queue(S.Device, KeyScript().Key(keys::Enter).Key(keys::Esc));
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.Device.Printed, Paper({Equals}));
}

TEST_F(PrintAllRecordsTest, EscDuringTheListClosesItAtTheNextRecord) {
  S.Seed(Club);
  Queue(S.Device, KeyScript()
                      .Key(keys::Enter)
                      .Snap()    // no key at the first record
                      .Key("x")  // taken and dropped at the second
                      .Key(keys::Esc));
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.Device.Printed, Paper({
                                  Header,
                                  Equals,
                                  "Young         Al            01-01-26       17            1 ",
                                  "Adams         Bo            02-02-26       5             2 ",
                                  Equals,
                              }));
  EXPECT_TRUE(S.Device.Keys.empty());
}

// Whether the header was printed must not be remembered from one run to the next.
TEST_F(PrintAllRecordsTest, ASecondListPrintsTheHeaderAgain) {
  S.Seed(Club);
  Queue(S.Device, {keys::Enter});
  ASSERT_TRUE(Run());
  Queue(S.Device, {keys::Enter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.Device.Printed, ClubList + ClubList);
  EXPECT_EQ(S.Device.PrintJobs, 2);
}

}  // namespace
