// golf's arguments: --help and --version answer and end, anything else is refused; none of them
// touches the folder, the lock or the terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "harness/golf_run.h"
#include "version.h"

namespace {

// Hidden entries count too, so a lock file left behind would also make this false.
bool FolderIsEmpty(const std::string& folder) {
  return std::filesystem::is_empty(folder);
}

// An empty OutStart or ErrStart does not mean "anything": the test then requires that stream to be
// empty.
struct ArgumentsCase {
  const char* Name;
  std::vector<std::string> Args;
  int Status;
  std::string OutStart;  // what standard output begins with
  std::string ErrStart;  // and standard error
};

class Arguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, AnswerWithoutTouchingTheFolder) {
  const ArgumentsCase& c = GetParam();
  // Each case gets a new folder, so whatever is found in it at the end was made by this run.
  std::string folder = MakeTempFolder();
  std::vector<std::string> command = {GolfBinary()};
  command.insert(command.end(), c.Args.begin(), c.Args.end());
  PipeRun run = RunWithPipes(command, folder);
  EXPECT_TRUE(run.Status.Exited);
  EXPECT_EQ(run.Status.Code, c.Status);
  // substr stops at the end of a short output, so too little text fails the comparison instead of
  // throwing.
  EXPECT_EQ(run.Out.substr(0, c.OutStart.size()), c.OutStart) << run.Out;
  EXPECT_EQ(run.Err.substr(0, c.ErrStart.size()), c.ErrStart) << run.Err;
  // An empty start matches any output, so the two lines above would let stray text through. For
  // --bogus, OutStart is "" and this line is what requires standard output to be empty.
  EXPECT_EQ(run.Out.empty(), c.OutStart.empty()) << run.Out;
  EXPECT_EQ(run.Err.empty(), c.ErrStart.empty()) << run.Err;
  EXPECT_TRUE(FolderIsEmpty(folder)) << "no GOLF.DAT is made";
  RemoveFolder(folder);
}

const std::string Usage = "Usage: golf [-C DIR] [--help | --version]\n";
// Built from Usage when the program starts, so it must stay below it.
const std::string Refused = "\n" + Usage + "Try \"golf --help\" for more.\n";

// The last case shows that one unknown argument refuses the whole command, even after a valid
// --help, and it checks the refusal down to its last line. Name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    E2E, Arguments,
    testing::Values(
        ArgumentsCase{"Help", {"--help"}, 0, Usage + "\nKeeps the handicap records", ""},
        ArgumentsCase{"ShortHelp", {"-h"}, 0, Usage, ""},
        ArgumentsCase{"Version", {"--version"}, 0, GolfVersionText("golf"), ""},
        ArgumentsCase{"UnknownOption", {"--bogus"}, 2, "", "golf: unknown argument \"--bogus\""},
        ArgumentsCase{"UnknownShortOption", {"-x"}, 2, "", "golf: unknown argument \"-x\""},
        ArgumentsCase{"AnOptionWithAValue", {"--help=yes"}, 2, "", "golf: unknown argument"},
        ArgumentsCase{"AFileName", {"GOLF.DAT"}, 2, "", "golf: unknown argument \"GOLF.DAT\""},
        ArgumentsCase{"HelpAndAnUnknownOne",
                      {"--help", "extra"},
                      2,
                      "",
                      "golf: unknown argument \"extra\"" + Refused}),
    [](const auto& info) { return std::string(info.param.Name); });

// GNU's form: name and version, the copyright, the licence; nothing else.
TEST(ArgumentsE2E, VersionSaysNameCopyrightAndLicence) {
  std::string folder = MakeTempFolder();
  PipeRun run = RunWithPipes({GolfBinary(), "--version"}, folder);
  EXPECT_TRUE(
      std::regex_match(run.Out, std::regex("golf [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                           "Copyright \\(C\\) 20[0-9][0-9].* the golf developers\n"
                                           "No licence has been chosen for golf yet\\.\n")))
      << run.Out;
  // The pattern fixes the form, and this fixes the actual version number, which the pattern leaves
  // open.
  EXPECT_EQ(run.Out, GolfVersionText("golf"));
  RemoveFolder(folder);
}

