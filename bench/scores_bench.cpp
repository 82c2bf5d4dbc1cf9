// golf-import --scores as the secretary runs it after a competition, a process started on a sheet
// of 150 golfers' rounds posted to a full club of 1000, beside the least such a run must do: start
// a process and replace GOLF.DAT durably once.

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

constexpr int ClubSize = 1000;

// One round for each of golfers 1 to count.
std::string ResultsSheet(int count) {
  std::string sheet = "KeyName,Score,CourseRating\r\n";
  for (int n = 1; n <= count; ++n) {
    const std::string key = ClubGolfer(n).KeyName;
    sheet += key.substr(0, key.find_last_not_of(' ') + 1) + "," + std::to_string(75 + n % 20) +
             ",71\r\n";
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

// A folder of its own, the club's GOLF.DAT and the sheet in it.
struct ClubFolder {
  explicit ClubFolder(int posted) : folder(MakeTempFolder()) {
    WriteFileBytes(folder + "/GOLF.DAT", ClubFile(ClubSize));
    WriteFileBytes(folder + "/results.csv", ResultsSheet(posted));
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) home = here;
    if (chdir(folder.c_str()) != 0) std::abort();
  }
  ~ClubFolder() {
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

// The least a posting does: a process started and ended, and the new file written, synced,
// renamed and the folder synced.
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

// The posting and its floor in turn, 15 times each, so that a machine shared with other work
// weighs on both alike; the same sheet each time, so --again, and the log grows by one posting a
// run, as a season's does.
void BM_PostScoresAgainstFloor(benchmark::State& state) {
  ClubFolder club(static_cast<int>(state.range(0)));
  const std::string bytes(size_t(ClubSize) * GolferRecordLength, ' ');
  std::vector<double> posting;
  std::vector<double> floor;
  int failed = 0;
  for (auto _ : state) {
    for (int k = 0; k < 15; ++k) {
      auto start = std::chrono::steady_clock::now();
      Floor(bytes);
      floor.push_back(Milliseconds(start));
      start = std::chrono::steady_clock::now();
      failed += RunProgram({GOLF_IMPORT, "--scores", "results.csv", "--again"}) != 0;
      posting.push_back(Milliseconds(start));
    }
  }
  if (failed > 0) state.SkipWithError("golf-import --scores failed");
  state.counters["posting_ms"] = Median(posting);
  state.counters["floor_ms"] = Median(floor);
  state.counters["ratio"] = Median(posting) / Median(floor);
}
BENCHMARK(BM_PostScoresAgainstFloor)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
