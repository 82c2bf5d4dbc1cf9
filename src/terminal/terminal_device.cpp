#include "terminal/terminal_device.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/failure.h"
#include "terminal/terminal_glyphs.h"
#include "terminal/terminal_keys.h"

namespace {

struct Glyph {
  bool Unicode = false;  // the terminal's locale can show the glyph itself
  wchar_t Character = L' ';
  GlyphFallback Fallback;
};

// The terminal's state; there is only one terminal.
struct TerminalState {
  SCREEN* Screen = nullptr;
  bool Active = false;
  int InputFd = STDIN_FILENO;
  int OutputFd = STDOUT_FILENO;
  std::array<Glyph, 256> Glyphs{};
  bool Colours = false;
  bool SixteenColours = false;
  bool DefaultPairIsPc = false;    // pair 0 is light grey on black
  std::array<short, 256> Pairs{};  // by foreground * 16 + background; 0: not yet made
  int NextPair = 1;
  const char* CursorStyle = nullptr;  // terminfo Ss, when the terminal can set the shape
  int CursorMode = -1;                // the curs_set value in force
  int CursorShape = -1;               // the Ss value in force
  bool NoticeShown = false;
  std::vector<std::pair<int, std::string>> NamedKeys;  // Ctrl+Left and the like
  bool HaveLookahead = false;  // a key read while checking for input, not yet taken
  int LookaheadResult = ERR;
  wint_t LookaheadValue = 0;
};

TerminalState T;

// Shared with the signal handlers.
volatile sig_atomic_t PendingSignal = 0;
volatile sig_atomic_t PendingResize = 0;
int WakeRead = -1;
int WakeWrite = -1;
termios SavedModes{};
bool HaveSavedModes = false;
volatile sig_atomic_t CrashRestoreArmed = 0;
char ResetSequence[512];
size_t ResetLength = 0;

constexpr int TerminatingSignals[] = {SIGTERM, SIGHUP, SIGINT};
// SIGQUIT too: it dumps core like a crash, and the terminal must come back all the same.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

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
    if (HaveSavedModes) tcsetattr(T.InputFd, TCSANOW, &SavedModes);
    [[maybe_unused]] ssize_t ignored = write(T.OutputFd, ResetSequence, ResetLength);
  }
  raise(signal);  // the action is the default again (SA_RESETHAND)
}

void SetHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void InstallSignalHandlers() {
  // Restarted, so a signal never breaks off a record being written; it is acted on at the next
  // key wait, whose ppoll is interrupted all the same.
  for (int signal : TerminatingSignals) SetHandler(signal, OnTerminatingSignal, SA_RESTART);
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  for (int signal : CrashSignals) SetHandler(signal, OnCrash, SA_RESETHAND);
  // A print command that dies gives a write error, not the end of the program.
  SetHandler(SIGPIPE, SIG_IGN, 0);
}

void RemoveSignalHandlers() {
  for (int signal : TerminatingSignals) SetHandler(signal, SIG_DFL, 0);
  for (int signal : CrashSignals) SetHandler(signal, SIG_DFL, 0);
  SetHandler(SIGWINCH, SIG_DFL, 0);
}

void AppendCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
  // Padding such as $<2> is for curses to interpret; written raw it would show as text.
  for (const char* c = value; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end != nullptr) {
        c = end;
        continue;
      }
    }
    if (ResetLength == sizeof ResetSequence) return;
    ResetSequence[ResetLength++] = *c;
  }
}

// What a crash writes to give the terminal back: attributes and colours reset, the cursor
// shown in its usual shape, the keypad and the alternate screen left.
void PrepareResetSequence() {
  ResetLength = 0;
  AppendCapability("sgr0");
  AppendCapability("op");
  AppendCapability("cnorm");
  AppendCapability("Se");
  AppendCapability("rmkx");
  AppendCapability("rmcup");
  const char newLine[] = "\r\n";
  if (ResetLength + 2 <= sizeof ResetSequence) {
    std::memcpy(ResetSequence + ResetLength, newLine, 2);
    ResetLength += 2;
  }
}

void PrepareGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = T.Glyphs[byte];
    glyph.Character = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(byte)));
    glyph.Fallback = FallbackGlyph(static_cast<uint8_t>(byte));
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    glyph.Unicode = std::wcrtomb(bytes, glyph.Character, &state) != static_cast<size_t>(-1) &&
                    wcwidth(glyph.Character) == 1;
  }
}

