// The terminal as golf works it: its size, keys that come as several bytes, the cursor, the
// terminals it refuses, and every way of ending that must give the terminal back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "harness/golf_run.h"

namespace {

// Runs golf in an emulated terminal whose size, environment and starting command vary from test to
// test, and checks what golf makes of them. Small helpers build the TerminalOptions and walk from
// the menu into the add form, whose first prompt serves as the place to try keys, resizes and the
// cursor. Tests wait for a text before they send the next key, because golf draws on its own time.
// Those that end golf wait for its exit first and then examine the terminal, the output and
// GOLF.DAT, when no more can change.
const std::string AddHeading = "       A D D    R E C O R D S       ";
const std::string KeyNamePrompt = " (1)    Key Name: ";
const std::string DatePrompt = " (2) Date: ";
const std::string WrongNumber = " Wrong Number ! Press any key to continue ";
// What an xterm sends for the Insert key.
constexpr std::string_view Ins = "\x1b[2~";

// Rows come first here, while golf's notice puts columns first: Sized(24, 79) is the terminal the
// notice calls 79 x 24.
TerminalOptions Sized(int rows, int cols) {
  TerminalOptions options;
  options.Rows = rows;
  options.Cols = cols;
  return options;
}

TerminalOptions WithEnvironment(std::vector<std::string> changes) {
  TerminalOptions options;
  options.Environment = std::move(changes);
  return options;
}

// From the menu to the add form's first prompt. Texts only, so that it works where the frame is
// drawn with stand-ins.
void OpenAddForm(Terminal& term) {
  // A failed ASSERT returns from this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
  // without that they would go on typing into whatever screen is up.
  ASSERT_TRUE(term.WaitForTextAnywhere("Or press <Esc> to quit")) << term.Screen();
  term.Send("1");
  ASSERT_TRUE(term.WaitForText(2, 23, AddHeading)) << term.Screen();
  // The heading comes up before the form and waits for a key; the blank is used up there and does
  // not land in the key name.
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(5, 7, KeyNamePrompt)) << term.Screen();
}

// Waits for the prompt at its own row and column before typing, so that an entry cannot run ahead
// into the field before it.
void Answer(Terminal& term, int row, int col, const std::string& prompt, const std::string& entry) {
  ASSERT_TRUE(term.WaitForText(row, col, prompt)) << term.Screen();
  term.Send(entry);
  term.Send(KeyScript{keys::Enter});
}

// Call it after the exit has been waited for: until then golf may still be sending the sequences
// that restore the terminal. The checks are EXPECTs, so one failure does not hide the others.
void ExpectRestored(const Terminal& term) {
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.PenFg(), DefaultColor);
  EXPECT_EQ(term.PenBg(), DefaultColor);
}

// Size

TEST(TerminalSize, EightyByTwentyFourShowsTheMenuAndAddsAGolfer) {
  Terminal term(Sized(24, 80));
  ASSERT_TRUE(WaitForMenuCount(term, 0)) << term.Screen();
  ASSERT_NO_FATAL_FAILURE(OpenAddForm(term));
  Answer(term, 5, 7, KeyNamePrompt, "smith");
  Answer(term, 5, 55, DatePrompt, "12-01-26");
  Answer(term, 6, 7, " (3)   Last Name: ", "Smith");
  Answer(term, 6, 40, " (4) First Name: ", "Ann");
  Answer(term, 8, 7, "How many scores to Enter?: ", "1");
  Answer(term, 9, 7, "Score 1 :", "88");
  Answer(term, 9, 22, "Course Rating:", "71");
  // The question stands on row 23, so it still fits a terminal of 24 rows.
  ASSERT_TRUE(term.WaitForText(23, 17, "Is this correct and ready to put in file?  (Y/N)"))
      << term.Screen();
  term.Send("y");
  ASSERT_TRUE(WaitForMenuCount(term, 1)) << term.Screen();
  // The file began empty, so its size is that of the one record just added, 212 bytes.
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")).size(), 212u);
}

struct SmallCase {
  const char* Name;
  int Rows;
  int Cols;
};

class TerminalTooSmall : public testing::TestWithParam<SmallCase> {};

