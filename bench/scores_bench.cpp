// golf-import --scores as the secretary runs it after a competition, a process started on a sheet
// of 150 golfers' rounds posted to a full club of 1000, beside the least such a run must do: start
// a process and replace GOLF.DAT durably once.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The same sheet each time, so --again; the log grows by one posting a run, as a season's does.
void BM_PostScores(benchmark::State& state) {
  ClubFolder club(static_cast<int>(state.range(0)));
  int failed = 0;
  for (auto _ : state) {
    failed += RunProgram({GOLF_IMPORT, "--scores", "results.csv", "--again"}) != 0;
  }
  if (failed > 0) state.SkipWithError("golf-import --scores failed");
}
BENCHMARK(BM_PostScores)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

// A process started and ended, and the new file written, synced, renamed and the folder synced.
void BM_PostScoresFloor(benchmark::State& state) {
  ClubFolder club(0);
  const std::string bytes(size_t(ClubSize) * GolferRecordLength, ' ');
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
BENCHMARK(BM_PostScoresFloor)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
