// golf's own argument table, read in the process: it runs with no argument or only "--", answers
// --help and --version, and refuses anything else, operands included.

#include "shell/arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "version.h"

namespace {

struct Answer {
  std::optional<int> Exit;
  std::string Out;
  std::string Err;
};

Answer Handle(std::vector<const char*> args) {
  args.insert(args.begin(), "golf");
  std::ostringstream out;
  std::ostringstream err;
  Answer answer;
  answer.Exit = HandleArguments(static_cast<int>(args.size()), args.data(), out, err);
  answer.Out = out.str();
  answer.Err = err.str();
  return answer;
}

const std::string Usage = "Usage: golf [-C DIR] [--help | --version]\n";
const std::string Refused = "\n" + Usage + "Try \"golf --help\" for more.\n";

TEST(GolfArguments, RunsAnswersOrRefuses) {
  struct Case {
    std::vector<const char*> Args;
    std::optional<int> Exit;
    std::string Out;
    std::string Err;
  };
  for (const Case& c : std::vector<Case>{
           {{}, std::nullopt, "", ""},
           {{"--"}, std::nullopt, "", ""},
           {{"--version"}, 0, GolfVersionText("golf"), ""},
           {{"-hx"}, 2, "", "golf: unknown argument \"-hx\"" + Refused},
           {{"--", "--help"}, 2, "", "golf: unknown argument \"--help\"" + Refused},
           {{"GOLF.DAT", "--help"}, 2, "", "golf: unknown argument \"GOLF.DAT\"" + Refused},
       }) {
    Answer answer = Handle(c.Args);
    const std::string args = testing::PrintToString(c.Args);
    EXPECT_EQ(answer.Exit, c.Exit) << args;
    EXPECT_EQ(answer.Out, c.Out) << args;
    EXPECT_EQ(answer.Err, c.Err) << args;
  }
}

// The help names every option golf takes and fits a terminal of 24 rows with the prompt.
TEST(GolfArguments, HelpFitsTheSmallestTerminal) {
  Answer answer = Handle({"-h"});
  EXPECT_EQ(answer.Exit, 0);
  EXPECT_EQ(answer.Out.rfind(Usage, 0), 0u);
  EXPECT_LE(std::count(answer.Out.begin(), answer.Out.end(), '\n'), 24) << answer.Out;
  for (const char* option : {"-C DIR", "-h, --help", "-V, --version"}) {
    EXPECT_NE(answer.Out.find(option), std::string::npos) << option;
  }
  for (size_t start = 0, end; (end = answer.Out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 79u) << answer.Out.substr(start, end - start);
  }
}

// Esc at the too-small notice ends with 0 as Esc at the menu does (the too-small end-to-end
// test): a script reading the help must not take that 0 for something else.
TEST(GolfArguments, HelpGivesEveryWayToEndWithZero) {
  const std::string help = Handle({"--help"}).Out;
  const size_t zero = help.find("\n  0 ");
  ASSERT_NE(zero, std::string::npos) << help;
  const std::string line = help.substr(zero + 1, help.find('\n', zero + 1) - zero - 1);
  for (const char* way : {"main menu", "too-small notice", "--help", "--version"}) {
    EXPECT_NE(line.find(way), std::string::npos) << way << " in: " << line;
  }
}

}  // namespace
