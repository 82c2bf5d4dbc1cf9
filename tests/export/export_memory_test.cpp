// golf-export on a data file far larger than a club's: every format reads it a record at a time,
// in memory that does not grow with the file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "export_fixtures.h"

namespace {

struct ChildRun {
  int Status = -1;
  long PeakKb = 0;
};

// The built golf-export with args, its output discarded, within an address space of 512 MB.
ChildRun RunExportBinary(const std::vector<std::string>& args) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = rlim_t(512) << 20;
    setrlimit(RLIMIT_AS, &limit);
    std::vector<char*> argv{const_cast<char*>(GOLF_EXPORT_BINARY)};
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
  return run;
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
    ChildRun run = RunExportBinary({c.Option});
    EXPECT_EQ(run.Status, c.Status) << c.Option;
    EXPECT_LE(run.PeakKb, 16 * 1024) << c.Option;
  }
}

}  // namespace
