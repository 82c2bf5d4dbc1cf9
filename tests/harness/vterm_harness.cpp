/*
 * Starts a program on a pseudo-terminal or on plain pipes and gathers what it writes. For a
 * Terminal, the output passes through ReadOnce into libvterm, whose screen and state then answer
 * the questions about cells, cursor and pen; keys and the emulator's replies go back through the
 * same master descriptor. Nothing reads in the background: the screen advances only while a wait,
 * or a Send that finds the pty full, calls ReadOnce. Two fields carry the life of a run: master_
 * is -1 once the pty is closed, and pid_ is -1 once the program has been reaped.
 */
#include "harness/vterm_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "text/cp437.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so call it straight after the failed call, before anything else can change errno.
void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The environment of the program: ours, with the terminal, locale and clock pinned, and nothing
// that would override the pty's size or send printing somewhere.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes = {}) {
  static const char* const dropped[] = {"TERM",  "LANG",    "LANGUAGE",     "TZ",      "ESCDELAY",
                                        "LINES", "COLUMNS", "GOLF_PRINTER", "TERMINFO"};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    // Every LC_ variable goes, since a single inherited category could otherwise differ from the
    // pinned locale.
    bool drop = name.starts_with("LC_");
    for (const char* d : dropped) drop = drop || name == d;
    if (!drop) env.emplace_back(entry);
  }
  for (const char* pinned :
       {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TZ=UTC", "ESCDELAY=25"}) {
    env.emplace_back(pinned);
  }
  for (const std::string& change : changes) {
    // The old entry is removed before the new one is added, so a name never appears twice.
    // "TZ=CET" replaces the pinned TZ=UTC, a bare "TZ" leaves it unset, and "TZ=" sets it to an
    // empty text.
    std::string name = change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

// argv and envp are prepared before fork: between fork and exec only async-signal-safe calls.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  // The pointers lead into the strings themselves: the vector must outlive them and stay unchanged
  // until exec. The closing null is the end mark execve requires.
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs in the forked child and does not return. It leaves by _exit, because exit would run the
// test runner's exit handlers and flush its copied output buffers a second time. Code 126 means
// the folder could not be entered, 127 that the program could not be started. As the folder is
// entered first, a relative program path is resolved from there.
void ExecInFolder(const std::string& folder, std::vector<char*>& argv, std::vector<char*>& envp) {
  if (chdir(folder.c_str()) != 0) _exit(126);
  // Every signal as a freshly started program finds it, whatever the test runner ignores.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  // Ignored signals and the blocked mask both survive exec, so each has to be reset. The calls for
  // SIGKILL and SIGSTOP fail, which does no harm, as these cannot be changed anyway.
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// A status that is neither an exit nor a death by signal leaves the defaults: not exited, code -1,
// signal 0.
ExitStatus Decode(int status) {
  ExitStatus result;
  if (WIFEXITED(status)) {
    result.Exited = true;
    result.Code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.Signal = WTERMSIG(status);
  }
  return result;
}

// A descriptor that polls as readable when the process ends, or -1 where the system has none;
// callers then fall back on polls of at most 20 ms. Call it before the child is reaped, while its
// pid cannot belong to another process.
int PidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// ANSI orders red, green, blue in bits 0 to 2; the PC text colours order blue, green, red.
int PcColor(int ansi) {
  // Bits 1 (green) and 3 (bright) stay, bits 0 and 2 change places. ANSI 1, red, becomes 4; ANSI 3
  // becomes 2 | 4 = 6; ANSI 12, bright blue, becomes 8 | 1 = 9.
  return (ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi & 4) >> 2);
}

int ColorNumber(VTermScreen* screen, VTermState* state, VTermColor color, bool background) {
  // The default test comes first, because a default colour also carries an index or RGB value and
  // would otherwise be reported as a set colour.
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&color) : VTERM_COLOR_IS_DEFAULT_FG(&color)) {
    return DefaultColor;
  }
  if (VTERM_COLOR_IS_INDEXED(&color)) {
    return color.indexed.idx < 16 ? PcColor(color.indexed.idx) : OtherColor;
  }
  // A colour given as RGB still counts as a palette colour if it equals one of the 16 entries; the
  // lowest matching index wins. The conversion works in place, on this function's own copy.
  vterm_screen_convert_color_to_rgb(screen, &color);
  for (int i = 0; i < 16; ++i) {
    VTermColor entry;
    vterm_state_get_palette_color(state, i, &entry);
    vterm_screen_convert_color_to_rgb(screen, &entry);
    if (entry.rgb.red == color.rgb.red && entry.rgb.green == color.rgb.green &&
        entry.rgb.blue == color.rgb.blue) {
      return PcColor(i);
    }
  }
  return OtherColor;
}

