// The harness read through small shell commands, so that a failing golf test points at golf.

#include "harness/vterm_harness.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <stdexcept>

#include "harness/terminal_screen.h"

namespace {

// Runs short shell scripts in a harness terminal, or over plain pipes in the last test, and checks
// what the harness reports of them. Shell overwrites whatever Command the options held and leaves
// their other fields as the test set them. Output arrives while the test runs, so tests wait for a
// text or state before they read cells, send keys or resize. Scripts that only paint end in a
// sleep, which keeps the program alive while its screen is read.
Terminal Shell(const std::string& script, TerminalOptions options = {}) {
  options.Command = {"/bin/sh", "-c", script};
  return Terminal(options);
}

TEST(Harness, ReadsTextCursorAndColoursAsPcNumbers) {
  // Blue on the ANSI palette is 4, on the PC 1; light grey is 7 on both.
  Terminal term = Shell(
      R"(printf '\033[2J\033[5;10Hhello\033[30;47mgrey\033[44mblue\033[0m\033[7;3H'; sleep 5)");
  ASSERT_TRUE(term.WaitForText(5, 10, "hellogreyblue")) << term.Screen();
  // The cursor moves after the text is printed, so seeing the text does not mean the move has been
  // read yet; it needs its own wait.
  EXPECT_TRUE(term.WaitFor([&] { return term.CursorRow() == 7 && term.CursorCol() == 3; }))
      << term.Screen();
  EXPECT_EQ(term.Row(5), std::string(9, ' ') + "hellogreyblue" + std::string(58, ' '));

  TerminalCell plain = term.CellAt(5, 10);
  EXPECT_EQ(plain.Fg, DefaultColor);
  EXPECT_EQ(plain.Bg, DefaultColor);
  TerminalCell grey = term.CellAt(5, 15);
  EXPECT_EQ(grey.Fg, 0);
  EXPECT_EQ(grey.Bg, 7);
  EXPECT_EQ(term.CellAt(5, 19).Bg, 1);
  EXPECT_EQ(term.PenBg(), DefaultColor);
}

TEST(Harness, ReadsLineDrawingAsUtf8) {
  Terminal term = Shell(R"(printf '\033[1;1H╔═╗'; sleep 5)");
  ASSERT_TRUE(term.WaitForText(1, 1, "╔═╗")) << term.Screen();
  EXPECT_EQ(term.CellAt(1, 2).Text, "═");
}

TEST(Harness, CountsBellsBytesAndFollowsCursorAndAlternateScreen) {
  // The bells come last, so once both are counted the two mode switches before them have been
  // handled. The bytes are 8 + 6 + 2 = 16.
  Terminal term = Shell(R"(printf '\033[?1049h\033[?25l\a\a'; sleep 5)");
  ASSERT_TRUE(term.WaitFor([&] { return term.Bells() == 2; })) << term.Bells();
  EXPECT_TRUE(term.AltScreen());
  EXPECT_FALSE(term.CursorVisible());
  EXPECT_EQ(term.BytesWritten(), 16u);
}

TEST(Harness, SendsKeysAndReportsExitStatus) {
  // "ready" is printed after raw mode and keypad mode are set, so keys sent once it shows are
  // neither echoed nor held back for a newline. dd stops after exactly 7 bytes: 4 for PgDn and 3
  // for Up.
  Terminal term = Shell(
      R"sh(stty raw -echo; printf '\033[?1hready'; dd bs=1 count=7 2>/dev/null | od -An -tx1
           exit 3)sh");
  ASSERT_TRUE(term.WaitForText(1, 1, "ready"));
  term.Send(KeyScript{keys::PgDn});
  term.Send(KeyScript{keys::Up});  // in keypad mode, as the program asked: ESC O A
  EXPECT_TRUE(term.WaitForTextAnywhere(" 1b 5b 36 7e 1b 4f 41")) << term.Screen();
  ExitStatus status = term.WaitForExit();
  EXPECT_TRUE(status.Exited);
  EXPECT_EQ(status.Code, 3);
  EXPECT_FALSE(term.Running());
}

TEST(Harness, SendsAKeyScriptAsATerminalDoes) {
  Terminal term = Shell(
      R"sh(stty raw -echo; printf '\033[?1hready'; dd bs=1 count=14 2>/dev/null | od -An -tx1
           exit 0)sh");
  ASSERT_TRUE(term.WaitForText(1, 1, "ready"));
  // Characters as themselves; Backspace as DEL; the keys without a character in the mode
  // asked for (ESC O H for Home in keypad mode).
  term.Send(KeyScript()
                .Line("a")
                .Key(keys::Backspace)
                .Key(keys::Esc)
                .Key(keys::F1)
                .Key(keys::Home)
                .Key(keys::Del));
  EXPECT_TRUE(term.WaitForTextAnywhere(" 61 0d 7f 1b 1b 4f 50 1b 4f 48 1b 5b 33 7e"))
      << term.Screen();
  EXPECT_THROW(term.Send(KeyScript().Snap()), std::invalid_argument);
  EXPECT_THROW(term.Send(KeyScript{keys::Extended(scan::Center)}), std::invalid_argument);
}

TEST(Harness, ChecksTheScreenAsALiteralScreen) {
  Terminal term =
      Shell(R"(printf '\033[2J\033[2;5H│ hello\033[30;47mgrey\033[0m\033[3;1H'; sleep 5)");
  // Four blanks, the bar, a blank and nine letters fill 15 columns; 65 blanks make 80. The closing
  // | marks the row's end. Under it, r stands below columns 12 to 15, the black on grey cells, and
  // ^ below the cursor's column in row 3.
  const std::string row2 = "    │ hellogrey" + std::string(65, ' ') + "|";
  EXPECT_TRUE(WaitForScreen(term, 2,
                            "\n" + row2 + "\n           rrrr\n" + std::string(80, ' ') + "|\n^\n"));
  // A difference names the row and the column where it starts.
  const testing::AssertionResult differs =
      ScreenMatches(term, 2, "    │ help" + std::string(70, ' ') + "|");
  ASSERT_FALSE(differs);
  // "hello" starts in column 7, so "help" first differs in column 10. Columns are cells, not
  // bytes: the bar takes three bytes in UTF-8.
  EXPECT_NE(std::string(differs.message()).find("row 2 differs from column 10"), std::string::npos)
      << differs.message();
}

TEST(Harness, ReportsTheSignalThatEndedTheProgram) {
  // exec turns the shell itself into sleep, so the signal reaches the process being waited for and
  // leaves no child behind.
  Terminal term = Shell("printf ready; exec sleep 5");
  ASSERT_TRUE(term.WaitForText(1, 1, "ready"));
  term.Signal(SIGTERM);
  ExitStatus status = term.WaitForExit();
  EXPECT_FALSE(status.Exited);
  EXPECT_EQ(status.Signal, SIGTERM);
}

TEST(Harness, ResizeReachesTheProgram) {
  TerminalOptions small;
  small.Rows = 24;
  small.Cols = 79;
  // A shell runs a trap only after its foreground command ends, hence the short sleeps. Each print
  // starts from the home position, so the new size overwrites the old.
  Terminal term =
      Shell(R"sh(trap 'printf "\033[H%s" "$(stty size)"' WINCH; printf "\033[H%s" "$(stty size)";
               while :; do sleep 0.05; done)sh",
            small);
  ASSERT_TRUE(term.WaitForText(1, 1, "24 79")) << term.Screen();
  term.Resize(25, 80);
  EXPECT_TRUE(term.WaitForText(1, 1, "25 80")) << term.Screen();
  EXPECT_EQ(term.Row(1).size(), 80u);
}

TEST(Harness, SeedsTheFolderPinsTheEnvironmentAndRemovesTheFolder) {
  std::string folder;
  TerminalOptions seeded;
  seeded.GolfDat = std::string(424, 'x');
  {
    // The fallback "unset" appears only if GOLF_PRINTER is absent, not if it is empty. The first
    // printf ends without a newline, so the file's byte count, 424, follows directly.
    Terminal term = Shell(R"sh(printf '%s %s %s %s|%s' "$TERM" "$LC_ALL" "$TZ" "$ESCDELAY" \
                             "${GOLF_PRINTER-unset}"; wc -c < GOLF.DAT; sleep 5)sh",
                          seeded);
    folder = term.Folder();
    EXPECT_TRUE(term.WaitForTextAnywhere("xterm-256color C.UTF-8 UTC 25|unset424"))
        << term.Screen();
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(Harness, RunsWithPlainPipes) {
  std::string folder = MakeTempFolder();
  // test -t 0 fails when standard input is no terminal, so exit code 4 proves that the program got
  // none.
  PipeRun run =
      RunWithPipes({"/bin/sh", "-c", "echo out; echo err >&2; test -t 0 || exit 4"}, folder);
  RemoveFolder(folder);
  EXPECT_EQ(run.Out, "out\n");
  EXPECT_EQ(run.Err, "err\n");
  EXPECT_TRUE(run.Status.Exited);
  EXPECT_EQ(run.Status.Code, 4);
}

}  // namespace
