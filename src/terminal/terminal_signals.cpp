// Signals while golf has the terminal: the flags, the wake pipe, and the crash reset.

#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_state.h"
#include "text/failure.h"

namespace terminal {

namespace {

// Shared with the signal handlers, so kept as file statics: the flags they raise, the pipe that
// wakes the key wait, and what a crash writes to give the terminal back.
volatile sig_atomic_t PendingSignal = 0;
volatile sig_atomic_t PendingResize = 0;
int WakeRead = -1;
int WakeWrite = -1;
termios SavedModes{};
bool HaveSavedModes = false;
volatile sig_atomic_t CrashRestoreArmed = 0;
char ResetSequence[512];
size_t ResetLength = 0;

// Every signal whose default dumps core, apart from SIGXCPU (ended as a terminating signal) and
// SIGXFSZ (ignored): SIGQUIT and SIGTRAP too, which a user or a stray breakpoint may send, and the
// terminal must come back all the same.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};

// Every signal whose default is to end the process, apart from SIGPIPE and SIGXFSZ, which are
// ignored: a print command that dies, or a file that may grow no further, gives a write error and
// the failure report, not the end of the program. SIGXCPU comes again until the hard limit, so
// the next key wait sees it.
std::vector<int> TerminatingSignals() {
  std::vector<int> signals = {SIGTERM, SIGHUP,    SIGINT,  SIGUSR1, SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGXCPU};
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

void Wake() {
  int saved = errno;
  if (WakeWrite >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(WakeWrite, &byte, 1);
  }
  errno = saved;
}

void OnTerminatingSignal(int signal) {
  PendingSignal = signal;
  Wake();
}

void OnResize(int) {
  PendingResize = 1;
  Wake();
}

// Async-signal-safe calls only: the terminal modes and the reset strings were saved at start.
void OnCrash(int signal) {
  if (CrashRestoreArmed) {
    if (HaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &SavedModes);
    [[maybe_unused]] ssize_t ignored = write(STDOUT_FILENO, ResetSequence, ResetLength);
  }
  raise(signal);  // the action is the default again (SA_RESETHAND)
}

// The action before is put in previous, when asked for.
void SetHandler(int signal, void (*handler)(int), int flags, struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, previous);
}

// Sets the handler unless the caller gave the signal an action of its own, which is put back.
bool SetHandlerOverDefault(int signal, void (*handler)(int), int flags) {
  struct sigaction previous {};
  SetHandler(signal, handler, flags, &previous);
  if (previous.sa_handler == SIG_DFL) return true;
  sigaction(signal, &previous, nullptr);
  return false;
}

}  // namespace

void InstallSignalHandlers(TerminalState& t) {
  // Restarted, so a signal never breaks off a record being written; it is acted on at the next
  // key wait, whose ppoll is interrupted all the same. A signal the caller set to be ignored
  // (nohup, a profiler's timer) is left as it is: all are blocked meanwhile, so that none comes
  // in the moment before its own action is back, and each takes one call, not a look and a call.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (int signal : TerminatingSignals()) {
    if (SetHandlerOverDefault(signal, OnTerminatingSignal, SA_RESTART)) {
      t.CaughtSignals.push_back(signal);
    }
  }
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  for (int signal : CrashSignals) SetHandler(signal, OnCrash, SA_RESETHAND);
  SetHandler(SIGPIPE, SIG_IGN, 0);
  SetHandlerOverDefault(SIGXFSZ, SIG_IGN, 0);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void RemoveSignalHandlers(TerminalState& t) {
  for (int signal : t.CaughtSignals) SetHandler(signal, SIG_DFL, 0);
  t.CaughtSignals.clear();
  for (int signal : CrashSignals) SetHandler(signal, SIG_DFL, 0);
  SetHandler(SIGWINCH, SIG_DFL, 0);
}

namespace {

void AppendToReset(const char* name) {
  const char* value = Capability(name);
  if (value == nullptr) return;
  std::string bytes = WithoutPadding(value);
  if (ResetLength + bytes.size() > sizeof ResetSequence) return;
  std::memcpy(ResetSequence + ResetLength, bytes.data(), bytes.size());
  ResetLength += bytes.size();
}

}  // namespace

// What a crash writes to give the terminal back: attributes and colours reset, the keypad and
// the alternate screen left, the cursor shown in its usual shape, last so that nothing after it
// changes the cursor again.
void PrepareResetSequence() {
  ResetLength = 0;
  AppendToReset("sgr0");
  AppendToReset("op");
  AppendToReset("rmkx");
  AppendToReset("rmcup");
  AppendToReset("cnorm");
  AppendToReset("Se");
  const char newLine[] = "\r\n";
  if (ResetLength + 2 <= sizeof ResetSequence) {
    std::memcpy(ResetSequence + ResetLength, newLine, 2);
    ResetLength += 2;
  }
}

void ArmCrashReset(bool armed) {
  CrashRestoreArmed = armed ? 1 : 0;
}

void SaveModesAndOpenWakePipe() {
  HaveSavedModes = tcgetattr(STDIN_FILENO, &SavedModes) == 0;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    WakeRead = wake[0];
    WakeWrite = wake[1];
  }
}

void CloseWakePipe() {
  int read = WakeRead, write = WakeWrite;
  WakeWrite = WakeRead = -1;
  if (read >= 0) close(read);
  if (write >= 0) close(write);
}

int WakeFd() {
  return WakeRead;
}

void DrainWakePipe() {
  char bytes[64];
  while (WakeRead >= 0 && read(WakeRead, bytes, sizeof bytes) > 0) {
  }
}

void CheckSignals() {
  if (PendingSignal) throw TerminalGone{128 + PendingSignal};
}

bool TakeResize() {
  if (!PendingResize) return false;
  PendingResize = 0;
  return true;
}

}  // namespace terminal
