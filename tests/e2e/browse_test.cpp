// Browsing, marking and printing through a real terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/golf_run.h"

namespace {

const std::string BrowseHeading = "   B R O W S E    R E C O R D S   ";

// Club golfers 3, 2 and 1 in key order.
const std::string Keys123[] = {"GOLFER 03743", "GOLFER 05831", "GOLFER 07919"};

// The closing blank is part of the match, so "1 of 3" is not found in "1 of 30".
std::string PositionLine(int position, int count) {
  return "   Record Number: " + std::to_string(position) + " of " + std::to_string(count) + " ";
}

// From the menu into the browse, at position 1.
void OpenBrowse(Terminal& term, int count) {
  ASSERT_TRUE(WaitForMenuCount(term, count)) << term.Screen();
  term.Send("b");
  ASSERT_TRUE(term.WaitForText(2, 24, BrowseHeading)) << term.Screen();
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(4, 7, PositionLine(1, count))) << term.Screen();
}

// Works only for a club of three: with one-digit numbers the position line is 25 characters long.
// Position, key and the prompt on row 21 must all be there at the same moment, so a half-drawn
// page does not pass.
bool WaitForPosition(Terminal& term, int position, const std::string& key) {
  return term.WaitFor([&] {
    return term.TextAt(4, 7, 25) == PositionLine(position, 3) && term.TextAt(5, 25, 12) == key &&
           term.TextAt(21, 15, 12) == "Press <PgUp>";
  });
}

TEST(Browse, PgDnAndPgUpPageThroughTheClubInKeyOrder) {
  // Key order is the reverse of file order here, so paging by record number would fail the first
  // check.
  Terminal term(WithGolfDat(ClubFile(3)));
  ASSERT_NO_FATAL_FAILURE(OpenBrowse(term, 3));
  ASSERT_TRUE(WaitForPosition(term, 1, Keys123[0])) << term.Screen();
  term.Send(KeyScript{keys::PgDn});
  ASSERT_TRUE(WaitForPosition(term, 2, Keys123[1])) << term.Screen();
  term.Send(KeyScript{keys::PgDn});
  ASSERT_TRUE(WaitForPosition(term, 3, Keys123[2])) << term.Screen();
  // Past the last golfer the browse goes round to the first, and PgUp from there goes back to the
  // last.
  term.Send(KeyScript{keys::PgDn});
  ASSERT_TRUE(WaitForPosition(term, 1, Keys123[0])) << term.Screen();
  term.Send(KeyScript{keys::PgUp});
  ASSERT_TRUE(WaitForPosition(term, 3, Keys123[2])) << term.Screen();

  term.Send(KeyScript{keys::Esc});
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  EXPECT_EQ(term.WaitForExit().Code, 0);
  // Paging alone must not change a byte of the file.
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), ClubFile(3));
}

TEST(Browse, AMarkIsInTheDataFileWhileTheMessageShows) {
  Terminal term(WithGolfDat(ClubFile(3)));
  ASSERT_NO_FATAL_FAILURE(OpenBrowse(term, 3));
  term.Send("m");
  // The message is left standing while the file is read, which shows that the mark does not wait
  // for a key.
  ASSERT_TRUE(term.WaitForText(22, 24, "Record is now marked for deletion ")) << term.Screen();

  std::string expected = ClubFile(3);
  // The third record starts at byte 2 x 212 = 424, and its mark is 63 bytes in, at byte 487.
  expected[2 * 212 + 63] = '*';  // golfer 3 is first in key order
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), expected);
  term.Send(KeyScript{keys::Esc});  // dismisses the message only
  ASSERT_TRUE(WaitForPosition(term, 1, Keys123[0])) << term.Screen();
}