TEST(ArgumentsE2E, HelpGivesTheSmallestTerminal) {
  std::string folder = MakeTempFolder();
  PipeRun run = RunWithPipes({GolfBinary(), "--help"}, folder);
  EXPECT_NE(run.Out.find("at least 80 x 24."), std::string::npos) << run.Out;
  RemoveFolder(folder);
}

TEST(ArgumentsE2E, HelpInATerminalLeavesTheScreenAlone) {
  TerminalOptions options;
  options.Command = {GolfBinary(), "--help"};
  Terminal term(options);
  // No key is sent: the program has to end by itself.
  ExitStatus status = term.WaitForExit();
  EXPECT_TRUE(status.Exited);
  EXPECT_EQ(status.Code, 0);
  EXPECT_FALSE(term.AltScreen());
  // 41 is the length of the usage line without its line end; the rest of the screen row is cut
  // off.
  EXPECT_EQ(term.Row(1).substr(0, 41), "Usage: golf [-C DIR] [--help | --version]")
      << term.Screen();
  EXPECT_TRUE(FolderIsEmpty(term.Folder()));
}

TEST(ArgumentsE2E, VersionAnswersWhileAnotherCopyHoldsTheFolder) {
  Terminal first;
  // The menu has to be up before the second copy starts, or the two might not overlap.
  ASSERT_TRUE(WaitForMenuCount(first, 0)) << first.Screen();
  PipeRun second = RunWithPipes({GolfBinary(), "--version"}, first.Folder());
  EXPECT_EQ(second.Status.Code, 0) << second.Err;
  EXPECT_EQ(second.Out, GolfVersionText("golf"));
  // A normal end shows that the first copy was not disturbed by the second.
  first.Send(KeyScript{keys::Esc});
  EXPECT_EQ(first.WaitForExit().Code, 0);
}

// The status of a usage error, as the tools give for it too, and the reason.
// -C DIR: golf works on DIR's GOLF.DAT as if started there; here a folder named -C.
TEST(ArgumentsE2E, DashCWorksInTheFolderItNames) {
  std::string folder = MakeTempFolder();
  std::filesystem::create_directory(folder + "/-C");
  WriteFileBytes(folder + "/-C/GOLF.DAT", ClubFile(3));
  TerminalOptions options;
  options.Folder = folder;
  // The second -C must be taken as the folder's name although it looks like an option.
  options.Command = {GolfBinary(), "-C", "-C"};
  {
    // The block ends the terminal before the files are compared and the folder is removed.
    Terminal term(options);
    // Three golfers can only come from the file inside -C, as the starting folder has no GOLF.DAT.
    ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
    term.Send(KeyScript{keys::Esc});
    EXPECT_EQ(term.WaitForExit().Code, 0);
  }
  EXPECT_EQ(ReadFileBytes(folder + "/-C/GOLF.DAT"), ClubFile(3));
  EXPECT_FALSE(std::filesystem::exists(folder + "/GOLF.DAT"));
  RemoveFolder(folder);
}

// A usage error said before the terminal is taken: no alternate screen, nothing made.
TEST(ArgumentsE2E, AFolderThatCannotBeEnteredIsRefusedBeforeTheTerminalIsTaken) {
  TerminalOptions options;
  options.Command = {GolfBinary(), "-C", "missing"};
  Terminal term(options);
  ExitStatus status = term.WaitForExit();
  EXPECT_EQ(status.Code, 2);
  EXPECT_FALSE(term.AltScreen());
  // The message is 66 characters long, so it fits on one row of an 80-column screen.
  EXPECT_EQ(term.Row(1), RowWith({{1,
                                   "golf: cannot enter the folder \"missing\": No such file or "
                                   "directory"}}))
      << term.Screen();
  EXPECT_TRUE(FolderIsEmpty(term.Folder()));
}

TEST(ArgumentsE2E, AnAnswerThatCannotBeWrittenIsAFailure) {
  std::string folder = MakeTempFolder();
  PipeRun run =
      RunWithPipes({"/bin/sh", "-c", "exec \"$0\" --help > /dev/full", GolfBinary()}, folder);
  EXPECT_EQ(run.Status.Code, 2);
  EXPECT_EQ(run.Err, "golf: cannot write to standard output: No space left on device\n");
  RemoveFolder(folder);
}

}  // namespace