// Never negative, since poll takes a negative timeout as waiting for ever. Fractions are cut off:
// with 0.7 ms left the result is 0, which callers treat as the deadline reached.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

// The functions libvterm calls back while it takes in output or encodes a key. They are static to
// fit its C interface, get the Terminal through the user pointer, and write its private fields as
// a friend.
struct TerminalCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* term = static_cast<Terminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) term->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) term->altScreen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) term->cursorShape_ = value->number;
    if (prop == VTERM_PROP_CURSORBLINK) term->cursorBlink_ = value->boolean != 0;
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<Terminal*>(user)->bells_;
    return 1;
  }
  // Answers to the terminal's queries (cursor position, device attributes) go back to the program.
  static void Output(const char* bytes, size_t length, void* user) {
    auto* term = static_cast<Terminal*>(user);
    // The master is still -1 while the constructor resets the emulator, and again after the pty is
    // closed; replies at those times are dropped.
    if (term->master_ >= 0 && write(term->master_, bytes, length) < 0) {
      // The program has gone; nothing to answer.
    }
  }
};

namespace {
// libvterm keeps the pointer to this table and does not copy it, so the table must outlive every
// Terminal.
const VTermScreenCallbacks screenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = TerminalCallbacks::SetTermProp,
    .bell = TerminalCallbacks::Bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};
}  // namespace

// The order matters: GOLF.DAT is in place before the program can look for it, the emulator is
// ready before there is output to feed it, and the argument and environment arrays are built
// before the fork.
Terminal::Terminal(const TerminalOptions& options) {
  if (options.Folder.empty()) {
    folder_ = MakeTempFolder();
    ownFolder_ = true;
  } else {
    folder_ = options.Folder;
  }
  if (options.GolfDat) WriteFileBytes(FilePath("GOLF.DAT"), *options.GolfDat);

  vt_ = vterm_new(options.Rows, options.Cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, TerminalCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &screenCallbacks, this);
  // Without this libvterm keeps no separate buffer for the alternate screen, which full-screen
  // programs switch to.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // A copy, because Pointers needs strings it can hand out as writable.
  std::vector<std::string> command = options.Command;
  if (command.empty()) command.push_back(GolfBinary());
  std::vector<std::string> env = ChildEnvironment(options.Environment);
  std::vector<char*> argv = Pointers(command);
  std::vector<char*> envp = Pointers(env);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.Rows);
  size.ws_col = static_cast<unsigned short>(options.Cols);
  // The child gets the slave side as its controlling terminal and standard streams. The size is
  // set at creation, so the program's first query already sees it.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) Fail("forkpty");
  if (pid_ == 0) ExecInFolder(folder_, argv, envp);
  // ReadOnce reads until EAGAIN and Send takes EAGAIN as a full pty; on a blocking descriptor both
  // would hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  pidFd_ = PidFd(pid_);
}

