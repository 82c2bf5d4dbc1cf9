// golf-import of a club's sheet as the secretary runs it, a process started on a CSV of 1000
// golfers with their rounds, beside the least such a run must do: start a process and replace
// GOLF.DAT durably once.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "harness/golf_run.h"
#include "records/golfer_record.h"

extern char** environ;

namespace {

// The sheet of golfers 1 to count, as golf-export names its columns, every round given.
std::string ClubSheet(int count) {
  std::string sheet = "KeyName,Date,LastName,FirstName,Marked,TotalScores";
  for (int k = 1; k <= RoundCount; ++k)
    sheet += ",Score" + std::to_string(k) + ",CourseRating" + std::to_string(k);
  sheet += "\r\n";
  for (int n = 1; n <= count; ++n) {
    GolferRecord golfer = ClubGolfer(n);
    auto text = [](const std::string& field) {
      return field.substr(0, field.find_last_not_of(' ') + 1);
    };
    sheet += text(golfer.KeyName) + ",10-04-26," + text(golfer.LastName) + "," +
             text(golfer.FirstName) + ",,20";
    for (int k = 0; k < RoundCount; ++k) {
      sheet += "," + std::to_string(80 + (n + k) % 25) + "," + std::to_string(68 + k % 6);
    }
    sheet += "\r\n";
  }
  return sheet;
}

// Runs the program with its output thrown away and waits for it.
void RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
}

// A folder of its own for the run, the sheet in it.
struct SheetFolder {
  explicit SheetFolder(int count) : folder(MakeTempFolder()) {
    WriteFileBytes(folder + "/club.csv", ClubSheet(count));
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) home = here;
    if (chdir(folder.c_str()) != 0) std::abort();
  }
  ~SheetFolder() {
    if (!home.empty() && chdir(home.c_str()) != 0) std::abort();
    RemoveFolder(folder);
  }
  std::string folder;
  std::string home;
};

void BM_ImportSheet(benchmark::State& state) {
  SheetFolder sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::remove("GOLF.DAT");
    state.ResumeTiming();
    RunProgram({GOLF_IMPORT, "club.csv"});
  }
  if (ReadFileBytes("GOLF.DAT").size() != size_t(state.range(0)) * GolferRecordLength)
    state.SkipWithError("golf-import did not write the club");
}
BENCHMARK(BM_ImportSheet)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A process started and ended, and the new file written, synced, renamed and the folder synced.
void BM_ImportFloor(benchmark::State& state) {
  SheetFolder sheet(0);
  const std::string bytes(size_t(state.range(0)) * GolferRecordLength, ' ');
  for (auto _ : state) {
    RunProgram({"/bin/true"});
    int fd = open("GOLFIMP.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
    fdatasync(fd);
    close(fd);
    rename("GOLFIMP.DAT", "GOLF.DAT");
    int folder = open(".", O_RDONLY | O_DIRECTORY);
    fsync(folder);
    close(folder);
  }
}
BENCHMARK(BM_ImportFloor)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
