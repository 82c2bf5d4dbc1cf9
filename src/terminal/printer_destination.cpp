/*
 * Sends print jobs to a file or device opened for appending or, when the setting starts with a
 * bar, to the standard input of a shell command. The first write opens the job, later ones reuse
 * its descriptor, and ending the job closes it and collects the command's result. A negative Fd
 * means no job is open.
 */
#include "terminal/printer_destination.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "text/failure.h"

namespace {

bool IsCommand(const PrinterDestination& printer) {
  return !printer.Setting.empty() && printer.Setting[0] == '|';
}

std::string Place(const PrinterDestination& printer) {
  return "on printer " + printer.Setting;
}

// Waits for the print command; its exit status, or -1 when it did not exit normally.
int ReapCommand(PrinterDestination& printer) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(printer.Command, &status, 0);
  } while (result < 0 && errno == EINTR);
  printer.Command = -1;
  if (result < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void CloseJob(PrinterDestination& printer) {
  // The pipe is closed before the wait: a command reading to the end of its input would otherwise
  // never finish, and neither would the wait.
  if (printer.Fd >= 0) close(printer.Fd);
  printer.Fd = -1;
  if (printer.Command > 0) ReapCommand(printer);
}

[[noreturn]] void FailJob(PrinterDestination& printer, const char* message) {
  CloseJob(printer);
  Fail(message, Place(printer));
}

void StartCommand(PrinterDestination& printer) {
  // A print command that dies must give a write error, not end the program.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) Fail("Device unavailable", Place(printer));
  // The text after the bar is the command: "|cat" runs "cat".
  const char* command = printer.Setting.c_str() + 1;
  pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    Fail("Device unavailable", Place(printer));
  }
  if (child == 0) {
    // The command reads the job and must not write over the screen, nor hang on the terminal.
    dup2(pipeFds[0], STDIN_FILENO);
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    close_range(3, ~0U, 0);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    // Ignored signals stay ignored across exec, so the SIGPIPE setting made above would otherwise
    // pass to the command.
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP}) {
      sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setsid();
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    // Reached only when the shell cannot be started. _exit skips the parent's exit handlers and
    // buffered output, and EndPrintJob reads 127 as an unavailable device.
    _exit(127);
  }
  // With the read end left open here, writing to a dead command would fill the pipe and block
  // instead of failing.
  close(pipeFds[0]);
  printer.Fd = pipeFds[1];
  printer.Command = child;
}

void OpenJob(PrinterDestination& printer) {
  if (IsCommand(printer)) {
    StartCommand(printer);
    return;
  }
  printer.Fd =
      open(printer.Setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (printer.Fd < 0) Fail("Device unavailable", Place(printer));
}

}  // namespace

PrinterDestination PrinterFromEnvironment() {
  PrinterDestination printer;
  const char* setting = std::getenv("GOLF_PRINTER");
  printer.Setting = setting && *setting ? setting : "PRINTER.TXT";
  return printer;
}

void PrinterWrite(PrinterDestination& printer, std::string_view bytes) {
  if (printer.Fd < 0) OpenJob(printer);
  while (!bytes.empty()) {
    ssize_t written = write(printer.Fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      FailJob(printer, errno == ENOSPC || errno == EDQUOT ? "Disk full" : "Device I/O error");
    }
    // A write may take only part of the bytes: if 60 of 100 go out, the next turn sends the other
    // 40.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void EndPrintJob(PrinterDestination& printer) {
  if (printer.Fd >= 0 && close(printer.Fd) != 0 && errno == EIO) {
    // Reset first, so that CloseJob does not close the same descriptor number a second time.
    printer.Fd = -1;
    FailJob(printer, "Device I/O error");
  }
  printer.Fd = -1;
  if (printer.Command <= 0) return;
  // A command killed by a signal gives -1 and is reported as a device fault.
  int status = ReapCommand(printer);
  if (status == 0) return;
  // The shell's answer for a command it could not find or run.
  Fail(status == 126 || status == 127 ? "Device unavailable" : "Device fault", Place(printer));
}

// Ends the job without a report: the results of the close and of the command are dropped.
void ClosePrinter(PrinterDestination& printer) {
  CloseJob(printer);
}
