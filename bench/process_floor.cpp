/*
 * Runs programs to their end, moves the process into a temporary folder and back, and does the
 * bare work a run is timed against. The current folder is shared by the whole process: BenchFolder
 * sets it, and the programs RunProgram starts and the relative names in ProcessAndReplaceFloor go
 * by it.
 */
#include "process_floor.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "harness/golf_run.h"

extern char** environ;

int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first argument must be a path to the program.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status; -1 makes it count as failed in a test against
  // 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BenchFolder::BenchFolder() : Folder(MakeTempFolder()) {
  char here[4096];
  if (getcwd(here, sizeof here) != nullptr) Home = here;
  if (chdir(Folder.c_str()) != 0) std::abort();
}

BenchFolder::~BenchFolder() {
  // The process leaves the folder before it is removed.
  if (!Home.empty() && chdir(Home.c_str()) != 0) std::abort();
  RemoveFolder(Folder);
}

void ProcessAndReplaceFloor(const std::string& bytes) {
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

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  // With an even count this is the upper middle value: 1, 2, 3, 4 gives 3. The list must not be
  // empty.
  return times[times.size() / 2];
}