Terminal::~Terminal() {
  if (pid_ > 0) {
    // SIGKILL cannot be caught, so the blocking wait comes to an end. Waiting here also means the
    // program has stopped writing before its folder is removed.
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (pidFd_ >= 0) close(pidFd_);
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
  if (ownFolder_) RemoveFolder(folder_);
}

void Terminal::Send(std::string_view bytes) {
  // A terminal sends the cursor keys as the program has asked (ESC O A in keypad mode, which
  // ncurses turns on); the emulator knows the mode and answers through its output callback.
  static const std::pair<std::string_view, VTermKey> cursorKeys[] = {
      {TerminalKeys::Up, VTERM_KEY_UP},
      {TerminalKeys::Down, VTERM_KEY_DOWN},
      {TerminalKeys::Right, VTERM_KEY_RIGHT},
      {TerminalKeys::Left, VTERM_KEY_LEFT}};
  // Only a call holding exactly one cursor key is translated; the same bytes inside a longer text
  // go out unchanged.
  for (const auto& [text, key] : cursorKeys) {
    if (bytes == text) {
      vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
      return;
    }
  }
  // A write may take only part of the bytes, so the loop goes on with the rest. It tests master_
  // each time round because ReadOnce may close it.
  while (!bytes.empty() && master_ >= 0) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EAGAIN) {
        ReadOnce(10ms);  // the program is busy writing; make room
        continue;
      }
      if (errno == EINTR) continue;
      return;  // the program has gone
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Terminal::Send(const KeyScript& script) {
  // The keys without a character as the emulator sends them, in the form the terminal's mode
  // asks for; Enter, Esc and Backspace as an xterm sends them; a character key as itself.
  static const std::pair<const std::string*, VTermKey> extended[] = {
      {&keys::Up, VTERM_KEY_UP},
      {&keys::Down, VTERM_KEY_DOWN},
      {&keys::Left, VTERM_KEY_LEFT},
      {&keys::Right, VTERM_KEY_RIGHT},
      {&keys::Home, VTERM_KEY_HOME},
      {&keys::End, VTERM_KEY_END},
      {&keys::PgUp, VTERM_KEY_PAGEUP},
      {&keys::PgDn, VTERM_KEY_PAGEDOWN},
      {&keys::Ins, VTERM_KEY_INS},
      {&keys::Del, VTERM_KEY_DEL},
      {&keys::F1, VTermKey(VTERM_KEY_FUNCTION(1))}};
  for (const std::string& key : script.Keys) {
    // Keys are checked as they are reached, so those before a refused key have already been sent.
    if (key.empty()) throw std::invalid_argument("a terminal cannot send an empty key");
    // Handled before the extended keys and the plain ones, since the terminal's byte for it is
    // 0x7F and not the script's own text.
    if (key == keys::Backspace) {
      Send(TerminalKeys::Backspace);
      continue;
    }
    if (!IsExtendedKey(key)) {
      Send(std::string_view(key));
      continue;
    }
    const auto found = std::find_if(std::begin(extended), std::end(extended),
                                    [&](const auto& entry) { return *entry.first == key; });
    if (found == std::end(extended)) {
      throw std::invalid_argument("no terminal key for scan code " +
                                  std::to_string(static_cast<unsigned char>(key[1])));
    }
    // The emulator writes the sequence at once through its output callback, so it keeps its place
    // among the keys sent directly.
    vterm_keyboard_key(vt_, found->second, VTERM_MOD_NONE);
  }
}

TerminalCell Terminal::CellAt(int row, int col) const {
  VTermScreenCell cell{};
  TerminalCell result;
  // Callers count from 1, libvterm from 0. A position outside the grid gives an empty Text, unlike
  // an empty cell, which gives a blank.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell)) return result;
  if (cell.chars[0] == 0) {
    result.Text.assign(1, ' ');
  } else {
    // The first code point is the glyph, those after it are its combining marks; a zero ends the
    // list if it is not full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(result.Text, cell.chars[i]);
    }
  }
  VTermState* state = vterm_obtain_state(vt_);
  result.Fg = ColorNumber(screen_, state, cell.fg, false);
  result.Bg = ColorNumber(screen_, state, cell.bg, true);
  return result;
}

// The length counts columns, not bytes: three cells of box lines give 9 bytes. Columns past the
// right edge add nothing.
std::string Terminal::TextAt(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length; ++c) text += CellAt(row, c).Text;
  return text;
}

std::string Terminal::Row(int row) const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  return TextAt(row, 1, cols);
}

std::string Terminal::AllText() const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  std::string text;
  for (int r = 1; r <= rows; ++r) text += Row(r) + "\n";
  return text;
}

std::string Terminal::Screen() const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  std::ostringstream out;
  out << "Screen (" << rows << " x " << cols << ", cursor " << CursorRow() << "," << CursorCol()
      << (cursorVisible_ ? " visible" : " hidden") << "):\n";
  for (int r = 1; r <= rows; ++r) {
    out << (r < 10 ? " " : "") << r << "|" << Row(r) << "|\n";
  }
  return out.str();
}

