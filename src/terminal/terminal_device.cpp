// The terminal device: taking the terminal over and giving it back, and the Device calls, which
// the files beside this one carry out (signals, drawing, the keyboard, the printer).

#include "terminal/terminal_device.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <clocale>
#include <cstdlib>

#include "console/keys.h"
#include "files/owned_fd.h"
#include "printer/printer_destination.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_draw.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_state.h"
#include "terminal/terminal_type.h"
#include "text/failure.h"

using namespace terminal;

namespace {

// A screen that will not be used, given up with nothing sent: curses would send its start-up
// strings as it lets go, so they go to /dev/null, and the modes it set are put back. Should that
// fail, the screen is left to the end of the process rather than let a byte through.
void AbandonScreen(SCREEN* screen, const termios* modes) {
  {
    OwnedFd terminal(dup(STDOUT_FILENO), CloseBy::System);
    OwnedFd nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC), CloseBy::System);
    if (terminal.Fd >= 0 && nowhere.Fd >= 0 && dup2(nowhere.Fd, STDOUT_FILENO) >= 0) {
      delscreen(screen);
      dup2(terminal.Fd, STDOUT_FILENO);
    }
  }
  if (modes != nullptr) tcsetattr(STDOUT_FILENO, TCSANOW, modes);
}

void Restore(TerminalState& t) {
  if (!t.Active) return;
  t.Active = false;
  ArmCrashReset(false);
  if (t.NoticeShown) {
    erase();  // left from the notice: a terminal without an alternate screen keeps no trace of it
    refresh();
  }
  curs_set(1);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  endwin();
  // The terminal's own cursor shape, last: nothing after it changes the cursor again.
  if (t.CursorReset != nullptr && t.CursorShape != -1) WriteControl(t.CursorReset);
}

}  // namespace

TerminalDevice::TerminalDevice(const std::string& spoolAccessModel)
    : State(std::make_unique<TerminalState>()) {
  TerminalState& t = *State;
  // The character type only: numbers and messages keep to the C locale.
  std::setlocale(LC_CTYPE, "");
  if (auto refusal = NoTerminalRefusal()) throw TerminalRefusal{*refusal};
  termios outputModes{};
  bool haveOutputModes = tcgetattr(STDOUT_FILENO, &outputModes) == 0;
  SaveModesAndOpenWakePipe();
  // Before curses starts, so that it leaves these signals to us.
  InstallSignalHandlers(t);
  // The terminal type is judged on the entry that curses loads here, so that it is read once.
  {
#if defined(__SANITIZE_ADDRESS__)
    // Curses keeps a little of a start that fails (an unknown type) for good; the refusal ends
    // the process straight after.
    __lsan::ScopedDisabler keptByCurses;
#endif
    t.Screen = newterm(nullptr, stdout, stdin);
  }
  if (auto refusal = TerminalTypeRefusal(t.Screen != nullptr)) {
    if (t.Screen != nullptr) AbandonScreen(t.Screen, haveOutputModes ? &outputModes : nullptr);
    t.Screen = nullptr;
    RemoveSignalHandlers(t);
    CloseWakePipe();
    throw TerminalRefusal{*refusal};
  }
  set_term(t.Screen);
  t.Active = true;
  // Until its screen has once been left and taken back, ncurses gives the terminal each cursor
  // movement of an update as a write of its own: some fifty for the menu. Left before anything
  // has been sent and taken straight back, it sends a whole update in one write. Taken back at
  // once: taken back after the colours are started, it would reset the terminal's palette.
  endwin();
  doupdate();
  raw();  // Ctrl+C arrives as a key, for the line entry's *Break*
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);  // every byte of a character as it came
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  typeahead(-1);  // no look at the keyboard in the middle of every screen update
  // Esc alone must be seen at once, yet escape sequences still recognised.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  PrepareColours(t);
  PrepareNamedKeys(t);
  PrepareAlternateKeys();
  t.CursorStyle = Capability("Ss");
  t.CursorReset = Capability("Se");
  PrepareResetSequence();
  ArmCrashReset(true);
  t.Printer = PrinterFromEnvironment();
  t.Printer.AccessModel = spoolAccessModel;
  t.Printer.Signals = {CheckSignals, WakeFd, DrainWakePipe};
  t.ClockShown = Now();
  // A new stdscr counts as changed, which would make the first key poll refresh it. It is as
  // blank as curses' picture of the screen, so it is marked unchanged, and the first frame is the
  // first thing shown.
  untouchwin(stdscr);
}

TerminalDevice::~TerminalDevice() {
  TerminalState& t = *State;
  // The terminal first: a print command still running may take a moment to end.
  Restore(t);
  ClosePrinter(t.Printer);
  if (t.Screen != nullptr) delscreen(t.Screen);
  RemoveSignalHandlers(t);
  CloseWakePipe();
}

void TerminalDevice::Present(const ScreenModel& screen) {
  Draw(*State, screen);
}

std::string TerminalDevice::PollKey() {
  TerminalState& t = *State;
  HandleResize(t);
  for (;;) {
    Input input = ReadInput(t);
    if (input.What == Input::Kind::None) return "";
    if (IsResize(input)) {
      Redraw(t);
      continue;
    }
    std::string key = KeyText(t, input);
    if (TooSmall()) {
      // Esc is the way out of the notice; nothing is being written at a key wait.
      if (key == EscKey) throw TerminalGone{0};
      continue;  // other keys typed while the notice shows are dropped
    }
    if (key.empty()) beep();  // a character the PC keyboard cannot type
    return key;
  }
}

void TerminalDevice::WaitForKeyOrTick() {
  Wait(*State, true);
}

void TerminalDevice::WaitForKey() {
  Wait(*State, false);
}

void TerminalDevice::Beep() {
  State->BeepPending = true;
}

std::tm TerminalDevice::LocalTime() {
  State->ClockShown = Now();
  std::tm local{};
  localtime_r(&State->ClockShown, &local);
  return local;
}

std::chrono::steady_clock::time_point TerminalDevice::SteadyTime() {
  return std::chrono::steady_clock::now();
}

void TerminalDevice::PrinterWrite(std::string_view bytes) {
  ::PrinterWrite(State->Printer, bytes);
}

void TerminalDevice::EndPrintJob() {
  ::EndPrintJob(State->Printer);
}
