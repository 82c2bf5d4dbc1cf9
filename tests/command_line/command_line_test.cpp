// The command line the three programs share: how arguments are read, and the one voice of usage
// errors, answers and output that cannot be written.

#include "command_line/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "command_line/standard_output.h"
#include "support/temp_folder.h"
#include "version.h"

namespace {

enum : int { DryRun = 1, Delete, Deleted, Key, Quiet, Title };

const std::vector<OptionForm> Options = {
    {"dry-run", 0, DryRun},          {"delete", 0, Delete}, {"deleted", 0, Deleted},
    {"key", 'k', Key, "a key name"}, {nullptr, 'q', Quiet}, {"title", 0, Title, "a value"},
};

// The options as "id" or "id=value", the operands, the problem.
struct Parsed {
  std::vector<std::string> Options;
  std::vector<std::string> Operands;
  std::string Problem;
  bool operator==(const Parsed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Parsed& p) {
  out << "options:";
  for (const std::string& o : p.Options) out << " " << o;
  out << "; operands:";
  for (const std::string& o : p.Operands) out << " [" << o << "]";
  return out << "; problem: " << p.Problem;
}

std::vector<const char*> Argv(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"prog"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  return argv;
}

Parsed Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv = Argv(args);
  ParsedArguments given = ParseArguments(Options, static_cast<int>(argv.size()) - 1, argv.data());
  Parsed parsed{{}, given.Operands, given.Problem};
  for (const GivenOption& option : given.Options) {
    bool valued = option.Id == Key || option.Id == Title;
    parsed.Options.push_back(std::to_string(option.Id) + (valued ? "=" + option.Value : ""));
  }
  return parsed;
}

TEST(ArgumentParser, ReadsOptionsAndOperandsAsGnuDoes) {
  struct Case {
    std::vector<std::string> Args;
    Parsed Expected;
  };
  const std::string k = std::to_string(Key) + "=";
  for (const Case& c : std::vector<Case>{
           {{"a", "--dry-run", "b"}, {{"1"}, {"a", "b"}, ""}},   // operands anywhere
           {{"--dry"}, {{"1"}, {}, ""}},                         // an unambiguous start
           {{"--delete"}, {{"2"}, {}, ""}},                      // exact, though it starts another
           {{"--del"}, {{}, {}, "unknown argument \"--del\""}},  // ambiguous
           {{"--key=A", "--key", "B", "-kC", "-k", "-q", "--ke", "--x"},
            {{k + "A", k + "B", k + "C", k + "-q", k + "--x"}, {}, ""}},
           {{"-qk", "X", "-qq"}, {{"5", k + "X", "5", "5"}, {}, ""}},
           {{"--title="}, {{"6="}, {}, ""}},
           {{"-", "--", "--dry-run", "-q"}, {{}, {"-", "--dry-run", "-q"}, ""}},
           // Refused as typed, the first of them.
           {{"-qx", "--bogus"}, {{"5"}, {}, "unknown argument \"-qx\""}},
           {{"-xq", "a"}, {{}, {}, "unknown argument \"-xq\""}},
           {{"a", "-q", "--=x"}, {{"5"}, {"a"}, "unknown argument \"--=x\""}},
           {{"--dry-run=yes"}, {{}, {}, "unknown argument \"--dry-run=yes\""}},
           {{"--bogus", "-x"}, {{}, {}, "unknown argument \"--bogus\""}},
           {{"x", "--ke"}, {{}, {"x"}, "--ke needs a key name"}},
           {{"-qk"}, {{"5"}, {}, "-k needs a key name"}},
       }) {
    EXPECT_EQ(Parse(c.Args), c.Expected) << testing::PrintToString(c.Args);
  }
  // Read afresh each time, and the same where POSIXLY_CORRECT would stop at the first operand.
  setenv("POSIXLY_CORRECT", "1", 1);
  EXPECT_EQ(Parse({"a", "-q", "b"}), (Parsed{{"5"}, {"a", "b"}, ""}));
  unsetenv("POSIXLY_CORRECT");
}

CommandLine Program(size_t mostOperands) {
  return {"prog", "Usage: prog [-q] [FILE]\n", "\nDoes things.\n", Options, mostOperands};
}

struct Outcome {
  ReadArguments Read;
  std::string Out;
  std::string Err;
};

Outcome Read(const CommandLine& line, const std::vector<std::string>& args) {
  std::vector<const char*> argv = Argv(args);
  std::ostringstream out;
  std::ostringstream err;
  Outcome run;
  run.Read = ReadCommandLine(line, static_cast<int>(argv.size()) - 1, argv.data(), out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

const std::string Refusal = "\nUsage: prog [-q] [FILE]\nTry \"prog --help\" for more.\n";

TEST(CommandLine, UsageErrorsComeFirstThenTheAnswersElseTheProgramRuns) {
  struct Case {
    size_t MostOperands;
    std::vector<std::string> Args;
    std::optional<int> Exit;
    std::string Out;
    std::string Err;
  };
  for (const Case& c : std::vector<Case>{
           {1, {"--help"}, 0, "Usage: prog [-q] [FILE]\n\nDoes things.\n", ""},
           {1, {"-q", "-hV"}, 0, "Usage: prog [-q] [FILE]\n\nDoes things.\n", ""},
           {1, {"--vers"}, 0, GolfVersionText("prog"), ""},
           {1, {"--help", "-x"}, 2, "", "prog: unknown argument \"-x\"" + Refusal},
           {1,
            {"--help", "a", "b"},
            2,
            "",
            "prog: one file at a time; \"b\" is one too many" + Refusal},
           {2, {"a", "b", "c"}, 2, "", "prog: 2 files at a time; \"c\" is one too many" + Refusal},
           {0, {"-V", "a"}, 2, "", "prog: unknown argument \"a\"" + Refusal},
           {0, {"--", "--help"}, 2, "", "prog: unknown argument \"--help\"" + Refusal},
           {0, {"--"}, std::nullopt, "", ""},
           {1, {"-q", "a"}, std::nullopt, "", ""},
       }) {
    Outcome run = Read(Program(c.MostOperands), c.Args);
    const std::string args = testing::PrintToString(c.Args);
    EXPECT_EQ(run.Read.Exit, c.Exit) << args;
    EXPECT_EQ(run.Out, c.Out) << args;
    EXPECT_EQ(run.Err, c.Err) << args;
  }
  // What the program is handed: its own options, none of everyone's.
  Outcome run = Read(Program(1), {"a", "-q"});
  ASSERT_EQ(run.Read.Given.Options.size(), 1u);
  EXPECT_EQ(run.Read.Given.Options[0].Id, Quiet);
  EXPECT_EQ(run.Read.Given.Operands, std::vector<std::string>{"a"});
}

// Each -C in turn, relative to the one before, as git and make take it, and before the answers;
// a folder that cannot be entered is a usage error naming it.
TEST(CommandLine, DashCEntersEachFolderInTurn) {
  namespace fs = std::filesystem;
  TempFolder folder;
  fs::create_directories("club/inner");
  fs::create_directory("-C");
  std::ofstream("plain") << "a file";
  struct Case {
    std::vector<std::string> Args;
    fs::path Folder;  // the current folder after it
    std::string Err;
    std::vector<std::string> Operands;
  };
  for (const Case& c : std::vector<Case>{
           {{"-C", "club"}, "club", "", {}},
           {{"-Cclub", "-C", "inner", "a"}, "club/inner", "", {"a"}},
           {{"-C", "-C", "--", "-C"}, "-C", "", {"-C"}},
           {{"-C", ""}, "", "", {}},
           {{"-C", "club", "-C", "missing", "--help"},
            "club",
            "prog: cannot enter the folder \"missing\": No such file or directory" + Refusal,
            {}},
           {{"-C", "plain"},
            "",
            "prog: cannot enter the folder \"plain\": Not a directory" + Refusal,
            {}},
           {{"-C"}, "", "prog: -C needs a folder" + Refusal, {}},
       }) {
    Outcome run = Read(Program(1), c.Args);
    const std::string args = testing::PrintToString(c.Args);
    EXPECT_EQ(fs::current_path(), fs::canonical(folder.Path / c.Folder)) << args;
    EXPECT_EQ(run.Err, c.Err) << args;
    EXPECT_EQ(run.Read.Exit.has_value(), !c.Err.empty()) << args;
    if (c.Err.empty()) {
      EXPECT_EQ(run.Read.Given.Options.size(), 0u) << args;  // -C is no program's own
      EXPECT_EQ(run.Read.Given.Operands, c.Operands) << args;
    }
    fs::current_path(folder.Path);
  }
}

// Takes no bytes, with errno set as a full disk sets it.
struct FullDisk : std::streambuf {
  int overflow(int) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    return 0;
  }
};

// The same status as a usage error (in the tools 1 says what the run found), and why when known.
TEST(CommandLine, OutputThatCannotBeWrittenIsAFailureWithItsReason) {
  const CommandLine line = Program(1);
  FullDisk disk;
  std::ostream full(&disk);
  std::ostringstream err;
  const std::vector<std::string> args = {"--help"};  // outlives the pointers Argv gives
  std::vector<const char*> argv = Argv(args);
  ReadArguments read = ReadCommandLine(line, 2, argv.data(), full, err);
  EXPECT_EQ(read.Exit, ExitUsage);
  EXPECT_EQ(err.str(), "prog: cannot write to standard output: No space left on device\n");

  std::ostringstream fine;
  err.str("");
  fine << "all of it";
  EXPECT_EQ(FinishOutput(line, fine, err, 1), 1);
  EXPECT_EQ(err.str(), "");
  // A stream that failed long before cannot say why any more.
  std::ostream nowhere(nullptr);
  errno = ENOENT;
  EXPECT_EQ(FinishOutput(line, nowhere, err, 0), ExitUsage);
  EXPECT_EQ(err.str(), "prog: cannot write to standard output\n");

  // The programs' own output keeps why its write failed, though more came after it.
  err.str("");
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  DescriptorOutput output(fd);
  std::ostream shipped(&output);
  shipped << std::string(output.Buffer.size() + 1, 'x') << "and more";
  errno = ENOENT;
  EXPECT_EQ(FinishOutput(line, shipped, err, 0), ExitUsage);
  EXPECT_EQ(err.str(), "prog: cannot write to standard output: No space left on device\n");
  close(fd);
}

}  // namespace
