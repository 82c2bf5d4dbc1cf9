// golf-import on inputs up to its size limit, built to cost the most memory a byte: the built
// program stays within four times its input and 32 MB, from a file or standard input, and memory
// that runs out is a message and exit status 2.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

struct ChildRun {
  int Status = -1;
  long PeakKb = 0;  // the most resident memory the child had
  std::string Err;
};

// The built golf-import with args, standard input from the file input, within an address space
// of limitMb (so that a fault takes the test down, not the machine).
ChildRun RunImport(const std::vector<std::string>& args, const std::string& input, long limitMb) {
  pid_t child = fork();
  if (child == 0) {
    int in = open(input.c_str(), O_RDONLY);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(null, 1);
    dup2(err, 2);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = rlim_t(limitMb) << 20;
    setrlimit(RLIMIT_AS, &limit);
    std::vector<char*> argv{const_cast<char*>(GOLF_IMPORT_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ChildRun run;
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.PeakKb = usage.ru_maxrss;
  std::ifstream err("stderr.txt");
  run.Err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}

// A file of about size bytes: head, then piece until it is full, then tail.
void Generate(const std::string& name, const std::string& head, const std::string& piece,
              const std::string& tail, size_t size) {
  std::string text = head;
  text.reserve(size + tail.size());
  while (text.size() + piece.size() + tail.size() <= size) text += piece;
  text += tail;
  std::ofstream(name, std::ios::binary) << text;
}

constexpr size_t InputSize = 60u << 20;  // under the 64 MiB the import reads at most

TEST(ImportMemory, InputsThatCostTheMostAByteStayWithinFourTimesTheirSizeAndThirtyTwoMegabytes) {
  TempFolder folder;
  struct Case {
    const char* Name;
    std::string Head, Piece, Tail;
    std::string Err;  // what the refusal says
  };
  const std::vector<Case> cases = {
      {"rows.csv", "KeyName\n", "a\n", "", "more than 1000 golfers: 1001 rows read"},
      {"distinct.csv", "KeyName\n", "KEY\n", "", "more than 1000 golfers"},
      {"wide.csv", "KeyName\n", "a,", "\n", "more than 16384 fields in one row"},
      {"header.csv", "", "a,", "\n", "more than 16384 fields in one row"},
      {"quoted.csv", "KeyName\n\"", "\"\"", "\"\n", "KeyName: a text of 314572"},
      {"empty.json", "[{}", ",{}", "]", "more than 1000 golfers: 1001 objects read"},
      {"members.json", "[{\"a\":0", ",\"a\":0", "}]", "is there twice in one object"},
      {"numbers.json", "[{\"x\":[0", ",0", "]}]", "no key name"},
      {"rounds.json", "[{\"KeyName\":\"A\",\"Rounds\":[{}", ",{}", "]}]", "more than 20 rounds"},
      {"nested.json", "[{\"x\":", "[", "", "nested more than 32 deep"},
  };
  const long boundKb = long(4 * InputSize + (32u << 20)) / 1024;
  for (const Case& c : cases) {
    Generate(c.Name, c.Head, c.Piece, c.Tail, InputSize);
    ChildRun file = RunImport({"--dry-run", c.Name}, "/dev/null", 2048);
    ChildRun piped = RunImport({"--dry-run", "-"}, c.Name, 2048);
    for (const ChildRun& run : {file, piped}) {
      EXPECT_EQ(run.Status, 1) << c.Name << "\n" << run.Err;
      EXPECT_NE(run.Err.find(c.Err), std::string::npos) << c.Name << "\n" << run.Err;
      EXPECT_LE(run.PeakKb, boundKb) << c.Name;
    }
    std::remove(c.Name);
  }
}

// A competition's score sheet: read a row at a time too, and refused past the rows golf could
// keep (20 rounds for each of 1000 golfers).
TEST(ImportMemory, AScoreSheetStaysWithinTheSameBound) {
  TempFolder folder;
  struct Case {
    const char* Name;
    std::string Head, Piece, Tail;
  };
  const long boundKb = long(4 * InputSize + (32u << 20)) / 1024;
  for (const Case& c : std::vector<Case>{{"scores.csv", "KeyName,Score\n", "A,90\n", ""},
                                         {"scores.json", "[{}", ",{}", "]"}}) {
    Generate(c.Name, c.Head, c.Piece, c.Tail, InputSize);
    ChildRun run =
        RunImport({"--scores", c.Name, "--rating", "72", "--dry-run"}, "/dev/null", 2048);
    EXPECT_EQ(run.Status, 1) << c.Name << "\n" << run.Err.substr(0, 400);
    EXPECT_NE(run.Err.find(": more than 20000 "), std::string::npos) << c.Name;
    EXPECT_LE(run.PeakKb, boundKb) << c.Name;
    std::remove(c.Name);
  }
}

// Standard input is held to the size limit as it is read: an endless one is refused at once.
TEST(ImportMemory, AnEndlessInputIsRefusedAtTheSizeLimit) {
  TempFolder folder;
  const long boundKb = long(4 * (64u << 20) + (32u << 20)) / 1024;
  ChildRun piped = RunImport({"-"}, "/dev/zero", 2048);
  EXPECT_EQ(piped.Status, 2);
  EXPECT_EQ(piped.Err, "golf-import: standard input is too large for a club\n");
  EXPECT_LE(piped.PeakKb, boundKb);
  ChildRun device = RunImport({"/dev/zero"}, "/dev/null", 2048);
  EXPECT_EQ(device.Status, 2);
  EXPECT_EQ(device.Err, "golf-import: /dev/zero is too large for a club's golfers\n");
  EXPECT_LE(device.PeakKb, boundKb);
}

TEST(ImportMemory, MemoryThatRunsOutIsAMessageAndExitTwo) {
  TempFolder folder;
  Generate("rows.csv", "KeyName\n", "a\n", "", InputSize);
  ChildRun run = RunImport({"rows.csv"}, "/dev/null", 48);
  EXPECT_EQ(run.Status, 2) << run.Err;
  EXPECT_EQ(run.Err, "golf-import: out of memory\n");
}

}  // namespace