TEST_P(TerminalTooSmall, TheNoticeNamesBothSizesDropsKeysAndEscLeaves) {
  const SmallCase& size = GetParam();
  Terminal term(Sized(size.Rows, size.Cols));
  // Built in the notice's order, columns before rows: the case OneColumnShort, 24 rows by 79
  // columns, looks for "79 x 24", and OneRowShort for "80 x 23".
  std::string there = std::to_string(size.Cols) + " x " + std::to_string(size.Rows);
  ASSERT_TRUE(term.WaitForTextAnywhere("80 x 24")) << term.Screen();
  EXPECT_TRUE(term.WaitForTextAnywhere(there)) << term.Screen();
  EXPECT_TRUE(term.WaitForTextAnywhere("Esc")) << term.Screen();
  term.Send("1");  // dropped: no add form behind the notice
  term.Send(KeyScript{keys::Esc});
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 0);
  ExpectRestored(term);
  // Had the key 1 been kept and acted on later, Esc would have closed a form instead of ending
  // golf; the empty file shows as well that no record was written.
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalTooSmall,
                         testing::Values(SmallCase{"OneColumnShort", 24, 79},
                                         SmallCase{"OneRowShort", 23, 80}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TerminalSize, AResizeMidEntryRedrawsWithWhatWasTyped) {
  Terminal term;
  ASSERT_NO_FATAL_FAILURE(OpenAddForm(term));
  term.Send("jon");
  ASSERT_TRUE(term.WaitForText(5, 25, "jon")) << term.Screen();
  // The prompt is 18 characters long and starts in column 7, so the entry starts in column 25. The
  // 21 columns compared are those 18 and the three letters typed so far.
  auto formShown = [&] {
    return term.TextAt(2, 23, static_cast<int>(AddHeading.size())) == AddHeading &&
           term.TextAt(5, 7, 21) == KeyNamePrompt + "jon";
  };
  term.Resize(24, 80);
  ASSERT_TRUE(term.WaitFor([&] { return formShown() && term.TextAt(1, 20, 1) == "╔"; }))
      << term.Screen();
  // One column too few puts the notice over the form. Going back to a sufficient size must bring
  // the form up again with the entry as it was, not restart it.
  term.Resize(24, 79);
  ASSERT_TRUE(term.WaitForTextAnywhere("80 x 24")) << term.Screen();
  term.Resize(30, 100);
  ASSERT_TRUE(term.WaitFor(formShown)) << term.Screen();
  term.Resize(25, 80);
  // The two halves must join: "jon" from before the resizes and "es" from after them make "jones".
  // Enter then turns the entry into capitals, which is why "jon" was looked for in small letters
  // earlier.
  term.Send("es");
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(5, 55, DatePrompt)) << term.Screen();
  EXPECT_EQ(term.TextAt(5, 7, 23), KeyNamePrompt + "JONES") << term.Screen();
}

TEST(TerminalSize, EscAtTheNoticeMidEntryEndsWithNothingWritten) {
  Terminal term;
  ASSERT_NO_FATAL_FAILURE(OpenAddForm(term));
  term.Send("half");
  ASSERT_TRUE(term.WaitForText(5, 25, "half")) << term.Screen();
  term.Resize(20, 80);
  ASSERT_TRUE(term.WaitForTextAnywhere("80 x 24")) << term.Screen();
  // Inside the form Esc steps back one level, but at the notice it ends golf outright, even with
  // an entry half typed.
  term.Send(KeyScript{keys::Esc});
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 0);
  ExpectRestored(term);
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), "");
}

// Keys

struct AltCase {
  const char* Name;
  // The raw bytes as the terminal would send them. A key held with Alt comes as an Esc byte
  // followed by the key's own bytes.
  std::string Keys;
};

class AltKeyAtTheMenu : public testing::TestWithParam<AltCase> {};

TEST_P(AltKeyAtTheMenu, IsAWrongChoiceNotEsc) {
  Terminal term;
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  int bells = term.Bells();
  // The bytes go out in one string, because what tells Alt with a key from a lone Esc is that more
  // follows at once. Taken as Esc, the first byte would end golf at this menu.
  term.Send(GetParam().Keys);
  ASSERT_TRUE(term.WaitForText(22, 20, WrongNumber)) << term.Screen();
  EXPECT_TRUE(term.WaitFor([&] { return term.Bells() == bells + 1; })) << term.Bells();
  EXPECT_TRUE(term.Running());
  // A lone Esc stays Esc: it dismisses the message, then ends golf.
  term.Send(KeyScript{keys::Esc});
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  EXPECT_EQ(term.WaitForExit().Code, 0);
}

