#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "import_run.h"
#include "support/file_faults.h"

// golf-import in a child process, which the file-call hook ends at its file call crashAt (0:
// never), under the power-loss mode; the child's wait status.
inline int ImportInChild(const std::vector<std::string>& args, long crashAt, PowerLoss mode) {
  pid_t pid = fork();
  if (pid == 0) {
    ResetFileHooks();
    FileHooks.PowerLossMode = mode;
    if (crashAt != 0) FileHooks.CrashAtCall = FileHooks.Calls + crashAt;
    _exit(Import(args).Status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

inline bool EndedBy(int status, int code) {
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}
