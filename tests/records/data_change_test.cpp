#include "records/data_change.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "command_line/command_line.h"
#include "records/program_files.h"
#include "support/file_faults.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

namespace {

struct Change {
  std::istringstream Input{"sheet"};
  DataChange Data;
  int Plans = 0;
};

// A change of a folder without GOLF.DAT, so that the lock makes one, whose log another run
// appends to between the look and the lock: the plan made again under the lock refuses, and the
// folder sync that puts the new GOLF.DAT's name on the disk as the lock goes fails.
void RefusedOnceLocked(Change& change) {
  change.Data.Input = {"-", &change.Input, {100, "", ""}, [](std::string) {}};
  change.Data.Log = ChangeLog{PostingLogName, PostingLogFileNumber, 1000, "is too large"};
  change.Data.Plan = [&change](const std::vector<GolferRecord>&, std::string_view) {
    ChangePlan plan;
    if (++change.Plans == 1) {
      std::ofstream(PostingLogName) << "another run\n";
      plan.Records = {MakeGolfer("ABLE", "01-02-26", "Able", "Al")};
    } else {
      plan.Refused = true;
      FailNextCall(FileCallKind::Sync, EIO);
    }
    return plan;
  };
}

}  // namespace

// The lock's GOLF.DAT whose name may not last is a failure of the run, not a refusal that
// ends as if all were well on the disk.
TEST(DataChange, NameOfTheGolfDatMadeForTheLockNotSyncedIsAFailure) {
  TempFolder folder;
  ResetFileHooks();
  Change change;
  RefusedOnceLocked(change);
  const ChangeResult result = ChangeDataFile(change.Data);
  ResetFileHooks();
  EXPECT_EQ(change.Plans, 2);
  ASSERT_EQ(result.Outcome, ChangeOutcome::NotReplaced);
  EXPECT_EQ(ExitStatusOf(result.Outcome), ExitFileProblem);
  ASSERT_TRUE(result.What);
  EXPECT_EQ(ReplaceFailure(result, ChangeWords::Import),
            "golf-import: Device I/O error while writing the name of GOLF.DAT to the disk; "
            "GOLF.DAT has not been changed\n");
  EXPECT_EQ(std::filesystem::file_size(DataFileName), 0u);
}

// Without the fault the same run is the job's refusal.
TEST(DataChange, RefusalUnderTheLockIsTheJobs) {
  TempFolder folder;
  ResetFileHooks();
  Change change;
  RefusedOnceLocked(change);
  change.Data.Plan = [inner = change.Data.Plan, &change](const std::vector<GolferRecord>& records,
                                                         std::string_view log) {
    ChangePlan plan = inner(records, log);
    if (change.Plans == 2) ResetFileHooks();
    return plan;
  };
  const ChangeResult result = ChangeDataFile(change.Data);
  EXPECT_EQ(result.Outcome, ChangeOutcome::Refused);
  EXPECT_FALSE(result.What);
}

// The log as the plan under the lock sees it: read again, in pieces, only where it differs from
// what the look read, and planned again on any change, however small or far into it.
TEST(DataChange, ALogChangedBetweenTheLookAndTheLockIsPlannedAgain) {
  // Longer than one piece the reader takes at a time.
  std::string looked;
  while (looked.size() < 200000) looked += "posted\tline " + std::to_string(looked.size()) + "\n";
  struct Case {
    const char* What;
    std::optional<std::string> Then;  // the log under the lock; nothing: removed
  };
  std::string far = looked;
  far[150000] = far[150000] == 'x' ? 'y' : 'x';
  const Case cases[] = {
      {"unchanged", looked},
      {"a line appended", looked + "another run\n"},
      {"a byte changed past the first piece", far},
      {"cut short", looked.substr(0, 100000)},
      {"removed", std::nullopt},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ResetFileHooks();
    std::ofstream(PostingLogName, std::ios::binary) << looked;
    std::istringstream input("sheet");
    std::vector<std::string> seen;
    DataChange change;
    change.Input = {"-", &input, {100, "", ""}, [](std::string) {}};
    change.Log = ChangeLog{PostingLogName, PostingLogFileNumber, 1u << 20, "is too large"};
    change.Plan = [&](const std::vector<GolferRecord>&, std::string_view log) {
      seen.emplace_back(log);
      if (seen.size() == 1) {
        if (c.Then) {
          std::ofstream(PostingLogName, std::ios::binary) << *c.Then;
        } else {
          std::filesystem::remove(PostingLogName);
        }
      }
      ChangePlan plan;
      plan.Records = {MakeGolfer("ABLE", "01-02-26", "Able", "Al")};
      return plan;
    };
    const ChangeResult result = ChangeDataFile(change);
    EXPECT_EQ(result.Outcome, ChangeOutcome::Done) << c.What;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), looked) << c.What;
    const bool same = c.Then == looked;
    EXPECT_EQ(result.Replanned, !same) << c.What;
    ASSERT_EQ(seen.size(), same ? 1u : 2u) << c.What;
    if (!same) {
      EXPECT_EQ(seen.back(), c.Then.value_or("")) << c.What;
    }
  }
}

