// golf-export on a data file far larger than a club's: every format reads it a record at a time,
// in memory that does not grow with the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_fixtures.h"
#include "support/measured_run.h"

namespace {

// The built golf-export with args, its output discarded, within an address space of 512 MB.
MeasuredRun RunExportBinary(const std::vector<std::string>& args) {
  return RunMeasured(GOLF_EXPORT_BINARY, args, "/dev/null", 512);
}

TEST(ExportMemory, EveryFormatReadsAFileOfAnySizeInMemoryThatDoesNotGrowWithIt) {
  TempFolder folder;
  // 60 MB of records of distinct keys (the check remembers keys), then a partial one.
  const std::vector<GolferRecord> block = NumberedGolfers(1000);
  {
    std::ofstream file("GOLF.DAT", std::ios::binary);
    for (int copy = 0; copy < 283; ++copy) {
      std::vector<GolferRecord> keyed = block;
      for (GolferRecord& record : keyed) {
        record.KeyName[25] = char('A' + copy % 26);
        record.KeyName[26] = char('A' + copy / 26);
      }
      const std::vector<uint8_t> bytes = DataFileBytes(keyed);
      file.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    file << "partial";
  }
  struct Case {
    const char* Option;
    int Status;
  };
  for (const Case& c :
       std::vector<Case>{{"--csv", 0}, {"--json", 0}, {"--check", 1}, {"--html", 2}}) {
    MeasuredRun run = RunExportBinary({c.Option});
    EXPECT_EQ(run.Status, c.Status) << c.Option;
    EXPECT_LE(run.PeakKb, 16 * 1024) << c.Option;
  }
}

}  // namespace
