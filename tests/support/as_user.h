#pragma once

// A step run as another user, for the tests of who may use the files (they run as the
// superuser).

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

// Runs step in a child process as user uid, of primary group gid and the supplementary groups;
// the child's exit status (99 when it could not become that user).
inline int AsUser(uid_t uid, gid_t gid, std::vector<gid_t> groups,
                  const std::function<int()>& step) {
  pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
      _exit(99);
    }
    _exit(step());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
