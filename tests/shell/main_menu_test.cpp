#include "shell/main_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "records/golfer_record.h"
#include "screens/shared_state.h"
#include "support/file_faults.h"
#include "support/literal_screen.h"
#include "support/record_builders.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct MainMenuTest : ::testing::Test {
  TempFolder folder;
  ScriptedDevice device;
  Console con{device};
  std::optional<SharedState> state;
  int failedWriteError = 0;  // not 0: the first write fails with it
  // A fault that a test did not use up must not reach the next one. This body runs before the
  // members are destroyed, so the hooks are already reset when state goes.
  ~MainMenuTest() override { ResetFileHooks(); }

  // Shows the menu once (an empty poll makes the program wait), then the given keys.
  int Run(const KeyScript& keys) {
    Queue(device, KeyScript().Snap() + keys);
    return RunFresh();
  }
  // The program on fresh shared state, as main starts it.
  int RunFresh() {
    // This first destroys the state of an earlier run. The fault is armed only afterwards, so
    // nothing done while building the state can use it up.
    state.emplace(con);
    ResetFileHooks();
    if (failedWriteError != 0) FailNextCall(FileCallKind::Write, failedWriteError);
    return RunProgram(*state);
  }
};

const std::string BlankScreen = Repeat(std::string(80, ' ') + "|\n", 25);

}  // namespace

