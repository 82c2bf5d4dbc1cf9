/*
 * Runs the built make_sample_club as a separate process and judges it by its exit status and the
 * GOLF.DAT it leaves. One test builds the club from the sample list and works out each handicap
 * again with ComputeHandicap from the stored rounds. The others expect a refusal, with an existing
 * file left at its size or no file made at all.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "handicap/compute_handicap.h"
#include "records/golfer_record.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"
#include "text/number_format.h"

namespace fs = std::filesystem;

namespace {

// The tool is built next to the tests folder: <build>/make_sample_club, <build>/tests/<tests>.
fs::path ToolPath() {
  // The link names the running test program, so the tool is found from any current folder. This
  // works on Linux only.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "make_sample_club";
}

// Found from the path this source was compiled under. If that path was relative, it holds only
// from the folder the compiler ran in.
fs::path ClubText() {
  return fs::path(__FILE__).parent_path() / "../../sample/club.txt";
}

int RunTool(const fs::path& club, const fs::path& data) {
  // The quotes keep a path with spaces as one argument. The result is the status from system, not
  // a plain exit code, so callers only compare it with 0.
  std::string command = "'" + ToolPath().string() + "' '" + club.string() + "' '" + data.string() +
                        "' >/dev/null 2>&1";
  return std::system(command.c_str());
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the lines that are neither blank nor comments, which gives the number of records to
// expect without asking the tool.
int GolferLines(const fs::path& club) {
  std::ifstream in(club);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] != '#') ++count;
  }
  return count;
}

class SampleClubTest : public testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before its body. Without this the refusal tests could pass with no tool
    // there, since a command not found also gives a status other than 0.
    ASSERT_TRUE(fs::exists(ToolPath())) << "build the make_sample_club target first";
  }
  TempFolder Folder;
};

TEST_F(SampleClubTest, BuildsTheClubWithTheProgramsHandicaps) {
  const fs::path data = Folder.Path / "GOLF.DAT";
  ASSERT_EQ(RunTool(ClubText(), data), 0);

  const std::vector<uint8_t> bytes = ReadBytes(data);
  const int golfers = GolferLines(ClubText());
  // Keeps the size check below from passing on an empty or unreadable list.
  ASSERT_GE(golfers, 10);
  ASSERT_EQ(bytes.size(), size_t(golfers) * GolferRecordLength);

  int marked = 0;
  for (const GolferRecord& record : DataFileRecords(bytes)) {
    SCOPED_TRACE(record.KeyName);

    EXPECT_EQ(record.KeyName, UpperCase(record.KeyName));
    EXPECT_EQ(record.KeyName.find('\0'), std::string::npos);
    EXPECT_EQ(record.Date.size(), 8u);
    EXPECT_EQ(record.Date[2], '-');
    // With at most 20, each counted round is also held in the record, and the handicap can be
    // worked out again from it.
    EXPECT_GE(record.TotalScores, 5);
    EXPECT_LE(record.TotalScores, 20);
    EXPECT_EQ(record.Reserved, decltype(record.Reserved){});
    EXPECT_TRUE(record.Mark == '*' || record.Mark == ' ');
    if (record.Mark == '*') ++marked;

    WorkLists lists;
    for (int k = 1; k <= RoundCount; ++k) {
      const Round& round = record.Rounds[k - 1];
      lists.ScoreList[k] = round.Score;
      lists.RatingList[k] = round.CourseRating;
      if (k > record.TotalScores) {
        EXPECT_EQ(round.Score, 0);
        EXPECT_EQ(round.CourseRating, 0);
      }
    }
    GolferRecord expected = record;
    // A value that ComputeHandicap must replace, so the comparison is never of the stored handicap
    // with its own copy.
    expected.Handicap = -999;
    ComputeHandicap(lists, expected);
    EXPECT_EQ(record.Handicap, expected.Handicap);
  }
  EXPECT_EQ(marked, 1);
}

TEST_F(SampleClubTest, RefusesToOverwriteAnExistingFile) {
  const fs::path data = Folder.Path / "GOLF.DAT";
  // The temporary stream closes at the end of this statement, so the 12 bytes are in the file
  // before the tool runs.
  std::ofstream(data) << "club records";
  EXPECT_NE(RunTool(ClubText(), data), 0);
  EXPECT_EQ(ReadBytes(data).size(), 12u);
}

TEST_F(SampleClubTest, RefusesABadListAndWritesNothing) {
  // Stands before each bad line, so the tool has a valid golfer it could already have written when
  // it meets the bad one. It is also the key the duplicate clashes with.
  const std::string good = "SMITH JOHN | 01-02-26 | Smith | John |  | 90/72 85/70";
  const std::vector<std::string> bad = {
      std::string(31, 'K') + " | 01-02-26 | Smith | John |  | 90/72",  // key of 31
      "SMITH ANN | 01-02-2026 | Smith | Ann |  | 90/72",               // date of 10
      "Smith John | 01-02-26 | Smith | John |  | 90/72",               // duplicate once upper
      "JONES AL | 01-02-26 | Jones | Al |  | 90",                      // no course rating
      "JONES AL | 01-02-26 | Jones | Al |  | ",                        // no scores
      "JONES AL | 01-02-26 | Jones | Al |  | 90/72 40000/72",          // beyond 16 bits
      "JONES AL | 01-02-26 | Jones | Al | x | 90/72",                  // unknown mark
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    const fs::path club = Folder.Path / "club.txt";
    std::ofstream(club) << "# test club\n" << good << "\n" << line << "\n";
    const fs::path data = Folder.Path / "GOLF.DAT";
    EXPECT_NE(RunTool(club, data), 0);
    // The next bad line relies on this too: a file left here would be reason enough for a refusal.
    EXPECT_FALSE(fs::exists(data));
  }
}

}  // namespace
