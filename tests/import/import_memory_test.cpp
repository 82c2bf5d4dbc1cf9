// golf-import on inputs up to its size limit, built to cost the most memory a byte: the built
// program stays within four times its input and 32 MB, from a file or standard input, and memory
// that runs out is a message and exit status 2.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/measured_run.h"
#include "support/temp_folder.h"

namespace {

// The built golf-import with args, standard input from the file input, within an address space
// of limitMb.
MeasuredRun RunImport(const std::vector<std::string>& args, const std::string& input,
                      long limitMb) {
  return RunMeasured(GOLF_IMPORT_BINARY, args, input, limitMb);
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
      {"twice.csv", "KeyName", ",d" + std::string(3900, 'x'), "\n", "more columns there twice"},
      // Converted to UTF-8 before it is read: Excel's "Unicode text", and Windows-1252 whose
      // euro signs take three bytes each.
      {"wide16.csv", std::string("\xFF\xFEK\0e\0y\0N\0a\0m\0e\0\t\0L\0\n\0", 22),
       std::string("a\0\t\0", 4), std::string("\n\0", 2), "more than 16384 fields in one row"},
      {"euros.csv", "KeyName\n\"", "\x80", "\"\n",
       "not UTF-8, and too large to be read as Windows-1252: as UTF-8 it takes 180 MB, "
       "more than its own 60 MB and 4 MB; save the sheet as CSV UTF-8"},
      {"empty.json", "[{}", ",{}", "]", "more than 1000 golfers: 1001 objects read"},
      {"members.json", "[{\"a\":0", ",\"a\":0", "}]", "is there twice in one object"},
      {"numbers.json", "[{\"x\":[0", ",0", "]}]", "no key name"},
      {"rounds.json", "[{\"KeyName\":\"A\",\"Rounds\":[{}", ",{}", "]}]", "more than 20 rounds"},
      {"nested.json", "[{\"x\":", "[", "", "nested more than 32 deep"},
  };
  const long boundKb = long(4 * InputSize + (32u << 20)) / 1024;
  for (const Case& c : cases) {
    Generate(c.Name, c.Head, c.Piece, c.Tail, InputSize);
    MeasuredRun file = RunImport({"--dry-run", c.Name}, "/dev/null", 2048);
    MeasuredRun piped = RunImport({"--dry-run", "-"}, c.Name, 2048);
    for (const MeasuredRun& run : {file, piped}) {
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
    MeasuredRun run =
        RunImport({"--scores", c.Name, "--rating", "72", "--dry-run"}, "/dev/null", 2048);
    EXPECT_EQ(run.Status, 1) << c.Name << "\n" << run.Err.substr(0, 400);
    EXPECT_NE(run.Err.find(": more than 20000 "), std::string::npos) << c.Name;
    EXPECT_LE(run.PeakKb, boundKb) << c.Name;
    std::remove(c.Name);
  }
}

// Names a sheet gives and the import does not read are said the first few of them, cut short,
// and counted: a header of 16,000 long names, or objects of thousands of members, cost no more
// than their input.
TEST(ImportMemory, NamesNotReadAreCountedNotKept) {
  TempFolder folder;
  std::string header = "KeyName,Score";
  for (int c = 0; header.size() < InputSize - 4000; ++c)
    header += ",c" + std::to_string(c) + std::string(3900, 'x');
  std::ofstream("header.csv", std::ios::binary) << header << "\nA,90\n";
  header.clear();
  header.shrink_to_fit();
  std::string object = "{";
  for (int m = 0; m < 3300; ++m) object += (m ? ",\"m" : "\"m") + std::to_string(m) + "\":0";
  object += "},";
  Generate("members.json", "[", object, "{}]", InputSize);
  // Every member names the key again, each in a way of its own ("K.e-y_").
  const std::string marks = "!#$%&'()*+,-./:;<=>?@[]^_`{|}~";
  std::string again = "{";
  for (int m = 0; m < 3300; ++m) {
    again += std::string(again.size() > 1 ? ",\"K" : "\"K") + marks[size_t(m) % 30] + "e" +
             marks[size_t(m / 30) % 30] + "y" + marks[size_t(m / 900) % 30] + "\":\"x\"";
  }
  again += "},";
  Generate("again.json", "[", again, "{}]", InputSize);
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  };
  const std::vector<Case> cases = {
      {{"--scores", "header.csv", "--rating", "72"}, 1, " more\n"},
      {{"header.csv"}, 0, " more\n"},
      {{"--scores", "members.json", "--rating", "72"}, 1, " more members of other names not read"},
      {{"--scores", "again.json", "--rating", "72"}, 1, " more members refused as those named are"},
      {{"again.json"}, 1, " more members there twice"},
  };
  const long boundKb = long(4 * InputSize + (32u << 20)) / 1024;
  for (const Case& c : cases) {
    for (bool piped : {false, true}) {
      std::vector<std::string> args = c.Args;
      const std::string file = piped ? args[args.size() > 1 ? 1 : 0] : "/dev/null";
      if (piped) args[args.size() > 1 ? 1 : 0] = "-";
      args.push_back("--dry-run");
      MeasuredRun run = RunImport(args, file, 2048);
      SCOPED_TRACE(c.Args.front() + (piped ? " piped" : ""));
      EXPECT_EQ(run.Status, c.Status) << run.Err.substr(0, 2000);
      EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err.substr(0, 2000);
      EXPECT_LE(run.PeakKb, boundKb);
      EXPECT_LT(run.Err.size(), 10000u);
    }
  }
}

