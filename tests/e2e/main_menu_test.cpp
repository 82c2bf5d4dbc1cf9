// The main menu through a real terminal: wrong keys, the letters, and every way of leaving.

#include <gtest/gtest.h>
#include <signal.h>

#include "harness/golf_run.h"
#include "harness/terminal_screen.h"

namespace {

// Runs golf in a terminal of its own and checks what a user would see or be left with: the screen,
// the bell count, the exit status and GOLF.DAT. Each test first waits for the menu, so that its
// keys or signals meet a program ready for them. The tests that end the program wait for its exit
// before they read the terminal's state and the data file.
const std::string MenuTitle = "     G O L F   H A N D I C A P     ";

TEST(MainMenu, WrongKeysBeepAndShowTheMessageWhichEscOnlyDismisses) {
  Terminal term;
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  const std::pair<const char*, KeyScript> wrongKeys[] = {
      {"x", {"x"}},       {"8", {"8"}},           {"Enter", {keys::Enter}}, {"blank", {" "}},
      {"F1", {keys::F1}}, {"PgDn", {keys::PgDn}}, {"Up", {keys::Up}}};
  for (const auto& [name, key] : wrongKeys) {
    SCOPED_TRACE(name);
    // The bell count runs on through the whole session, so each key is judged by the difference:
    // exactly one more.
    int bells = term.Bells();
    term.Send(key);
    ASSERT_TRUE(WaitForScreen(term, 22, R"(
                    Wrong Number ! Press any key to continue                    |
)"));
    EXPECT_TRUE(term.WaitFor([&] { return term.Bells() == bells + 1; })) << term.Bells();
    term.Send(KeyScript{keys::Esc});
    ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
    // Esc at the bare menu ends the program, so still running shows that the message used up the
    // key.
    EXPECT_TRUE(term.Running());
  }
}

TEST(MainMenu, SmallLettersChooseLikeCapitals) {
  Terminal term;
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  for (const char* letter : {"b", "r", "c", "p", "v", "d", "a"}) {
    SCOPED_TRACE(letter);
    int bells = term.Bells();
    term.Send(letter);
    // A function shows its own heading over the title; one not there yet comes straight back.
    bool left = term.WaitFor(
        [&] {
          // Any of three changes ends the wait: the title covered, a bell, or text on row 22,
          // where the wrong-key message stands. The last two are failures, which the checks below
          // then report without waiting out the second.
          return term.TextAt(2, 23, 35) != MenuTitle || term.Bells() != bells ||
                 term.TextAt(22, 20, 42) != std::string(42, ' ');
        },
        1s);
    EXPECT_EQ(term.TextAt(22, 20, 42), std::string(42, ' ')) << term.Screen();
    EXPECT_EQ(term.Bells(), bells);
    // Sent only when something changed: on the bare menu Esc would end the program and leave the
    // next letters unread.
    if (left) term.Send(KeyScript{keys::Esc});
    ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  }
}

TEST(MainMenu, EscEndsTheProgramAndLeavesTheTerminalAsItWas) {
  Terminal term(WithGolfDat(ClubFile(2)));
  ASSERT_TRUE(WaitForMenuCount(term, 2)) << term.Screen();
  EXPECT_TRUE(term.AltScreen());
  term.Send(KeyScript{keys::Esc});
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 0);
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.PenFg(), DefaultColor);
  EXPECT_EQ(term.PenBg(), DefaultColor);
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), ClubFile(2));
}

class MainMenuSignal : public testing::TestWithParam<int> {};

TEST_P(MainMenuSignal, RestoresTheTerminalAndLeavesTheDataFileAlone) {
  // Four stray bytes are less than a record, so the menu still counts 5.
  std::string bytes = ClubFile(5) + "tail";
  Terminal term(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(term, 5)) << term.Screen();
  term.Signal(GetParam());
  ExitStatus status = term.WaitForExit();
  // The shell's convention: 128 + the signal (143, 129, 130), from a program that ended itself.
  ASSERT_TRUE(status.Exited) << "signal " << status.Signal << "\n" << term.Screen();
  EXPECT_EQ(status.Code, 128 + GetParam());
  EXPECT_FALSE(term.Running());
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.PenBg(), DefaultColor);
  // Start-up cut the unfinished append off; the signal changed nothing.
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), ClubFile(5));
}

INSTANTIATE_TEST_SUITE_P(Signals, MainMenuSignal, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) {
                           // GoogleTest needs a different name for each value; a fourth signal
                           // would also become "Interrupt" and clash with SIGINT.
                           return std::string(info.param == SIGTERM  ? "Term"
                                              : info.param == SIGHUP ? "Hangup"
                                                                     : "Interrupt");
                         });

TEST(MainMenu, ClosingTheTerminalEndsTheProgramAndLeavesTheDataFileAlone) {
  std::string bytes = ClubFile(4);
  Terminal term(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(term, 4)) << term.Screen();
  term.ClosePty();
  // The status goes unchecked: how the program ends is left open, only that it does.
  term.WaitForExit();
  EXPECT_FALSE(term.Running()) << "still running without its terminal";
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), bytes);
}

}  // namespace