// The literals are split after the Esc byte because a hex escape takes in as many hex digits as
// follow: "\x1ba" would be read as the single number 0x1ba. AltUp needs no split, as its next
// characters are an escape and a bracket.
INSTANTIATE_TEST_SUITE_P(Keys, AltKeyAtTheMenu,
                         testing::Values(AltCase{"AltA",
                                                 "\x1b"
                                                 "a"},
                                         AltCase{"AltShiftD",
                                                 "\x1b"
                                                 "D"},
                                         AltCase{"Alt1",
                                                 "\x1b"
                                                 "1"},
                                         AltCase{"AltUp", "\x1b\x1b[A"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TerminalKeys, AltWithAKeyInAnEntryRingsTheBellAndTheFormStays) {
  Terminal term;
  ASSERT_NO_FATAL_FAILURE(OpenAddForm(term));
  int bells = term.Bells();
  term.Send(
      "\x1b"
      "e");
  EXPECT_TRUE(term.WaitFor([&] { return term.Bells() == bells + 1; })) << term.Bells();
  term.Send("jones");
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(5, 55, DatePrompt)) << term.Screen();
  // The 24 columns are the prompt's 18, the five letters and one blank. The blank shows that the
  // "e" sent with Alt was not typed into the entry.
  EXPECT_EQ(term.TextAt(5, 7, 24), KeyNamePrompt + "JONES ") << term.Screen();
}

// Sequences of keys curses has no entry for come whole, as one key without a PC code.
class UnknownSequence : public testing::TestWithParam<AltCase> {};

TEST_P(UnknownSequence, IsOneKeyThatRingsTheBellAndTypesNothing) {
  Terminal term;
  ASSERT_NO_FATAL_FAILURE(OpenAddForm(term));
  int bells = term.Bells();
  term.Send(GetParam().Keys);
  EXPECT_TRUE(term.WaitFor([&] { return term.Bells() == bells + 1; })) << term.Bells();
  term.Send("jones");
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(5, 55, DatePrompt)) << term.Screen();
  EXPECT_EQ(term.TextAt(5, 7, 24), KeyNamePrompt + "JONES ") << term.Screen();
  // Checked again at the end, when the whole sequence has surely been read. Had "\x1b[99~" been
  // split into its five bytes, the rest would have shown up as typed characters or as further
  // rings.
  EXPECT_EQ(term.Bells(), bells + 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, UnknownSequence,
                         testing::Values(AltCase{"Tilde", "\x1b[99~"},
                                         AltCase{"WithModifiers", "\x1b[1;9Q"},
                                         AltCase{"ApplicationMode", "\x1bOz"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct ByteCase {
  const char* Name;
  const char* Lang;
  // The odd byte or bytes stand between "a" and "b", so the "b" proves that reading goes on after
  // them.
  std::string Typed;
};

class UnknownByte : public testing::TestWithParam<ByteCase> {};

TEST_P(UnknownByte, IsRefusedWithTheBellAndTheKeyAfterItArrives) {
  // LC_ALL outranks LANG wherever it is set, so it has an entry of its own here beside the LANG
  // under test.
  Terminal term(WithEnvironment({"LC_ALL", std::string("LANG=") + GetParam().Lang}));
  ASSERT_NO_FATAL_FAILURE(OpenAddForm(term));
  int bells = term.Bells();
  term.Send(GetParam().Typed);  // in one write, as a terminal sends a key's bytes
  ASSERT_TRUE(term.WaitForText(5, 25, "ab")) << term.Screen();
  // More than one ring is allowed: in the C locale the two bytes c3 a9 are two characters, and
  // each may be refused by itself.
  EXPECT_TRUE(term.WaitFor([&] { return term.Bells() > bells; })) << term.Bells();
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(5, 55, DatePrompt)) << term.Screen();
  // The 21 columns are the prompt's 18, the two letters and a blank, so a refused byte that had
  // left a mark after them would show.
  EXPECT_EQ(term.TextAt(5, 7, 21), KeyNamePrompt + "AB ") << term.Screen();
}

INSTANTIATE_TEST_SUITE_P(Locales, UnknownByte,
                         testing::Values(ByteCase{"Utf8CharacterInTheCLocale", "C",
                                                  "a\xc3\xa9"
                                                  "b"},
                                         ByteCase{"Latin1ByteInTheCLocale", "C",
                                                  "a\xe9"
                                                  "b"},
                                         ByteCase{"StrayByteInUtf8", "C.UTF-8",
                                                  "a\xe9"
                                                  "b"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The cursor

TEST(TerminalCursor, TheEntryShapeReachesTheTerminalAtOnceAndItsOwnComesBackLast) {
  Terminal term;
  ASSERT_NO_FATAL_FAILURE(OpenAddForm(term));
  // The shape is numbered 2 for the underline and 1 for the block. It must arrive while golf sits
  // waiting for a key, with no further key to push it out.
  EXPECT_TRUE(term.WaitFor([&] {
    return term.CursorVisible() && term.CursorShape() == 2 && term.CursorBlink();
  })) << "underline: shape "
      << term.CursorShape();
  term.Send(Ins);
  EXPECT_TRUE(term.WaitFor([&] { return term.CursorShape() == 1 && term.CursorBlink(); }))
      << "block: shape " << term.CursorShape();
  term.Send(KeyScript{keys::Esc});  // the entry, the form, the menu
  ASSERT_TRUE(term.WaitForText(4, 20, "      Press <Enter> to add a record      "))
      << term.Screen();
  term.Send(KeyScript{keys::Esc});
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  ASSERT_EQ(term.WaitForExit().Code, 0);

  // After the alternate screen is left, only the terminal's own shape (xterm's Se), and last.
  const std::string& out = term.Output();
  // The last switch back from the alternate screen is the one that counts; shapes sent before it
  // belong to golf's own screen and are cut off here.
  size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  std::string after = out.substr(left);
  // Matches the sequence that sets the cursor's shape: Esc, a bracket, an optional number, a blank
  // and "q".
  std::regex shape("\x1b\\[[0-9]* q");
  std::vector<std::string> shapes;
  // The iterators keep pointing at the text and the pattern, so both are named variables that
  // outlive the loop.
  for (auto it = std::sregex_iterator(after.begin(), after.end(), shape);
       it != std::sregex_iterator(); ++it) {
    shapes.push_back(it->str());
  }
  // Comparing the whole list demands exactly one shape, and the check after it demands that
  // nothing follows it.
  EXPECT_EQ(shapes, std::vector<std::string>{"\x1b[2 q"});
  EXPECT_TRUE(after.ends_with("\x1b[2 q"));
}

TEST(TerminalCursor, AClockTickIsTheChangedDigitsAndOneCursorAddress) {
  Terminal term;
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  std::string time = term.TextAt(2, 65, 8);
  int measured = 0;
  // The total at the tick before. Subtracting it from the present total gives what golf sent for
  // one tick, which must stay small since the menu may be left running for hours on a slow line.
  uint64_t bytesAtTick = 0;
  for (int tick = 0; tick < 4; ++tick) {
    ASSERT_TRUE(term.WaitFor([&] { return term.TextAt(2, 65, 8) != time; }, 3s)) << time;
    std::string next = term.TextAt(2, 65, 8);
    uint64_t bytes = term.BytesWritten();
    // The first tick starts from wherever the menu's drawing left the cursor.
    bool oneDigit = time.substr(0, 7) == next.substr(0, 7);
    // Two ticks are compared if just the last digit differs, as from 12:34:56 to 12:34:57. From
    // 12:34:59 to 12:35:00 the first seven characters change too, more digits are sent, and the
    // tick is not measured.
    if (tick > 0 && oneDigit) {
      // One byte is the digit itself, which leaves at most three for bringing the cursor back to
      // it.
      EXPECT_LE(bytes - bytesAtTick, 4u) << time << " to " << next;
      ++measured;
    }
    EXPECT_EQ(term.CursorRow(), 2);
    EXPECT_FALSE(term.CursorVisible());
    time = next;
    bytesAtTick = bytes;
  }
  // Guards against a run in which no tick qualified and the limit was not tested at all.
  EXPECT_GE(measured, 1);
}

// Terminals refused

class RefusedTerminalType : public testing::TestWithParam<const char*> {};

TEST_P(RefusedTerminalType, AtStartUpWithNothingCreated) {
  Terminal term(WithEnvironment({std::string("TERM=") + GetParam()}));
  ExitStatus status = term.WaitForExit(5s);
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 1);
  // A wait of 0ms is enough: golf has ended, so its message must already be on the screen.
  EXPECT_TRUE(term.WaitForTextAnywhere(std::string("TERM=") + GetParam(), 0ms)) << term.Screen();
  // Curses was started to judge the type: nothing of its own may have reached the terminal.
  EXPECT_TRUE(term.Output().starts_with("golf: ")) << term.Output();
  EXPECT_EQ(term.Output().find('\x1b'), std::string::npos) << term.Output();
  EXPECT_FALSE(term.AltScreen());
  // The terminal has to be judged before the data file is opened, or a refused start would leave
  // an empty GOLF.DAT behind.
  EXPECT_FALSE(std::filesystem::exists(term.FilePath("GOLF.DAT")));
}

INSTANTIATE_TEST_SUITE_P(Types, RefusedTerminalType, testing::Values("dumb", "no-such-terminal"),
                         [](const auto& info) {
                           // The name goes by position because a test name may not hold the
                           // hyphens of "no-such-terminal". Keep "dumb" first in the list.
                           return std::string(info.index == 0 ? "Dumb" : "Unknown");
                         });

// A type that switches to an alternate screen but cannot place its cursor: curses, started to
// judge it, holds its start-up strings, and none of them may reach the terminal.
TEST(TerminalRefusal, ATypeWithStartUpStringsButNoCursorAddressingSendsNothing) {
  std::string folder = MakeTempFolder();
  // The entry gives smcup and rmcup, which switch the alternate screen, but no cup, which places
  // the cursor. The doubled backslashes leave \E in the file, terminfo's own way of writing Esc.
  WriteFileBytes(folder + "/nocup.ti",
                 "golf-nocup|alternate screen without cursor addressing,\n"
                 "\tcols#80, lines#25, clear=\\E[H\\E[2J, smcup=\\E[?1049h, rmcup=\\E[?1049l,\n");
  std::string tic = "tic -o '" + folder + "/terminfo' '" + folder + "/nocup.ti' 2>/dev/null";
  // Compiling the entry needs tic on the machine; where that fails the test is skipped, as it has
  // no terminal type to try.
  if (std::system(tic.c_str()) != 0) GTEST_SKIP() << "tic could not compile the entry";
  // TERMINFO points curses at the folder's private database, so the made-up type is found without
  // touching the system's.
  TerminalOptions options =
      WithEnvironment({"TERM=golf-nocup", "TERMINFO=" + folder + "/terminfo"});
  options.Folder = folder;
  Terminal term(options);
  ExitStatus status = term.WaitForExit(5s);
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 1);
  EXPECT_TRUE(term.Output().starts_with("golf: needs a terminal that can place its cursor"))
      << term.Output();
  EXPECT_EQ(term.Output().find('\x1b'), std::string::npos) << term.Output();
  EXPECT_FALSE(std::filesystem::exists(folder + "/GOLF.DAT"));
  RemoveFolder(folder);
}

TEST(TerminalRefusal, WithoutATerminalNothingIsCreated) {
  std::string folder = MakeTempFolder();
  // The standard streams are pipes here, so golf has no terminal to draw on and must say so on
  // standard error.
  PipeRun run = RunWithPipes({GolfBinary()}, folder);
  EXPECT_TRUE(run.Status.Exited);
  EXPECT_EQ(run.Status.Code, 1);
  EXPECT_NE(run.Err.find("golf: needs a terminal"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_FALSE(std::filesystem::exists(folder + "/GOLF.DAT"));
  RemoveFolder(folder);
}

class WithoutAlternateScreen : public testing::TestWithParam<const char*> {};

TEST_P(WithoutAlternateScreen, EscAtTheMenuLeavesTheScreenCleared) {
  Terminal term(WithEnvironment({std::string("TERM=") + GetParam()}));
  // Looks for single texts instead of the whole menu, as these terminal types may draw the frame
  // with other characters.
  ASSERT_TRUE(term.WaitForText(6, 30, "Or press <Esc> to quit")) << term.Screen();
  // The clock starts in column 65 with two digits for the hour, so its first colon is in column
  // 67. Waiting for it makes sure the title row is drawn before Esc.
  ASSERT_TRUE(term.WaitForText(2, 67, ":")) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 0);
  // These types have no alternate screen to drop, so golf must wipe what it drew itself; a single
  // character left over fails its row.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(term.Row(r), std::string(80, ' ')) << term.Screen();
}

TEST_P(WithoutAlternateScreen, EscAtTheTooSmallNoticeLeavesNoTraceOfIt) {
  TerminalOptions options = WithEnvironment({std::string("TERM=") + GetParam()});
  options.Cols = 79;
  Terminal term(options);
  ASSERT_TRUE(term.WaitForTextAnywhere("80 x 24")) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << term.Screen();
  EXPECT_EQ(status.Code, 0);
  // The rows are compared with 79 blanks, the width this terminal was given.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(term.Row(r), std::string(79, ' ')) << term.Screen();
}

INSTANTIATE_TEST_SUITE_P(Types, WithoutAlternateScreen, testing::Values("linux", "vt100"),
                         [](const auto& info) { return std::string(info.param); });

// Colour

// Whether any cell of the screen has a colour of its own.
bool AnyColour(const Terminal& term) {
  // Goes over the 25 rows and 80 columns of a terminal of the default size and stops at the first
  // cell with a foreground or background of its own.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      TerminalCell cell = term.CellAt(row, col);
      if (cell.Fg != DefaultColor || cell.Bg != DefaultColor) return true;
    }
  }
  return false;
}

TEST(TerminalColour, NoColorSetAndNotEmptyDrawsTheMenuWithoutColour) {
  {
    Terminal term(WithEnvironment({"NO_COLOR=1"}));
    ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
    EXPECT_FALSE(AnyColour(term)) << term.Screen();
    term.Send(TerminalKeys::Esc);
    EXPECT_EQ(term.WaitForExit().Code, 0);
  }
  // The counterpart of the run above: with NO_COLOR empty or given without a value the same menu
  // has colour, so the first result is due to the setting.
  for (const char* setting : {"NO_COLOR=", "NO_COLOR"}) {
    Terminal term(WithEnvironment({setting}));
    ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
    EXPECT_TRUE(AnyColour(term)) << setting;
  }
}

// Ways of ending

class OtherTerminatingSignal : public testing::TestWithParam<int> {};

TEST_P(OtherTerminatingSignal, EndsAsSigtermDoesWithTheTerminalRestored) {
  std::string bytes = ClubFile(3);
  Terminal term(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
  term.Signal(GetParam());
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
  // The shell's rule again: with SIGUSR1 as 10, its usual number on Linux, the code is 138.
  EXPECT_EQ(status.Code, 128 + GetParam());
  ExpectRestored(term);
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), bytes);
}

INSTANTIATE_TEST_SUITE_P(Signals, OtherTerminatingSignal,
                         testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGINT,
                                         SIGRTMIN + 1),
                         [](const auto& info) { return "Signal" + std::to_string(info.param); });

// Every signal whose default ends the process or dumps core, each as golf treats it: a
// terminating one ends it with 128 + n, a crash dies of its signal, SIGPIPE and SIGXFSZ are
// ignored; the terminal comes back every time.
enum class SignalEnd { Status, Death, Ignored };

// Pairs a signal with the end expected of it, which EverySignal uses to choose its checks.
struct SignalCase {
  int Signal;
  SignalEnd End;
};

// SIGKILL is not in the lists: no process can catch it, so no program could restore the terminal
// on it.
std::vector<SignalCase> EverySignalThatEndsTheProcess() {
  std::vector<SignalCase> cases;
  for (int signal : {SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGIO, SIGPROF,
                     SIGVTALRM, SIGPWR, SIGXCPU}) {
    cases.push_back({signal, SignalEnd::Status});
  }
  // The C library keeps the first real-time signals for itself and gives SIGRTMIN at run time, so
  // the range is walked here and not written out.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    cases.push_back({signal, SignalEnd::Status});
  }
  // Golf must still die of these signals after restoring the terminal, so that its parent sees a
  // crash and not an ordinary exit.
  for (int signal : {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS}) {
    cases.push_back({signal, SignalEnd::Death});
  }
  for (int signal : {SIGPIPE, SIGXFSZ}) cases.push_back({signal, SignalEnd::Ignored});
  return cases;
}

class EverySignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EverySignal, LeavesTheTerminalRestored) {
  const SignalCase& c = GetParam();
  // In the command "$0" is the argument after the script, golf's own path. The exec puts golf in
  // the shell's process, so a signal sent to that process reaches golf.
  TerminalOptions options;
  // No core file in the test's folder from the crashes.
  options.Command = {"/bin/sh", "-c", "ulimit -c 0; exec \"$0\"", GolfBinary()};
  Terminal term(options);
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  term.Signal(c.Signal);
  if (c.End == SignalEnd::Ignored) {
    // Nothing visible is due from an ignored signal, so the test gives golf 300ms in which a wrong
    // ending would show, then leaves with Esc.
    term.Pump(300ms);
    EXPECT_TRUE(term.Running());
    term.Send(TerminalKeys::Esc);
  }
  ExitStatus status = term.WaitForExit();
  switch (c.End) {
    case SignalEnd::Status:
      ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
      EXPECT_EQ(status.Code, 128 + c.Signal);
      break;
    case SignalEnd::Death:
      ASSERT_FALSE(status.Exited) << "exit " << status.Code;
      EXPECT_EQ(status.Signal, c.Signal);
      break;
    case SignalEnd::Ignored:
      ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
      EXPECT_EQ(status.Code, 0);
      break;
  }
  ExpectRestored(term);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EverySignal, testing::ValuesIn(EverySignalThatEndsTheProcess()), [](const auto& info) {
      // Real-time signals have no abbreviation, and for them the call returns null. The number is
      // added to keep names distinct: SIGHUP becomes HUP1, while the real-time ones share the
      // prefix RT.
      return std::string(sigabbrev_np(info.param.Signal) ? sigabbrev_np(info.param.Signal) : "RT") +
             std::to_string(info.param.Signal);
    });

