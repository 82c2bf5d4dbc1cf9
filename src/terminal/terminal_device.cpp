#include "terminal/terminal_device.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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
#include <optional>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "terminal/printer_destination.h"
#include "terminal/terminal_glyphs.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_type.h"
#include "text/cp437.h"
#include "text/failure.h"

namespace {

// Row 25 of the model is only ever cleared, so a terminal of 24 rows shows all there is.
constexpr int MinimumRows = ScreenRows - 1;
constexpr int MinimumColumns = ScreenColumns;

struct Glyph {
  bool Ready = false;    // worked out, the first time the byte is drawn
  bool Unicode = false;  // the terminal's locale can show the glyph itself
  wchar_t Character = L' ';
  GlyphFallback Fallback;
};

// What the keyboard delivered, decoded in the terminal's locale.
struct Input {
  enum class Kind { None, Character, KeyCode, Refused };
  Kind What = Kind::None;
  int Value = 0;  // the character, or the curses key code
};

}  // namespace

// Everything the device knows about its terminal.
struct TerminalState {
  SCREEN* Screen = nullptr;
  bool Active = false;
  std::vector<int> CaughtSignals;  // the terminating signals this device handles
  std::array<Glyph, 256> Glyphs{};
  bool Colours = false;
  bool SixteenColours = false;
  bool DefaultPairIsPc = false;    // pair 0 is light grey on black
  std::array<short, 256> Pairs{};  // by foreground * 16 + background; 0: not yet made
  int NextPair = 1;
  const char* CursorStyle = nullptr;  // terminfo Ss, when the terminal can set the shape
  const char* CursorReset = nullptr;  // terminfo Se: the terminal's own shape again
  int CursorMode = -1;                // the curs_set value in force
  int CursorShape = -1;               // the Ss value in force; -1: never set
  bool NoticeShown = false;
  std::vector<std::pair<int, std::string>> NamedKeys;  // Ctrl+Left and the like
  bool HaveLookahead = false;  // an input read while checking for keys, not yet taken
  Input Lookahead;
  std::string PendingBytes;  // the start of a character whose other bytes are still to come
  ScreenModel Shown;         // the model last presented
  bool ShownValid = false;   // false: the terminal must be drawn afresh
  bool StdscrBlank = true;   // nothing has been put in stdscr yet
  bool BeepPending = false;
  std::time_t ClockShown = 0;  // the second last read, which a tick wait waits to change
  PrinterDestination Printer;
};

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

// SIGQUIT too: it dumps core like a crash, and the terminal must come back all the same.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS};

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

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

// A capability's bytes as the terminal takes them: padding such as $<2> is for curses to
// interpret; written raw it would show as text.
std::string WithoutPadding(const char* value) {
  std::string bytes;
  for (const char* c = value; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end != nullptr) {
        c = end;
        continue;
      }
    }
    bytes += *c;
  }
  return bytes;
}

// Bytes that curses does not know of, sent after what it has already sent.
void WriteControl(const char* value) {
  std::string bytes = WithoutPadding(value);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal has gone; nothing to tell it
    rest.remove_prefix(static_cast<size_t>(written));
  }
}

void AppendToReset(const char* name) {
  const char* value = Capability(name);
  if (value == nullptr) return;
  std::string bytes = WithoutPadding(value);
  if (ResetLength + bytes.size() > sizeof ResetSequence) return;
  std::memcpy(ResetSequence + ResetLength, bytes.data(), bytes.size());
  ResetLength += bytes.size();
}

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

// How the terminal's locale shows a code-page-437 byte: worked out when first needed, as a
// screen uses few of the 256.
const Glyph& GlyphFor(TerminalState& t, uint8_t byte) {
  Glyph& glyph = t.Glyphs[byte];
  if (glyph.Ready) return glyph;
  glyph.Ready = true;
  glyph.Character = static_cast<wchar_t>(Cp437ToUnicode(byte));
  glyph.Fallback = FallbackGlyph(byte);
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  glyph.Unicode = std::wcrtomb(bytes, glyph.Character, &state) != static_cast<size_t>(-1) &&
                  wcwidth(glyph.Character) == 1;
  return glyph;
}

