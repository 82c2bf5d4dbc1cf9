#include "printer/printer_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "files/file_calls.h"
#include "files/files.h"
#include "files/owned_fd.h"
#include "text/failure.h"

namespace {

using std::chrono::milliseconds;

// A command asked to stop gets this long before it is killed.
constexpr milliseconds EndGrace{1000};

bool IsCommand(const PrinterDestination& printer) {
  return !printer.Setting.empty() && printer.Setting[0] == '|';
}

std::string Place(const PrinterDestination& printer) {
  return "on printer " + printer.Setting;
}

milliseconds MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return milliseconds(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Sleeps until fd reports one of events, at most the bound (looked at once at least); false when
// the bound passed. With signals, a terminating signal ends the program here (the wake pipe breaks
// the sleep).
bool WaitOn(int fd, short events, milliseconds bound, const PrinterSignals* signals) {
  milliseconds deadline = MonotonicNow() + bound;
  for (;;) {
    if (signals != nullptr && signals->Check != nullptr) signals->Check();
    milliseconds left = std::max(milliseconds(0), deadline - MonotonicNow());
    timespec timeout{static_cast<time_t>(left.count() / 1000),
                     static_cast<long>(left.count() % 1000) * 1000000L};
    int wake = signals != nullptr && signals->WakeFd != nullptr ? signals->WakeFd() : -1;
    pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
    int result = ppoll(fds, 2, &timeout, nullptr);
    if (result < 0) {
      if (errno == EINTR) continue;
      return true;  // the call that follows tells what is wrong
    }
    if (fds[1].revents != 0 && signals->DrainWake != nullptr) signals->DrainWake();
    if (fds[0].revents != 0) return true;
    if (result == 0 && left.count() == 0) return false;
  }
}

// The command's exit status once it has ended, or -1 when it did not exit normally.
int Reap(PrinterDestination& printer) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(printer.Command, &status, 0);
  } while (result < 0 && errno == EINTR);
  printer.Command = -1;
  if (printer.CommandEnd >= 0) close(printer.CommandEnd);
  printer.CommandEnd = -1;
  if (result < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Waits for the command to end, at most the bound; its status, or nullopt when it still runs.
// Without a pidfd (an old kernel) only a bound of 0 is kept; any other wait is waitpid's.
std::optional<int> ReapWithin(PrinterDestination& printer, milliseconds bound, bool signals) {
  if (printer.CommandEnd >= 0) {
    const PrinterSignals* watched = signals ? &printer.Signals : nullptr;
    if (!WaitOn(printer.CommandEnd, POLLIN, bound, watched)) return std::nullopt;
  } else if (bound.count() == 0) {
    siginfo_t info{};
    int flags = WEXITED | WNOHANG | WNOWAIT;
    if (waitid(P_PID, static_cast<id_t>(printer.Command), &info, flags) == 0 && info.si_pid == 0) {
      return std::nullopt;  // still running; a failed look means there is nothing to wait for
    }
  }
  return Reap(printer);
}

// The command and whatever it started (its own process group): asked to stop, then killed.
void EndCommand(PrinterDestination& printer) {
  if (printer.Command <= 0) return;
  kill(-printer.Command, SIGTERM);
  if (!ReapWithin(printer, EndGrace, false)) {
    kill(-printer.Command, SIGKILL);
    Reap(printer);
  }
}

// Nothing of the job's output is taken any further; a command still running is ended.
void CloseJob(PrinterDestination& printer) {
  if (printer.Fd >= 0) SysClose(printer.Fd);
  printer.Fd = -1;
  if (printer.Command > 0 && !ReapWithin(printer, milliseconds(0), false)) EndCommand(printer);
}

[[noreturn]] void FailJob(PrinterDestination& printer, const char* message) {
  CloseJob(printer);
  Fail(message, Place(printer));
}

// What an ended command's status says of the job.
void CheckCommandStatus(PrinterDestination& printer, int status) {
  if (status == 0) return;
  // The shell's answer for a command it could not find or run.
  Fail(status == 126 || status == 127 ? "Device unavailable" : "Device fault", Place(printer));
}

// The command's end after its input has closed, as long as the timeout allows.
void AwaitCommand(PrinterDestination& printer) {
  std::optional<int> status = ReapWithin(printer, printer.Timeout, true);
  if (!status) FailJob(printer, "Device timeout");
  CheckCommandStatus(printer, *status);
}

void StartCommand(PrinterDestination& printer) {
  // A print command that dies must give a write error, not end the program.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) Fail("Device unavailable", Place(printer));
  // A pipe's ends lose nothing when closed: closed straight, on every way out.
  OwnedFd readEnd(pipeFds[0], CloseBy::System);
  OwnedFd writeEnd(pipeFds[1], CloseBy::System);
  const char* command = printer.Setting.c_str() + 1;
  pid_t child = fork();
  if (child < 0) Fail("Device unavailable", Place(printer));
  if (child == 0) {
    // The command reads the job and must not write over the screen, nor hang on the terminal.
    dup2(readEnd.Fd, STDIN_FILENO);
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    close_range(3, ~0U, 0);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP}) {
      sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setsid();  // its own process group, which is ended with it
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
  }
  readEnd.Close();
  // Only golf's end waits without blocking; the command reads as it always does.
  fcntl(writeEnd.Fd, F_SETFL, fcntl(writeEnd.Fd, F_GETFL) | O_NONBLOCK);
  printer.Fd = writeEnd.Release();
  printer.Command = child;
  printer.CommandEnd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
}

// True when the named file would be made in the current folder.
bool InThisFolder(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return true;
  struct stat folder {};
  struct stat here {};
  return SysStat(slash == 0 ? "/" : name.substr(0, slash).c_str(), &folder) == 0 &&
         SysStat(".", &here) == 0 && folder.st_dev == here.st_dev && folder.st_ino == here.st_ino;
}

void OpenJob(PrinterDestination& printer) {
  if (IsCommand(printer)) {
    StartCommand(printer);
    return;
  }
  // Without blocking: a FIFO with no reader is unavailable at once, not a wait for good. The
  // default spool file is golf's own, so a symbolic link planted in its place is not followed.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (printer.DefaultSpool) flags |= O_NOFOLLOW;
  // A link the user named to a file not there yet makes that file, as it always has.
  Creation how;
  how.ThroughLink = !printer.DefaultSpool;
  // A spool file beside the data is no more open to others than the data.
  if (InThisFolder(printer.Setting)) how.AccessModel = printer.AccessModel;
  printer.Fd = OpenOrCreate(printer.Setting, flags, how);
  if (printer.Fd < 0) Fail("Device unavailable", Place(printer));
}

// Where an ordinary file ends before a write (appended to, it is its size), so that a write that
// fails can be cut back; -1 for anything else.
off_t FileEnd(int fd) {
  struct stat status {};
  if (SysFstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return status.st_size;
}

}  // namespace

PrinterDestination PrinterFromEnvironment() {
  PrinterDestination printer;
  const char* setting = std::getenv("GOLF_PRINTER");
  printer.DefaultSpool = setting == nullptr || *setting == '\0';
  printer.Setting = printer.DefaultSpool ? "PRINTER.TXT" : setting;
  return printer;
}

void PrinterWrite(PrinterDestination& printer, std::string_view bytes) {
  if (printer.Fd < 0) OpenJob(printer);
  off_t before = FileEnd(printer.Fd);
  while (!bytes.empty()) {
    ssize_t written = SysAppend(printer.Fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      if (!WaitOn(printer.Fd, POLLOUT, printer.Timeout, &printer.Signals)) {
        FailJob(printer, "Device timeout");
      }
      continue;
    }
    int error = errno;
    if (before >= 0) [[maybe_unused]]
      int ignored = SysTruncate(printer.Fd, before);
    if (printer.Command > 0) {
      // A command that stopped reading says why in its status, which comes first.
      SysClose(printer.Fd);
      printer.Fd = -1;
      AwaitCommand(printer);
    }
    FailJob(printer, error == ENOSPC || error == EDQUOT || error == EFBIG ? "Disk full"
                                                                          : "Device I/O error");
  }
}

void EndPrintJob(PrinterDestination& printer) {
  if (printer.Fd >= 0 && SysClose(printer.Fd) != 0 && errno == EIO) {
    printer.Fd = -1;
    FailJob(printer, "Device I/O error");
  }
  printer.Fd = -1;
  if (printer.Command > 0) AwaitCommand(printer);
}

void ClosePrinter(PrinterDestination& printer) {
  CloseJob(printer);
}