// As under nohup: a terminating signal the caller had ignored stays ignored.
TEST(TerminalSignals, ASignalIgnoredByTheCallerStaysIgnored) {
  TerminalOptions options;
  // An empty trap makes the shell ignore the signal, and an ignored signal stays ignored across
  // exec, whereas a handler would be reset. Golf thus starts as nohup would start it.
  options.Command = {"/bin/sh", "-c", "trap '' HUP USR1; exec \"$0\"", GolfBinary()};
  Terminal term(options);
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  term.Signal(SIGHUP);
  term.Signal(SIGUSR1);
  term.Pump(300ms);
  EXPECT_TRUE(term.Running());
  term.Signal(SIGUSR2);  // one left at its default is still caught
  ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
  EXPECT_EQ(status.Code, 128 + SIGUSR2);
}

TEST(TerminalSignals, SigpipeLeavesTheProgramRunning) {
  Terminal term;
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  term.Signal(SIGPIPE);
  term.Pump(300ms);
  EXPECT_TRUE(term.Running());
  term.Send(KeyScript{keys::Esc});
  EXPECT_EQ(term.WaitForExit().Code, 0);
}

// A printer that hangs: the wait for it gives way to a terminating signal, which ends the
// program as at a key wait, with the print command and its process group ended.
struct HangingPrinter {
  const char* Name;
  int Signal;
  bool Fifo;  // a FIFO whose reader takes nothing, else a command that never ends
};