// GOLF.DAT is read again under the lock; records that differ from those looked at, by a byte
// or by a record more, are planned again, and a file left as it was is planned once, the
// records handed to both plans those of the file at the time.
TEST(DataChange, AGolfDatChangedBetweenTheLookAndTheLockIsPlannedAgain) {
  const std::vector<GolferRecord> looked = {MakeGolfer("ABLE", "01-02-26", "Able", "Al"),
                                            MakeGolfer("BAKER", "01-02-26", "Baker", "Bo")};
  std::vector<GolferRecord> renamed = looked;
  renamed[1].FirstName = FitField("Bob", FirstNameWidth);
  std::vector<GolferRecord> longer = looked;
  longer.push_back(MakeGolfer("COOK", "01-02-26", "Cook", "Cy"));
  struct Case {
    const char* What;
    std::vector<GolferRecord> Then;
    std::string Tail;  // bytes of a partial record after them
  };
  const Case cases[] = {
      {"unchanged", looked, ""},
      {"a byte of a name changed", renamed, ""},
      {"a golfer appended", longer, ""},
      {"only a partial record after them", looked, "PART"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ResetFileHooks();
    std::ofstream(DataFileName, std::ios::binary) << DataFileText(looked);
    std::istringstream input("sheet");
    std::vector<std::vector<GolferRecord>> seen;
    DataChange change;
    change.Input = {"-", &input, {100, "", ""}, [](std::string) {}};
    change.Plan = [&](const std::vector<GolferRecord>& records, std::string_view) {
      seen.push_back(records);
      if (seen.size() == 1) {
        std::ofstream(DataFileName, std::ios::binary) << DataFileText(c.Then) << c.Tail;
      }
      ChangePlan plan;
      plan.Records = records;
      plan.Records.push_back(MakeGolfer("DAVIS", "01-02-26", "Davis", "Di"));
      return plan;
    };
    const ChangeResult result = ChangeDataFile(change);
    EXPECT_EQ(result.Outcome, ChangeOutcome::Done) << c.What;
    const bool same = c.Then == looked;
    EXPECT_EQ(result.Replanned, !same) << c.What;
    ASSERT_EQ(seen.size(), same ? 1u : 2u) << c.What;
    EXPECT_EQ(seen.front(), looked) << c.What;
    EXPECT_EQ(seen.back(), c.Then) << c.What;
    EXPECT_EQ(result.Data.Records, c.Then) << c.What;
    std::vector<GolferRecord> written = c.Then;
    written.push_back(MakeGolfer("DAVIS", "01-02-26", "Davis", "Di"));
    std::ifstream file(DataFileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(bytes, DataFileText(written)) << c.What;
  }
}

// Another run made meanwhile what this one was to make: planned again under the lock, the change
// leaves GOLF.DAT as it is, and the file is not written again.
TEST(DataChange, ARunThatFindsItsChangeMadeUnderTheLockWritesNothing) {
  TempFolder folder;
  ResetFileHooks();
  const std::vector<GolferRecord> looked = {MakeGolfer("ABLE", "01-02-26", "Able", "Al")};
  std::vector<GolferRecord> wanted = looked;
  wanted.push_back(MakeGolfer("BAKER", "01-02-26", "Baker", "Bo"));
  std::ofstream(DataFileName, std::ios::binary) << DataFileText(looked);
  std::istringstream input("sheet");
  int plans = 0;
  DataChange change;
  change.Input = {"-", &input, {100, "", ""}, [](std::string) {}};
  struct stat made {};
  change.Plan = [&](const std::vector<GolferRecord>&, std::string_view) {
    if (++plans == 1) {
      std::ofstream(DataFileName, std::ios::binary) << DataFileText(wanted);
      EXPECT_EQ(stat(DataFileName, &made), 0);
    }
    ChangePlan plan;
    plan.Records = wanted;
    return plan;
  };
  const ChangeResult result = ChangeDataFile(change);
  struct stat after {};
  ASSERT_EQ(stat(DataFileName, &after), 0);
  EXPECT_EQ(after.st_ino, made.st_ino);
  EXPECT_EQ(plans, 2);
  EXPECT_TRUE(result.Replanned);
  EXPECT_EQ(result.Outcome, ChangeOutcome::Unchanged);
  EXPECT_FALSE(std::filesystem::exists(ImportNewFileName));
  std::ifstream file(DataFileName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), DataFileText(wanted));
}
