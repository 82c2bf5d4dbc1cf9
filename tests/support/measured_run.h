#pragma once

// A built program run in a child within a bound address space (so that a fault takes the test
// down, not the machine), with the most resident memory it had.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct MeasuredRun {
  int Status = -1;
  long PeakKb = 0;  // the most resident memory the child had
  std::string Err;
};

// binary with args in the current folder: standard input from the file input, output thrown
// away, standard error kept (in stderr.txt) for the run's Err.
inline MeasuredRun RunMeasured(const char* binary, const std::vector<std::string>& args,
                               const std::string& input, long limitMb) {
  pid_t child = fork();
  if (child == 0) {
    int in = open(input.c_str(), O_RDONLY);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(null, 1);
    dup2(err, 2);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = rlim_t(limitMb) << 20;
    setrlimit(RLIMIT_AS, &limit);
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  MeasuredRun run;
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.PeakKb = usage.ru_maxrss;
  std::ifstream err("stderr.txt");
  run.Err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}