class PrinterThatHangs : public testing::TestWithParam<HangingPrinter> {};

TEST_P(PrinterThatHangs, GivesWayToATerminatingSignal) {
  const HangingPrinter& c = GetParam();
  TerminalOptions options;
  options.Folder = MakeTempFolder();
  std::string fifo = options.Folder + "/printer.fifo";
  int reader = -1;
  if (c.Fifo) {
    // Filled before golf starts, so that its first byte waits.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened first and without blocking: a plain open would wait for a writer, and a
    // non-blocking writer fails while there is no reader.
    reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    std::string block(4096, 'x');
    // Writes until the FIFO takes no more. A block of 4096 bytes goes in whole or not at all, so
    // the usual 64 KiB are full after 16 blocks and the next write fails instead of waiting.
    while (write(writer, block.data(), block.size()) > 0) {
    }
    close(writer);
    options.Command = {"/usr/bin/env", "GOLF_PRINTER=" + fifo, GolfBinary()};
  } else {
    // The shell writes down its own process number and then becomes sleep by exec, keeping the
    // number, so cmd.pid names the process that must be gone later.
    options.Command = {"/usr/bin/env", "GOLF_PRINTER=|echo $$ > cmd.pid; exec sleep 60",
                       GolfBinary()};
  }
  {
    Terminal term(options);
    ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
    term.Send("5");
    ASSERT_TRUE(term.WaitForTextAnywhere("Esc")) << term.Screen();
    term.Send(TerminalKeys::Enter);
    // Gives golf time to get into the wait for the printer, so that the signal strikes there and
    // not at a key wait.
    term.Pump(500ms);
    ASSERT_TRUE(term.Running());
    term.Signal(c.Signal);
    // Five seconds is far below the 60 that sleep would take, so an exit in time cannot come from
    // the command finishing by itself.
    ExitStatus status = term.WaitForExit(5s);
    ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
    EXPECT_EQ(status.Code, 128 + c.Signal);
    ExpectRestored(term);
  }
  if (!c.Fifo) {
    pid_t command = std::stoi(ReadFileBytes(options.Folder + "/cmd.pid"));
    // Signal 0 delivers nothing and just asks whether the process exists. One that has ended but
    // has not been waited for still counts as existing, so it must be reaped too.
    EXPECT_NE(kill(command, 0), 0) << "the print command still runs";
  }
  // The reader stays open until golf has ended: without it the filled FIFO would lose its bytes
  // and golf would meet a different failure.
  if (reader >= 0) close(reader);
  RemoveFolder(options.Folder);
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterThatHangs,
                         testing::Values(HangingPrinter{"CommandSigterm", SIGTERM, false},
                                         HangingPrinter{"CommandSighup", SIGHUP, false},
                                         HangingPrinter{"FifoSigterm", SIGTERM, true},
                                         HangingPrinter{"FifoSighup", SIGHUP, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TerminalFailure, TheReportsLineStaysOnStandardErrorAfterTheTerminalIsBack) {
  // A print command that fails: printing the list ends through the report.
  TerminalOptions options;
  options.Folder = MakeTempFolder();
  // The command ends at once with status 3, which golf must treat as a printer failure.
  options.Command = {"/usr/bin/env", "GOLF_PRINTER=|exit 3", GolfBinary()};
  {
    Terminal term(options);
    ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
    term.Send("5");
    ASSERT_TRUE(term.WaitForTextAnywhere("Esc")) << term.Screen();
    term.Send(KeyScript{keys::Enter});
    ASSERT_TRUE(term.WaitForTextAnywhere("Hit any key to return to system")) << term.Screen();
    std::string all = term.AllText();
    // Picks the report's line from the screen: cut before the "Hit any key" row, keep what follows
    // the last line break, drop the trailing blanks. Rows "A", "B  " and "Hit any key" give "B".
    // If there is no earlier break, rfind gives npos, and adding 1 makes it 0, the start of the
    // text.
    std::string line = all.substr(0, all.find("\nHit any key"));
    line = line.substr(line.rfind('\n') + 1);
    line.erase(line.find_last_not_of(' ') + 1);
    ASSERT_NE(line.find("Device fault"), std::string::npos) << term.Screen();
    term.Send(" ");
    ExitStatus status = term.WaitForExit();
    ASSERT_TRUE(status.Exited) << term.Screen();
    EXPECT_EQ(status.Code, 1);
    EXPECT_FALSE(term.AltScreen());
    // The alternate screen took the report with it, so the same line must be on the ordinary
    // screen, now with golf's name before it.
    EXPECT_TRUE(term.WaitForTextAnywhere("golf: " + line, 0ms)) << term.Screen();
  }
  RemoveFolder(options.Folder);
}

}  // namespace