void PrepareNamedKeys() {
  for (std::string_view name : ExtendedKeyNames()) {
    std::string capability(name);
    const char* definition = tigetstr(capability.c_str());
    if (definition == nullptr || definition == reinterpret_cast<const char*>(-1)) continue;
    int code = key_defined(definition);
    if (code > 0) T.NamedKeys.emplace_back(code, *KeyTextForKeyName(name));
  }
}

// A terminal that ignores the keypad-mode request sends the other form of the cursor and
// editing keys; both forms are known, so an arrow never arrives as Esc and two letters.
void PrepareAlternateKeys() {
  struct Alternate {
    const char* Sequence;
    int Code;
  };
  static const Alternate alternates[] = {
      {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},
      {"\x1b[D", KEY_LEFT},   {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},
      {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},   {"\x1b[H", KEY_HOME},
      {"\x1b[F", KEY_END},    {"\x1bOH", KEY_HOME},   {"\x1bOF", KEY_END},
      {"\x1b[1~", KEY_HOME},  {"\x1b[4~", KEY_END},   {"\x1b[7~", KEY_HOME},
      {"\x1b[8~", KEY_END},   {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},
      {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE}, {"\x1bOP", KEY_F(1)},
      {"\x1bOQ", KEY_F(2)},   {"\x1bOR", KEY_F(3)},   {"\x1bOS", KEY_F(4)},
      {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)},
      {"\x1b[14~", KEY_F(4)}, {"\x1b[Z", KEY_BTAB},
  };
  for (const Alternate& a : alternates) {
    if (key_defined(a.Sequence) == 0) define_key(a.Sequence, a.Code);
  }
}

void PrepareColours() {
  if (!has_colors() || start_color() != OK) return;
  T.Colours = true;
  T.SixteenColours = COLORS >= 16;
  T.DefaultPairIsPc = assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK;
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to curses'.
short CursesColour(int pc) {
  static constexpr short Base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  short colour = Base[pc & 7];
  if (pc >= 8 && T.SixteenColours) colour = static_cast<short>(colour + 8);
  return colour;
}

// Colour pairs are made as the colours are first used. Should the terminal run out, the rest
// share the default pair.
short PairFor(int foreground, int background) {
  if (!T.SixteenColours) {
    foreground &= 7;
    background &= 7;
  }
  if (T.DefaultPairIsPc && foreground == 7 && background == 0) return 0;
  short& pair = T.Pairs[foreground * 16 + background];
  if (pair == 0 && T.NextPair < COLOR_PAIRS && T.NextPair <= SHRT_MAX) {
    if (init_pair(static_cast<short>(T.NextPair), CursesColour(foreground),
                  CursesColour(background)) == OK) {
      pair = static_cast<short>(T.NextPair++);
    }
  }
  return pair;
}

void DrawCell(int row, int column, const Cell& cell) {
  int foreground = cell.Foreground & 31;
  int background = cell.Background & 15;
  attr_t attributes = foreground >= 16 ? A_BLINK : A_NORMAL;
  foreground &= 15;
  short pair = 0;
  if (T.Colours) {
    if (!T.SixteenColours && foreground >= 8) attributes |= A_BOLD;
    pair = PairFor(foreground, background);
  } else {
    // A monochrome terminal: bright as bold, any coloured background as reverse video.
    if (foreground >= 8) attributes |= A_BOLD;
    if (background != 0) attributes |= A_REVERSE;
  }
  const Glyph& glyph = T.Glyphs[cell.Char];
  wattr_set(stdscr, attributes, pair, nullptr);
  if (glyph.Unicode) {
    wchar_t text[2] = {glyph.Character, L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &character);
  } else if (glyph.Fallback.AcsLetter != 0) {
    mvaddch(row - 1, column - 1, NCURSES_ACS(glyph.Fallback.AcsLetter));
  } else {
    mvaddch(row - 1, column - 1,
            static_cast<chtype>(static_cast<unsigned char>(glyph.Fallback.Ascii)));
  }
}

bool TooSmall() {
  return LINES < ScreenRows || COLS < ScreenColumns;
}

void ShowCursor(int mode, int shape) {
  if (shape != T.CursorShape && T.CursorStyle != nullptr && mode != 0) {
    putp(tiparm(T.CursorStyle, shape));
    T.CursorShape = shape;
  }
  if (mode != T.CursorMode) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    T.CursorMode = mode;
  }
}

