// golf-import of a club's sheet as the secretary runs it, a process started on a CSV of 1000
// golfers with their rounds, beside the least such a run must do: start a process and replace
// GOLF.DAT durably once.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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

// Runs the program with its output thrown away; its exit status.
int RunProgram(const std::vector<std::string>& args) {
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
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

// The least the import does: a process started and ended, and the new file written, synced,
// renamed over the old one and the folder synced.
void Floor(const std::string& bytes) {
  RunProgram({"/bin/true"});
  int fd = open("GOLFNEW.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
  fdatasync(fd);
  close(fd);
  rename("GOLFNEW.DAT", "FLOOR.DAT");
  int folder = open(".", O_RDONLY | O_DIRECTORY);
  fsync(folder);
  close(folder);
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The import into an empty folder and its floor in turn, 31 times each, so that a machine shared
// with other work weighs on both alike.
void BM_ImportAgainstFloor(benchmark::State& state) {
  const int golfers = static_cast<int>(state.range(0));
  SheetFolder sheet(golfers);
  const std::string bytes(size_t(golfers) * GolferRecordLength, ' ');
  std::vector<double> import;
  std::vector<double> floor;
  int failed = 0;
  for (auto _ : state) {
    for (int k = 0; k < 31; ++k) {
      std::remove("GOLF.DAT");
      auto start = std::chrono::steady_clock::now();
      Floor(bytes);
      floor.push_back(Milliseconds(start));
      start = std::chrono::steady_clock::now();
      failed += RunProgram({GOLF_IMPORT, "club.csv"}) != 0;
      import.push_back(Milliseconds(start));
      failed += ReadFileBytes("GOLF.DAT").size() != size_t(golfers) * GolferRecordLength;
    }
  }
  if (failed > 0) state.SkipWithError("golf-import did not write the club");
  state.counters["import_ms"] = Median(import);
  state.counters["floor_ms"] = Median(floor);
  state.counters["ratio"] = Median(import) / Median(floor);
}
BENCHMARK(BM_ImportAgainstFloor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