int Terminal::Rows() const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  return rows;
}

int Terminal::Cols() const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  return cols;
}

int Terminal::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int Terminal::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

// Asks the emulator's state, not a cell, as the pen may have changed since the last character was
// written.
int Terminal::PenFg() const {
  VTermValue value;
  VTermState* state = vterm_obtain_state(vt_);
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  return ColorNumber(screen_, state, value.color, false);
}

int Terminal::PenBg() const {
  VTermValue value;
  VTermState* state = vterm_obtain_state(vt_);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return ColorNumber(screen_, state, value.color, true);
}

// Waits up to wait for output or the program's end; true when output was read.
bool Terminal::ReadOnce(std::chrono::milliseconds wait) {
  // poll skips negative descriptors, so a closed pty or a missing pidfd can keep its slot in the
  // array.
  pollfd fds[2] = {{master_, POLLIN, 0}, {pid_ > 0 ? pidFd_ : -1, POLLIN, 0}};
  if (fds[0].fd < 0 && fds[1].fd < 0) return false;
  int timeout = static_cast<int>(wait.count());
  // Without a pidfd, the end of a program that keeps quiet is noticed on the next short poll.
  if (fds[1].fd < 0 && pid_ > 0 && timeout > 20) timeout = 20;
  int ready = poll(fds, 2, timeout);
  // After an interrupted poll revents still holds its initial zeros, so nothing is read and the
  // caller's loop tries again.
  if (ready < 0 && errno != EINTR) Fail("poll");
  bool read_any = false;
  // Hang-up and error count as well: output may still be waiting, and only a read shows that the
  // other side is closed.
  if (master_ >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buffer[65536];
    // Empties the pty before returning, so that a condition is checked against as much of the
    // output as has arrived.
    for (;;) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        bytesWritten_ += static_cast<uint64_t>(n);
        output_.append(buffer, static_cast<size_t>(n));
        // Feeding the emulator can run the callbacks, which update the cursor and bell fields or
        // write a reply to the program.
        vterm_input_write(vt_, buffer, static_cast<size_t>(n));
        read_any = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (n < 0 && errno != EAGAIN)) {
        // EIO: every slave descriptor is closed, the program has gone.
        close(master_);
        master_ = -1;
      }
      break;
    }
  }
  // Comes after the reading and does not block; this is where the program's end is noticed and its
  // status collected.
  if (pid_ > 0) Reap(false);
  return read_any;
}

// Setting pid_ to -1 marks the run as ended for Running, Signal and the destructor, and keeps a
// pid the system may give out again from being used. If the program still runs, waitpid returns 0
// and nothing changes.
void Terminal::Reap(bool block) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == pid_) {
    status_ = Decode(status);
    pid_ = -1;
  }
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// timeout, and output read just before the deadline still counts.
bool Terminal::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    int left = RemainingMs(deadline);
    if (left == 0) return false;
    if (master_ < 0 && pid_ <= 0) return false;  // nothing more can come
    ReadOnce(std::chrono::milliseconds(left));
  }
}

bool Terminal::WaitForText(int row, int col, std::string_view text,
                           std::chrono::milliseconds timeout) {
  // Text is UTF-8; count glyphs, not bytes.
  int glyphs = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: a box line, a blank and a
  // digit are 5 bytes but 3 glyphs.
  for (unsigned char c : text) glyphs += (c & 0xC0) != 0x80;
  return WaitFor([&] { return TextAt(row, col, glyphs) == text; }, timeout);
}

bool Terminal::WaitForTextAnywhere(std::string_view text, std::chrono::milliseconds timeout) {
  // Rows joined without a break, so that a text wrapped at the right edge is found too.
  return WaitFor(
      [&] {
        std::string all = AllText();
        std::erase(all, '\n');
        return all.find(text) != std::string::npos;
      },
      timeout);
}

void Terminal::Pump(std::chrono::milliseconds duration) {
  // The condition never holds, so this lasts the whole duration unless the program has been reaped
  // and the pty closed before that.
  WaitFor([] { return false; }, duration);
}