// A backup of the same size copied over GOLF.DAT while golf shows a golfer (cp keeps the
// inode): the record on the disk now has the same key and other rounds, and golf's copy of it
// must not be written back over it.
TEST(Browse, AMarkAfterASameSizeBackupWasCopiedOverWritesNothing) {
  Terminal term(WithGolfDat(ClubFile(3)));
  ASSERT_NO_FATAL_FAILURE(OpenBrowse(term, 3));
  std::string backup = ClubFile(3);
  // Flipping one bit, at byte 524, is certain to make a difference while the size stays the same.
  backup[2 * 212 + 100] ^= 1;  // golfer 3's rounds, first in key order
  {
    // Opening with in as well as the stream's own out keeps the file from being truncated, so it
    // is written over in place. The block closes the stream, and so flushes it, before the next
    // key is sent.
    std::ofstream out(term.FilePath("GOLF.DAT"), std::ios::binary | std::ios::in);
    out << backup;
  }
  term.Send("m");
  ASSERT_TRUE(term.WaitForTextAnywhere("GOLF.DAT was changed by another program")) << term.Screen();
  // Equal to the backup also means that no "*" was written into it.
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), backup);
  term.Send("x");
  EXPECT_EQ(term.WaitForExit().Code, 1);
}

// Prints the first golfer in full from the browse and leaves the program.
void PrintFirstGolfer(Terminal& term) {
  ASSERT_NO_FATAL_FAILURE(OpenBrowse(term, 3));
  term.Send("p");
  ASSERT_TRUE(term.WaitForText(4, 1, "Enter choice? ")) << term.Screen();
  term.Send(KeyScript().Line("A"));
  ASSERT_TRUE(term.WaitForText(15, 20, "Depress any key to continue after printing is completed"))
      << term.Screen();
  term.Send("x");
  ASSERT_TRUE(WaitForPosition(term, 1, Keys123[0])) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  // Waiting for the exit lets callers read the printed output once the program is done with it.
  EXPECT_EQ(term.WaitForExit().Code, 0);
}

TEST(Browse, APrintCommandGetsTheBytesOfTheSpoolFile) {
  // Kept outside the block, because it is compared with the second run after the first terminal is
  // gone.
  std::string spooled;
  {
    Terminal term(WithGolfDat(ClubFile(3)));
    ASSERT_NO_FATAL_FAILURE(PrintFirstGolfer(term));
    spooled = ReadFileBytes(term.FilePath("PRINTER.TXT"));
  }
  ASSERT_TRUE(spooled.starts_with("\r\n\r\n      ------")) << spooled;
  EXPECT_NE(spooled.find("(1)    Key Name: GOLFER 03743 "), std::string::npos) << spooled;
  EXPECT_TRUE(spooled.ends_with("=\r\n\r\n\r\n")) << spooled;

  TerminalOptions piped = WithGolfDat(ClubFile(3));
  // env sets GOLF_PRINTER for this run only. The leading bar makes the rest a command, and its
  // relative file name ends up in the folder golf works in.
  piped.Command = {"/usr/bin/env", "GOLF_PRINTER=|cat > piped.prn", GolfBinary()};
  Terminal term(piped);
  ASSERT_NO_FATAL_FAILURE(PrintFirstGolfer(term));
  EXPECT_EQ(ReadFileBytes(term.FilePath("piped.prn")), spooled);
  // With a command to print to, no spool file may be left as well.
  EXPECT_FALSE(std::filesystem::exists(term.FilePath("PRINTER.TXT")));
}

TEST(Browse, AFailingPrintCommandEndsThroughTheFailureReport) {
  TerminalOptions failing = WithGolfDat(ClubFile(3));
  // cat reads all the output before the shell ends with 3, so the failure comes from the command's
  // status and not from a broken pipe.
  failing.Command = {"/usr/bin/env", "GOLF_PRINTER=|cat > /dev/null; exit 3", GolfBinary()};
  Terminal term(failing);
  ASSERT_NO_FATAL_FAILURE(OpenBrowse(term, 3));
  term.Send("p");
  ASSERT_TRUE(term.WaitForText(4, 1, "Enter choice? ")) << term.Screen();
  term.Send(KeyScript().Line("p"));
  ASSERT_TRUE(term.WaitForTextAnywhere("Device fault")) << term.Screen();
  ASSERT_TRUE(term.WaitForTextAnywhere("Hit any key to return to system")) << term.Screen();
  term.Send("x");
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 1);
  // The terminal must be handed back even after a failure: normal screen, cursor showing.
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), ClubFile(3));
}

}  // namespace