// The PC's cursor: a block when it covers most of the cell, else the underline; both blink.
void PlaceCursor(const ScreenModel& screen) {
  int row = std::clamp(screen.CursorRow, 1, ScreenRows);
  int column = std::clamp(screen.CursorColumn, 1, ScreenColumns);
  move(row - 1, column - 1);
  if (!screen.CursorVisible) {
    ShowCursor(0, T.CursorShape);
    return;
  }
  bool block = screen.CursorFirstLine * 2 <= screen.CursorLastLine;
  if (T.CursorStyle != nullptr) {
    ShowCursor(1, block ? 1 : 3);
  } else {
    ShowCursor(block ? 2 : 1, T.CursorShape);
  }
}

void ShowNotice() {
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  erase();
  // The sizes are kept on one line: their blanks are no-break spaces until drawn.
  std::string text =
      "golf needs a terminal of at least 80\xA0"
      "x\xA0"
      "25; this one is " +
      std::to_string(COLS) +
      "\xA0"
      "x\xA0" +
      std::to_string(LINES) + ". Please enlarge the window.";
  // Word by word into lines as wide as the terminal allows.
  std::vector<std::string> lines(1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    std::replace(word.begin(), word.end(), '\xA0', ' ');
    std::string& line = lines.back();
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
      lines.push_back(word);
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
    start = end + 1;
  }
  int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
    const std::string& line = lines[i];
    int left = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
    mvaddnstr(top + static_cast<int>(i), left, line.c_str(), COLS - left);
  }
  ShowCursor(0, T.CursorShape);
  refresh();
  T.NoticeShown = true;
}

// Takes in a new terminal size after SIGWINCH.
void HandleResize(TerminalDevice& device) {
  if (!PendingResize) return;
  PendingResize = 0;
  winsize size{};
  if (ioctl(T.OutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  device.ShownValid = false;
  T.NoticeShown = false;
  device.Present(device.Shown);
}

void DrainWakePipe() {
  char bytes[64];
  while (read(WakeRead, bytes, sizeof bytes) > 0) {
  }
}

// A key read without waiting, kept until PollKey takes it.
bool InputWaiting() {
  if (T.HaveLookahead) return true;
  wint_t value = 0;
  int result = get_wch(&value);
  if (result == ERR) return false;
  T.HaveLookahead = true;
  T.LookaheadResult = result;
  T.LookaheadValue = value;
  return true;
}

// time() may lag the clock the waits sleep by; one clock for both keeps a tick from spinning.
std::time_t Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

void CheckSignals() {
  if (PendingSignal) throw TerminalGone{128 + PendingSignal};
}

// Sleeps on the terminal's input and the signal pipe. With a tick, also until the clock's second
// differs from the one last read.
void Wait(TerminalDevice& device, bool tick) {
  for (;;) {
    CheckSignals();
    HandleResize(device);
    if (InputWaiting()) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (tick && now.tv_sec != device.ClockShown) {
      device.ClockShown = now.tv_sec;  // the next tick is the next second, read or not
      return;
    }
    timespec untilNextSecond{1, 0};
    if (now.tv_nsec > 0) untilNextSecond = {0, 1000000000L - now.tv_nsec};
    pollfd fds[2] = {{T.InputFd, POLLIN, 0}, {WakeRead, POLLIN, 0}};
    int result = ppoll(fds, 2, tick ? &untilNextSecond : nullptr, nullptr);
    if (result < 0) {
      if (errno == EINTR) continue;
      throw TerminalGone{1};
    }
    if (fds[1].revents != 0) DrainWakePipe();
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalGone{1};
    if (fds[0].revents & POLLIN) {
      // Readable with nothing to read is the end of the input.
      int count = 0;
      if (ioctl(T.InputFd, FIONREAD, &count) != 0 || count == 0) throw TerminalGone{1};
    }
  }
}

}  // namespace

TerminalDevice::TerminalDevice() {
  std::setlocale(LC_ALL, "");
  if (!isatty(T.InputFd) || !isatty(T.OutputFd)) {
    std::fprintf(stderr, "golf: needs a terminal for its keyboard and screen.\n");
    std::exit(1);
  }
  HaveSavedModes = tcgetattr(T.InputFd, &SavedModes) == 0;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    WakeRead = wake[0];
    WakeWrite = wake[1];
  }
  // Before curses starts, so that it leaves these signals to us.
  InstallSignalHandlers();
  T.Screen = newterm(nullptr, stdout, stdin);
  if (T.Screen == nullptr) {
    RemoveSignalHandlers();
    const char* type = std::getenv("TERM");
    std::fprintf(stderr, "golf: cannot work this terminal (TERM=%s).\n", type ? type : "");
    std::exit(1);
  }
  set_term(T.Screen);
  T.Active = true;
  std::atexit(RestoreTerminal);
  raw();  // Ctrl+C arrives as a key, for the line entry's *Break*
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  typeahead(-1);  // no look at the keyboard in the middle of every screen update
  // Esc alone must be seen at once, yet escape sequences still recognised.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  PrepareColours();
  PrepareGlyphs();
  PrepareNamedKeys();
  PrepareAlternateKeys();
  const char* style = tigetstr("Ss");
  if (style != nullptr && style != reinterpret_cast<const char*>(-1)) T.CursorStyle = style;
  PrepareResetSequence();
  CrashRestoreArmed = 1;
  Printer = PrinterFromEnvironment();
  ClockShown = Now();
}