// DELETED.DTA read a line at a time as well: lines of junk, lines that cannot be read one way,
// one golfer's line again and again, and more golfers than golf holds.
TEST(ImportMemory, ADeletedFileStaysWithinTheSameBound) {
  TempFolder folder;
  std::string line = "\"ABLE\",\"01-01-26\",\"Able\",\"Al\",\" \",17,90,72";
  for (int k = 0; k < 19; ++k) line += ",0,0";
  line += "\r\n";
  std::string distinct;
  distinct.reserve(InputSize);
  for (long n = 0; distinct.size() + line.size() + 16 <= InputSize; ++n) {
    distinct += "\"K" + std::to_string(n) + line.substr(5);
  }
  std::ofstream("distinct.dta", std::ios::binary) << distinct;
  distinct.clear();
  distinct.shrink_to_fit();
  struct Case {
    const char* Name;
    std::string Piece;
    int Status;
    std::string Err;
  };
  const std::vector<Case> cases = {
      {"junk.dta", "x\n", 0, "more lines left out, not lines a purge writes"},
      {"ambiguous.dta",
       "\"ODD\",\"\",\"O\",\"Brien\",\"Jo\",\"*\",0" + line.substr(line.find(",90")), 1,
       "more lines that cannot be read one way"},
      {"again.dta", line, 0, "1 golfer would be restored"},
      {"control.dta", "\"A\x01\"" + line.substr(6), 1, "more texts golf cannot keep"},
      {"distinct.dta", "", 1, "more than 1000 golfers, and golf holds at most 1000"},
  };
  const long boundKb = long(4 * InputSize + (32u << 20)) / 1024;
  for (const Case& c : cases) {
    if (!c.Piece.empty()) Generate(c.Name, "", c.Piece, "", InputSize);
    MeasuredRun file = RunImport({"--deleted", c.Name, "--dry-run"}, "/dev/null", 2048);
    MeasuredRun piped = RunImport({"--deleted", "-", "--dry-run"}, c.Name, 2048);
    for (const MeasuredRun& run : {file, piped}) {
      EXPECT_EQ(run.Status, c.Status) << c.Name << "\n" << run.Err.substr(0, 2000);
      EXPECT_NE(run.Err.find(c.Err), std::string::npos) << c.Name << "\n"
                                                        << run.Err.substr(0, 2000);
      EXPECT_LE(run.PeakKb, boundKb) << c.Name;
      EXPECT_LT(run.Err.size(), 10000u) << c.Name;
    }
    std::remove(c.Name);
  }
}

// Standard input is held to the size limit as it is read: an endless one is refused at once.
TEST(ImportMemory, AnEndlessInputIsRefusedAtTheSizeLimit) {
  TempFolder folder;
  const long boundKb = long(4 * (64u << 20) + (32u << 20)) / 1024;
  MeasuredRun piped = RunImport({"-"}, "/dev/zero", 2048);
  EXPECT_EQ(piped.Status, 2);
  EXPECT_EQ(piped.Err, "golf-import: standard input is too large for a club\n");
  EXPECT_LE(piped.PeakKb, boundKb);
  MeasuredRun device = RunImport({"/dev/zero"}, "/dev/null", 2048);
  EXPECT_EQ(device.Status, 2);
  EXPECT_EQ(device.Err, "golf-import: /dev/zero is too large for a club's golfers\n");
  EXPECT_LE(device.PeakKb, boundKb);
}

TEST(ImportMemory, MemoryThatRunsOutIsAMessageAndExitTwo) {
  TempFolder folder;
  Generate("rows.csv", "KeyName\n", "a\n", "", InputSize);
  MeasuredRun run = RunImport({"rows.csv"}, "/dev/null", 48);
  EXPECT_EQ(run.Status, 2) << run.Err;
  EXPECT_EQ(run.Err, "golf-import: out of memory\n");
}

}  // namespace