void PrepareNamedKeys(TerminalState& t) {
  for (std::string_view name : ExtendedKeyNames()) {
    std::string capability(name);
    const char* definition = Capability(capability.c_str());
    if (definition == nullptr) continue;
    int code = key_defined(definition);
    if (code > 0) t.NamedKeys.emplace_back(code, *KeyTextForKeyName(name));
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

void PrepareColours(TerminalState& t) {
  if (!has_colors() || start_color() != OK) return;
  t.Colours = true;
  t.SixteenColours = COLORS >= 16;
  t.DefaultPairIsPc = assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK;
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to curses'.
short CursesColour(const TerminalState& t, int pc) {
  static constexpr short Base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  short colour = Base[pc & 7];
  if (pc >= 8 && t.SixteenColours) colour = static_cast<short>(colour + 8);
  return colour;
}

// Colour pairs are made as the colours are first used. Should the terminal run out, the rest
// share the default pair.
short PairFor(TerminalState& t, int foreground, int background) {
  if (!t.SixteenColours) {
    foreground &= 7;
    background &= 7;
  }
  if (t.DefaultPairIsPc && foreground == 7 && background == 0) return 0;
  short& pair = t.Pairs[foreground * 16 + background];
  if (pair == 0 && t.NextPair < COLOR_PAIRS && t.NextPair <= SHRT_MAX) {
    if (init_pair(static_cast<short>(t.NextPair), CursesColour(t, foreground),
                  CursesColour(t, background)) == OK) {
      pair = static_cast<short>(t.NextPair++);
    }
  }
  return pair;
}

// How curses is to show a cell's colours.
struct Rendition {
  attr_t Attributes = A_NORMAL;
  short Pair = 0;
};

Rendition RenditionFor(TerminalState& t, const Cell& cell) {
  int foreground = cell.Foreground & 31;
  int background = cell.Background & 15;
  Rendition r;
  r.Attributes = foreground >= 16 ? A_BLINK : A_NORMAL;
  foreground &= 15;
  if (t.Colours) {
    if (!t.SixteenColours && foreground >= 8) r.Attributes |= A_BOLD;
    r.Pair = PairFor(t, foreground, background);
  } else {
    // A monochrome terminal: bright as bold, any coloured background as reverse video.
    if (foreground >= 8) r.Attributes |= A_BOLD;
    if (background != 0) r.Attributes |= A_REVERSE;
  }
  return r;
}

// A glyph the locale cannot show, drawn from the line-drawing set or as its ASCII look-alike.
void DrawFallback(int row, int column, const Glyph& glyph, const Rendition& r) {
  wattr_set(stdscr, r.Attributes, r.Pair, nullptr);
  if (glyph.Fallback.AcsLetter != 0) {
    mvaddch(row - 1, column - 1, NCURSES_ACS(glyph.Fallback.AcsLetter));
  } else {
    mvaddch(row - 1, column - 1,
            static_cast<chtype>(static_cast<unsigned char>(glyph.Fallback.Ascii)));
  }
}

// What a cell becomes for curses: made once a frame for each glyph in each colours, since a
// screen repeats a few of them many times.
struct MadeCell {
  uint32_t Colours = 0;  // 1 + foreground * 256 + background of the cell made; 0: none yet
  Rendition Shown;
  bool Erased = false;  // a blank in the default colours, as erase() leaves a cell
  cchar_t Character;    // for a glyph the locale can show
};
using MadeCells = std::array<MadeCell, 256>;

const MadeCell& Made(TerminalState& t, MadeCells& made, const Cell& cell) {
  MadeCell& m = made[cell.Char];
  uint32_t colours = 1 + (uint32_t(cell.Foreground) << 8 | cell.Background);
  if (m.Colours == colours) return m;
  const Glyph& glyph = GlyphFor(t, cell.Char);
  m.Colours = colours;
  m.Shown = RenditionFor(t, cell);
  m.Erased = glyph.Unicode && glyph.Character == L' ' && m.Shown.Attributes == A_NORMAL &&
             m.Shown.Pair == 0;
  if (glyph.Unicode) {
    wchar_t text[2] = {glyph.Character, L'\0'};
    setcchar(&m.Character, text, m.Shown.Attributes, m.Shown.Pair, nullptr);
  }
  return m;
}

// The changed cells of one row into stdscr. Cells the locale can show go in runs, one call each;
// on a fresh frame, blanks in the default colours are left as stdscr holds them (blank, new or
// erased), since the terminal is cleared to just those.
void DrawRow(TerminalState& t, MadeCells& made, const ScreenModel& screen, int row) {
  std::array<cchar_t, ScreenColumns> run;
  int runStart = 0;
  int runLength = 0;
  auto endRun = [&] {
    if (runLength > 0) mvadd_wchnstr(row - 1, runStart - 1, run.data(), runLength);
    runLength = 0;
  };
  for (int column = 1; column <= ScreenColumns; ++column) {
    const Cell& cell = screen.At(row, column);
    if (t.ShownValid && cell == t.Shown.At(row, column)) {
      endRun();
      continue;
    }
    const MadeCell& m = Made(t, made, cell);
    if (!t.ShownValid && m.Erased) {
      endRun();
      continue;
    }
    const Glyph& glyph = GlyphFor(t, cell.Char);
    if (!glyph.Unicode) {
      endRun();
      DrawFallback(row, column, glyph, m.Shown);
      continue;
    }
    if (runLength == 0) runStart = column;
    run[runLength++] = m.Character;
  }
  endRun();
}

bool TooSmall() {
  return LINES < MinimumRows || COLS < MinimumColumns;
}

// A hidden cursor stays wherever the last output left it, so that a clock tick is only the
// digits that changed and one cursor address.
void HideCursor(TerminalState& t) {
  leaveok(stdscr, TRUE);
  if (t.CursorMode != 0) {
    curs_set(0);
    t.CursorMode = 0;
  }
}

// The PC's cursor: a block when it covers most of the cell, else the underline; both blink.
// Sent after the screen's output; a shape again after every cnorm, which may stop the blinking.
void ShowCursor(TerminalState& t, const ScreenModel& screen) {
  bool block = screen.CursorFirstLine * 2 <= screen.CursorLastLine;
  int mode = t.CursorStyle != nullptr || !block ? 1 : 2;
  bool shownAgain = false;
  if (mode != t.CursorMode) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    t.CursorMode = mode;
    shownAgain = true;
  }
  int shape = block ? 1 : 3;
  if (t.CursorStyle != nullptr && (shownAgain || shape != t.CursorShape)) {
    WriteControl(tiparm(t.CursorStyle, shape));
    t.CursorShape = shape;
  }
}

void ShowNotice(TerminalState& t) {
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  erase();
  // The sizes are kept on one line: their blanks are no-break spaces until drawn.
  std::string text = "golf needs a terminal of at least " + std::to_string(MinimumColumns) +
                     "\xA0x\xA0" + std::to_string(MinimumRows) + "; this one is " +
                     std::to_string(COLS) + "\xA0x\xA0" + std::to_string(LINES) +
                     ". Please enlarge the window, or press Esc to leave golf.";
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
  HideCursor(t);
  refresh();
  t.NoticeShown = true;
}

void Draw(TerminalState& t, const ScreenModel& screen) {
  if (TooSmall()) {
    t.Shown = screen;
    t.ShownValid = false;
    t.StdscrBlank = false;
    if (!t.NoticeShown) ShowNotice(t);
  } else {
    if (!t.ShownValid) {
      wattr_set(stdscr, A_NORMAL, 0, nullptr);
      if (!t.StdscrBlank) erase();
      clearok(curscr, TRUE);  // cleared in the default colours, as the blanks left out are
      t.NoticeShown = false;
    }
    t.StdscrBlank = false;
    // Hidden before the drawing, shown after it, so that it never flickers over the screen.
    if (!screen.CursorVisible) HideCursor(t);
    int rows = std::min(ScreenRows, LINES);
    MadeCells made;
    for (int row = 1; row <= rows; ++row) DrawRow(t, made, screen, row);
    t.Shown = screen;
    t.ShownValid = true;
    if (screen.CursorVisible) {
      leaveok(stdscr, FALSE);
      move(std::clamp(screen.CursorRow, 1, rows) - 1,
           std::clamp(screen.CursorColumn, 1, ScreenColumns) - 1);
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (screen.CursorVisible) ShowCursor(t, screen);
  }
  if (t.BeepPending) {
    beep();
    t.BeepPending = false;
  }
}

void Redraw(TerminalState& t) {
  t.ShownValid = false;
  t.NoticeShown = false;
  Draw(t, t.Shown);
}

// Takes in a new terminal size after SIGWINCH.
void HandleResize(TerminalState& t) {
  if (!PendingResize) return;
  PendingResize = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  Redraw(t);
}

void DrainWakePipe() {
  char bytes[64];
  while (read(WakeRead, bytes, sizeof bytes) > 0) {
  }
}

// How far the pending bytes make a character of the locale.
enum class Decoded { Complete, Incomplete, Invalid };

Decoded DecodePending(const std::string& bytes, wchar_t& character) {
  std::mbstate_t state{};
  size_t used = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
  if (used == static_cast<size_t>(-2)) return Decoded::Incomplete;
  if (used == static_cast<size_t>(-1)) return Decoded::Invalid;
  return Decoded::Complete;
}

// The next input, never waiting (beyond curses' Esc delay). The bytes of a character are put
// together here rather than by curses, so that a byte that begins no character of the locale is
// refused on its own and the key after it still arrives.
Input ReadInput(TerminalState& t) {
  if (t.HaveLookahead) {
    t.HaveLookahead = false;
    return t.Lookahead;
  }
  for (;;) {
    if (!t.PendingBytes.empty()) {
      wchar_t character = 0;
      switch (DecodePending(t.PendingBytes, character)) {
        case Decoded::Complete:
          t.PendingBytes.clear();
          return {Input::Kind::Character, static_cast<int>(character)};
        case Decoded::Invalid:
          // What came before the last byte began no character; the last byte may begin one.
          t.PendingBytes.erase(0, t.PendingBytes.size() == 1 ? 1 : t.PendingBytes.size() - 1);
          return {Input::Kind::Refused, 0};
        case Decoded::Incomplete:
          break;
      }
    }
    int code = wgetch(stdscr);
    if (code == ERR) return {};  // a character begun waits for its other bytes
    if (code > UCHAR_MAX) {
      if (t.PendingBytes.empty()) return {Input::Kind::KeyCode, code};
      t.PendingBytes.clear();
      t.HaveLookahead = true;
      t.Lookahead = {Input::Kind::KeyCode, code};
      return {Input::Kind::Refused, 0};
    }
    t.PendingBytes += static_cast<char>(code);
  }
}

void PutBack(TerminalState& t, const Input& input) {
  t.HaveLookahead = true;
  t.Lookahead = input;
}

bool IsResize(const Input& input) {
  return input.What == Input::Kind::KeyCode && input.Value == KEY_RESIZE;
}

// Esc [ or Esc O with more bytes behind it is a key sequence curses does not know (from a terminal
// with keys beyond its terminfo entry): it is taken whole as one key without a PC code, so that
// its bytes never arrive as typed characters. Nothing behind it: Alt+[ or Alt+O.
std::optional<std::string> SkipUnknownSequence(TerminalState& t, int introducer) {
  Input next = ReadInput(t);
  if (next.What == Input::Kind::None) return std::nullopt;
  if (introducer == '[') {
    // Parameter and intermediate bytes, then one final byte.
    while (next.What == Input::Kind::Character && next.Value >= 0x20 && next.Value <= 0x3F) {
      next = ReadInput(t);
    }
    while (next.What == Input::Kind::Character && next.Value >= 0x20 && next.Value <= 0x2F) {
      next = ReadInput(t);
    }
    bool final = next.What == Input::Kind::Character && next.Value >= 0x40 && next.Value <= 0x7E;
    if (!final && next.What != Input::Kind::None) PutBack(t, next);
  }
  return ExtendedKey(scan::Unknown);
}

// The key text of an input; "" for one refused. Esc with a key after it (within the Esc delay)
// is how a terminal sends Alt with that key.
std::string KeyText(TerminalState& t, const Input& input) {
  switch (input.What) {
    case Input::Kind::None:
    case Input::Kind::Refused:
      return "";
    case Input::Kind::KeyCode:
      for (const auto& [code, text] : t.NamedKeys) {
        if (code == input.Value) return text;
      }
      return KeyTextForKeyCode(input.Value);
    case Input::Kind::Character:
      break;
  }
  if (input.Value != 27) return KeyTextForCharacter(static_cast<char32_t>(input.Value));
  Input next = ReadInput(t);
  switch (next.What) {
    case Input::Kind::None:
      return EscKey;
    case Input::Kind::Refused:
      return "";  // Alt with a character the locale has not: refused as the character is
    case Input::Kind::KeyCode:
      if (IsResize(next)) break;
      return AltKeyTextForKeyCode(next.Value);
    case Input::Kind::Character:
      if (next.Value == 27) break;  // Esc twice
      if (next.Value == '[' || next.Value == 'O') {
        if (auto unknown = SkipUnknownSequence(t, next.Value)) return *unknown;
      }
      return AltKeyTextForCharacter(static_cast<char32_t>(next.Value));
  }
  PutBack(t, next);
  return EscKey;
}

// An input read without waiting, kept until PollKey takes it.
bool InputWaiting(TerminalState& t) {
  if (t.HaveLookahead) return true;
  Input input = ReadInput(t);
  if (input.What == Input::Kind::None) return false;
  PutBack(t, input);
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
void Wait(TerminalState& t, bool tick) {
  for (;;) {
    CheckSignals();
    HandleResize(t);
    if (InputWaiting(t)) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (tick && now.tv_sec != t.ClockShown) {
      t.ClockShown = now.tv_sec;  // the next tick is the next second, read or not
      return;
    }
    timespec untilNextSecond{1, 0};
    if (now.tv_nsec > 0) untilNextSecond = {0, 1000000000L - now.tv_nsec};
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeRead, POLLIN, 0}};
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
      if (ioctl(STDIN_FILENO, FIONREAD, &count) != 0 || count == 0) throw TerminalGone{1};
    }
  }
}

// A screen that will not be used, given up with nothing sent: curses would send its start-up
// strings as it lets go, so they go to /dev/null, and the modes it set are put back. Should that
// fail, the screen is left to the end of the process rather than let a byte through.
void AbandonScreen(SCREEN* screen, const termios* modes) {
  int terminal = dup(STDOUT_FILENO);
  int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (terminal >= 0 && nowhere >= 0 && dup2(nowhere, STDOUT_FILENO) >= 0) {
    delscreen(screen);
    dup2(terminal, STDOUT_FILENO);
  }
  for (int fd : {terminal, nowhere}) {
    if (fd >= 0) close(fd);
  }
  if (modes != nullptr) tcsetattr(STDOUT_FILENO, TCSANOW, modes);
}

void Restore(TerminalState& t) {
  if (!t.Active) return;
  t.Active = false;
  CrashRestoreArmed = 0;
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

TerminalDevice::TerminalDevice() : State(std::make_unique<TerminalState>()) {
  TerminalState& t = *State;
  // The character type only: numbers and messages keep to the C locale.
  std::setlocale(LC_CTYPE, "");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw TerminalRefusal{"needs a terminal for its keyboard and screen."};
  }
  HaveSavedModes = tcgetattr(STDIN_FILENO, &SavedModes) == 0;
  termios outputModes{};
  bool haveOutputModes = tcgetattr(STDOUT_FILENO, &outputModes) == 0;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    WakeRead = wake[0];
    WakeWrite = wake[1];
  }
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
    for (int* fd : {&WakeRead, &WakeWrite}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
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
  CrashRestoreArmed = 1;
  t.Printer = PrinterFromEnvironment();
  t.ClockShown = Now();
  // A new stdscr counts as changed, which would make the first key poll refresh it. It is as
  // blank as curses' picture of the screen, so it is marked unchanged, and the first frame is the
  // first thing shown.
  untouchwin(stdscr);
}

TerminalDevice::~TerminalDevice() {
  TerminalState& t = *State;
  ClosePrinter(t.Printer);
  Restore(t);
  if (t.Screen != nullptr) delscreen(t.Screen);
  RemoveSignalHandlers(t);
  int read = WakeRead, write = WakeWrite;
  WakeWrite = WakeRead = -1;
  if (read >= 0) close(read);
  if (write >= 0) close(write);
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

void TerminalDevice::PrinterWrite(std::string_view bytes) {
  ::PrinterWrite(State->Printer, bytes);
}

void TerminalDevice::EndPrintJob() {
  ::EndPrintJob(State->Printer);
}