TerminalDevice::~TerminalDevice() {
  ClosePrinter(Printer);
  RestoreTerminal();
  RemoveSignalHandlers();
  int read = WakeRead, write = WakeWrite;
  WakeWrite = WakeRead = -1;
  if (read >= 0) close(read);
  if (write >= 0) close(write);
}

void RestoreTerminal() {
  if (!T.Active) return;
  T.Active = false;
  CrashRestoreArmed = 0;
  if (T.CursorStyle != nullptr && T.CursorShape != -1) {
    const char* reset = tigetstr("Se");
    if (reset != nullptr && reset != reinterpret_cast<const char*>(-1)) putp(reset);
  }
  curs_set(1);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  endwin();
  std::fflush(stdout);
}

void TerminalDevice::Present(const ScreenModel& screen) {
  if (TooSmall()) {
    Shown = screen;
    ShownValid = false;
    if (!T.NoticeShown) ShowNotice();
  } else {
    if (!ShownValid) {
      wattr_set(stdscr, A_NORMAL, 0, nullptr);
      erase();
      clearok(curscr, TRUE);
      T.NoticeShown = false;
    }
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        const Cell& cell = screen.At(row, column);
        if (!ShownValid || cell != Shown.At(row, column)) DrawCell(row, column, cell);
      }
    }
    Shown = screen;
    ShownValid = true;
    PlaceCursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
  }
  if (BeepPending) {
    beep();
    BeepPending = false;
  }
}

std::string TerminalDevice::PollKey() {
  HandleResize(*this);
  for (;;) {
    int result;
    wint_t value = 0;
    if (T.HaveLookahead) {
      T.HaveLookahead = false;
      result = T.LookaheadResult;
      value = T.LookaheadValue;
    } else {
      result = get_wch(&value);
    }
    if (result == ERR) return "";
    if (result == KEY_CODE_YES && value == KEY_RESIZE) {
      ShownValid = false;
      T.NoticeShown = false;
      Present(Shown);
      continue;
    }
    if (TooSmall()) continue;  // keys typed while the notice shows are dropped
    if (result == KEY_CODE_YES) {
      for (const auto& [code, text] : T.NamedKeys) {
        if (code == static_cast<int>(value)) return text;
      }
      return KeyTextForKeyCode(static_cast<int>(value));
    }
    std::string text = KeyTextForCharacter(static_cast<char32_t>(value));
    if (text.empty()) beep();  // a character the PC keyboard cannot type
    return text;
  }
}

void TerminalDevice::WaitForKeyOrTick() {
  Wait(*this, true);
}

void TerminalDevice::WaitForKey() {
  Wait(*this, false);
}

void TerminalDevice::Beep() {
  BeepPending = true;
}

std::tm TerminalDevice::LocalTime() {
  ClockShown = Now();
  std::tm local{};
  localtime_r(&ClockShown, &local);
  return local;
}

void TerminalDevice::PrinterWrite(std::string_view bytes) {
  ::PrinterWrite(Printer, bytes);
}

void TerminalDevice::EndPrintJob() {
  ::EndPrintJob(Printer);
}