TEST_F(MainMenuTest, StartsOnAnEmptyFolderWithTheMenu) {
  EXPECT_EQ(Run({keys::Esc}), 0);
  EXPECT_TRUE(fs::exists("GOLF.DAT"));
  EXPECT_EQ(fs::file_size("GOLF.DAT"), 0u);

  EXPECT_TRUE(ScreenMatches(device.Shown.at(0), R"(
                   ╔════════════════════════════════════════╗                   |
    ┌── 12-23-26 ──╢       G O L F   H A N D I C A P        ╟── 14:05:09 ──┐    |
    │              ╚════════════════════════════════════════╝              │    |
    │              There are currently 0 records in the file               │    |
    │         Enter a Selection (1 - 7)  or <Letter> of selection          │    |
    │                        Or press <Esc> to quit                        │    |
    │                                                                      │    |
    │                                                                      │    |
    │              1 - <A>dd new Golfers to the data files                 │    |
    │              2 - <B>rowse, print/mark/unmark a golfer's records      │    |
    │              3 - <R>evise a golfer's records or add scores           │    |
    │              4 - <C>orrect scores or course ratings                  │    |
    │              5 - <P>rint All Records                                 │    |
    │              6 - <V>iew, print/mark/unmark a golfer's record         │    |
    │              7 - <D>elete a marked golf record                       │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    └──────────────────────────────────────────────────────────────────────┘    |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)"));
  EXPECT_FALSE(device.Shown[0].CursorVisible);

  // Esc closes the data file and leaves a cleared screen.
  EXPECT_TRUE(state->Files.Open.empty());
  // Shown holds the screens taken at the script's waits, and none follows the last clearing, so
  // the console's own model is read here.
  EXPECT_TRUE(ScreenMatches(con.Model, BlankScreen));
}

TEST_F(MainMenuTest, CountsTheWholeRecordsOfTheFile) {
  struct Case {
    int Records;
    int Stray;
    const char* Row4;
  } cases[] = {
      {12, 0, "    │              There are currently 12 records in the file              │    |"},
      {3, 100,
       "    │              There are currently 3 records in the file               │    |"}};
  for (const Case& c : cases) {
    WriteGolfers("GOLF.DAT", NumberedGolfers(c.Records), std::string(c.Stray, 'x'));
    device.Shown.clear();
    EXPECT_EQ(Run({keys::Esc}), 0);
    EXPECT_TRUE(ScreenMatches(device.Shown.at(0), 4, c.Row4)) << c.Records;
    // A stray tail is an append never finished: start-up cuts it off.
    EXPECT_EQ(fs::file_size("GOLF.DAT"), static_cast<uintmax_t>(c.Records * 212));
  }
}

TEST_F(MainMenuTest, AWrongKeyBeepsAndShowsTheMessageAndEscThereDoesNotQuit) {
  // The literals are wrapped because a braced list in a range-for needs one type throughout, and
  // the keys constants are std::string. "8" is the first digit past the menu's 1 to 7.
  for (const std::string& wrong :
       {std::string("x"), std::string("8"), keys::Enter, keys::F1, keys::PgDn, std::string(" ")}) {
    device.Shown.clear();
    device.Beeps = 0;
    // The wrong key, a wait at the message, Esc there, a wait at the redrawn menu, Esc.
    EXPECT_EQ(Run({wrong, "", keys::Esc, "", keys::Esc}), 0);
    // The three are the menu from Run, the message and the menu again; had Esc at the message
    // quit, the third would be missing.
    ASSERT_EQ(device.Shown.size(), 3u);
    EXPECT_TRUE(ScreenMatches(device.Shown[1], 22, R"(
                    Wrong Number ! Press any key to continue                    |
)"));
    EXPECT_EQ(device.Beeps, 1);
    EXPECT_TRUE(ScreenMatches(device.Shown[2], 22, R"(
                                                                                |
)"));  // the menu drawn afresh
  }
}

TEST_F(MainMenuTest, SmallLettersChooseLikeCapitals) {
  for (const char* key : {"a", "A", "1"}) {
    device.Shown.clear();
    // The add screen waits at its entry screen; Esc there returns to the menu.
    EXPECT_EQ(Run({key, "", keys::Esc, "", keys::Esc}), 0);
    ASSERT_EQ(device.Shown.size(), 3u) << key;
    EXPECT_TRUE(ScreenMatches(device.Shown[1], 2, R"(
    ┌── 12-23-26 ──╢         A D D    R E C O R D S         ╟── 14:05:09 ──┐    |
)")) << key;
    EXPECT_TRUE(ScreenMatches(device.Shown[2], 2, R"(
    ┌── 12-23-26 ──╢       G O L F   H A N D I C A P        ╟── 14:05:09 ──┐    |
)")) << key;
  }
  // The count is not reset in the loop, so it covers all three runs: a refused key would have
  // beeped.
  EXPECT_EQ(device.Beeps, 0);
}

TEST_F(MainMenuTest, AFailureAtStartUpEndsWithTheReport) {
  // A folder of this name cannot be opened as the data file, which makes the start-up fail.
  fs::create_directory("GOLF.DAT");
  // RunFresh is used below because no menu comes up to be snapped. The first empty entry ends the
  // discarding of early keys, the second is the wait at the report, and q answers it.
  Queue(device, {"k", "", "", "q"});  // k was typed before the report: discarded
  EXPECT_EQ(RunFresh(), 1);
  ASSERT_FALSE(device.Shown.empty());
  const ScreenModel& report = device.Shown.back();
  std::string all;
  for (int r = 1; r <= 25; ++r) all += RowText(report, r) + "\n";
  EXPECT_NE(all.find("Path/File access error"), std::string::npos) << all;
  EXPECT_NE(all.find("Hit any key to return to system"), std::string::npos) << all;
  // Had k answered the report, the entries after it would still be queued.
  EXPECT_TRUE(device.Keys.empty());
}

TEST_F(MainMenuTest, AWriteThatFailsEndsWithTheReportAndItsMessage) {
  // A full disk: the first record written fails.
  failedWriteError = ENOSPC;
  KeyScript script{"1", " "};
  for (const char* entry : {"PALMER A", "04-12-26", "Palmer", "Arnold", "1", "80", "72"}) {
    script.Line(entry);
  }
  script
      .Key("y")  // store it
      .Snap()    // nothing typed ahead
      .Snap()    // the report waits for its key
      .Key("q");
  auto screenText = [](const ScreenModel& screen) {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += RowText(screen, r) + "\n";
    return all;
  };
  // The files are closed while the report waits, not after its key: a terminal that goes away
  // meanwhile must find nothing left open.
  std::vector<bool> closedAtReportWait;
  device.AtKeyWait = [&] {
    if (screenText(con.Model).find("Hit any key to return to system") != std::string::npos) {
      closedAtReportWait.push_back(state->Files.Open.empty());
    }
  };
  EXPECT_EQ(Run(script), 1);
  const std::string all = screenText(device.Shown.back());
  EXPECT_NE(all.find("Disk full while writing GOLF.DAT"), std::string::npos) << all;
  EXPECT_NE(all.find("Hit any key to return to system"), std::string::npos) << all;
  EXPECT_EQ(closedAtReportWait, std::vector<bool>{true});
  EXPECT_TRUE(state->Files.Open.empty());
}