// At the timeout the result is a default status and the program is left running. After the end,
// further calls return the stored status at once.
ExitStatus Terminal::WaitForExit(std::chrono::milliseconds timeout) {
  WaitFor([this] { return pid_ <= 0; }, timeout);
  if (pid_ > 0) return ExitStatus{};
  // What the program wrote before it ended is still in the pty.
  while (master_ >= 0 && ReadOnce(0ms)) {
  }
  return status_;
}

void Terminal::Signal(int signal) {
  // Without the test, a pid_ of -1 would make kill signal every process the user may signal.
  if (pid_ > 0) kill(pid_, signal);
}

void Terminal::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The emulator changes first, so that what the program draws in answer to SIGWINCH meets a grid
  // of the new size.
  vterm_set_size(vt_, rows, cols);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

// The program gets the kernel's hang-up and may go on running for a while. With master_ at -1,
// Send and ReadOnce leave the old descriptor number alone, as it may soon belong to another file.
void Terminal::ClosePty() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

// Collects both outputs until they close or the time is up, then waits for the exit. One deadline
// covers both phases.
PipeRun RunWithPipes(const std::vector<std::string>& command, const std::string& folder,
                     std::chrono::milliseconds timeout) {
  int in[2];
  int out[2];
  int err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) Fail("pipe");
  std::vector<std::string> args = command;
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    setsid();  // no controlling terminal: the program cannot reach ours
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must close in[1] too: while it held a write end itself, its standard input would
    // never come to an end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    ExecInFolder(folder, argv, envp);
  }
  close(in[0]);
  close(in[1]);  // standard input at its end at once
  // As long as the parent kept these write ends, its reads would never report the end of the
  // output.
  close(out[1]);
  close(err[1]);

  PipeRun run;
  auto deadline = Clock::now() + timeout;
  // Both pipes are watched together; reading one to its end first could leave the program stuck on
  // the other once that was full.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  while ((fds[0].fd >= 0 || fds[1].fd >= 0) && RemainingMs(deadline) > 0) {
    if (poll(fds, 2, RemainingMs(deadline)) < 0 && errno != EINTR) Fail("poll");
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.Out : run.Err).append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // A negative descriptor is skipped by poll, and the loop ends when both are negative.
        fds[i].fd = -1;
      }
    }
  }
  for (pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  // Both pipes closed: the program is ending; give it the rest of the time to do so.
  int status = 0;
  int pidFd = PidFd(pid);
  pid_t done = waitpid(pid, &status, WNOHANG);
  while (done == 0 && RemainingMs(deadline) > 0) {
    pollfd end = {pidFd, POLLIN, 0};
    // Without a pidfd, poll gets no descriptors and is just a 20 ms pause between two looks at the
    // child.
    poll(&end, pidFd >= 0 ? 1 : 0, pidFd >= 0 ? RemainingMs(deadline) : 20);
    done = waitpid(pid, &status, WNOHANG);
  }
  if (pidFd >= 0) close(pidFd);
  if (done == 0) {
    kill(pid, SIGKILL);  // still running at the timeout
    waitpid(pid, &status, 0);
    // Status keeps its defaults, which tells the caller of a timeout; the output read so far is
    // still returned.
    return run;
  }
  run.Status = Decode(status);
  return run;
}

// A non-empty GOLF_BINARY in the environment wins over the path compiled in; an empty one counts
// as not set.
std::string GolfBinary() {
  // The benchmarks time the very binary that `make run` starts.
  if (const char* chosen = std::getenv("GOLF_BINARY"); chosen && *chosen) return chosen;
#ifdef GOLF_BINARY
  return GOLF_BINARY;
#else
  return "golf";
#endif
}

std::string MakeTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/golf-e2e-XXXXXX";
  // mkdtemp replaces the six X in place, so the pattern becomes the name of the new folder.
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
  return pattern;
}

// Errors go into the ignored code and are not thrown, as the Terminal destructor calls this and
// must not let an exception out.
void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// A file that cannot be opened gives an empty text, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open ends here too: it puts the stream in a failed state, and the write then does
  // nothing.
  if (!out) throw std::runtime_error("cannot write " + path);
}
