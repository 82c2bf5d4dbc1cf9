#pragma once

// Runs a program in a pseudo-terminal and reads its screen through libvterm, the way a user at
// an xterm would see it. One Terminal is one run: it starts the program in a fresh folder, and
// its destructor ends the program (if still running) and removes the folder.
//
//   Terminal term;                                   // golf, 80 x 25, empty folder
//   ASSERT_TRUE(term.WaitForText(4, 20, "There are")) << term.Screen();
//   term.Send(KeyScript{keys::Esc});
//   EXPECT_EQ(term.WaitForExit().Code, 0);

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/key_script.h"

struct VTerm;
struct VTermScreen;

using namespace std::chrono_literals;

// The bytes a terminal sends for some keys, for tests of how the program reads them. Send a cursor
// key on its own: the harness then sends it in the form the terminal's mode asks for. Tests of
// what the program does with a key send a KeyScript instead.
namespace TerminalKeys {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Backspace = "\x7f";
inline constexpr std::string_view PgUp = "\x1b[5~";
inline constexpr std::string_view PgDn = "\x1b[6~";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view F1 = "\x1bOP";
}  // namespace TerminalKeys

// Colours are given as PC text colours (0 black, 1 blue, 4 red, 7 light grey, 8 to 15 the bright
// ones), translated from the terminal's ANSI palette index.
inline constexpr int DefaultColor = -1;  // the terminal's own colour: no colour was set
inline constexpr int OtherColor = -2;    // a colour outside the 16 of the palette

// A cell of the terminal's screen, as the emulator holds it.
struct TerminalCell {
  std::string Text;  // the glyph as UTF-8, a blank for an empty cell
  int Fg = DefaultColor;
  int Bg = DefaultColor;
};

struct ExitStatus {
  bool Exited = false;  // false: ended by a signal, or still running at the timeout
  int Code = -1;        // exit status when Exited
  int Signal = 0;       // the signal that ended it, else 0
};

struct TerminalOptions {
  std::vector<std::string> Command;  // program and arguments; empty: the built golf
  int Rows = 25;
  int Cols = 80;
  std::optional<std::string> GolfDat;  // bytes of a GOLF.DAT to put in the folder first
  std::string Folder;                  // run here instead of a fresh folder (kept afterwards)
  // Changes to the pinned environment: "NAME=value" sets, a bare "NAME" removes.
  std::vector<std::string> Environment;
};

struct Terminal {
  explicit Terminal(const TerminalOptions& options = {});
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Bytes go to the program as typed.
  void Send(std::string_view bytes);
  // Each key of the script as a terminal sends it (an empty key, which only a scripted device
  // can wait on, is refused).
  void Send(const KeyScript& script);

  // Row r (1-based) as UTF-8, one glyph per column, blanks for empty cells.
  std::string Row(int row) const;
  // length columns of a row from column col.
  std::string TextAt(int row, int col, int length) const;
  TerminalCell CellAt(int row, int col) const;
  // Every row, numbered, for failure messages.
  std::string Screen() const;
  // The whole screen as one text, rows separated by line feeds.
  std::string AllText() const;

  int Rows() const;
  int Cols() const;
  int CursorRow() const;  // 1-based
  int CursorCol() const;
  bool CursorVisible() const { return cursorVisible_; }
  // As libvterm numbers the shapes: VTERM_PROP_CURSORSHAPE_BLOCK (1), _UNDERLINE (2), _BAR_LEFT.
  int CursorShape() const { return cursorShape_; }
  bool CursorBlink() const { return cursorBlink_; }
  bool AltScreen() const { return altScreen_; }
  int Bells() const { return bells_; }
  uint64_t BytesWritten() const { return bytesWritten_; }
  // Every byte the program has written, as it came.
  const std::string& Output() const { return output_; }
  // The pen in force: what the next character written would get.
  int PenFg() const;
  int PenBg() const;

  // Reads the program's output until the condition holds or the timeout passes; true if it
  // held. The condition is checked after every piece of output.
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);
  bool WaitForText(int row, int col, std::string_view text,
                   std::chrono::milliseconds timeout = 10s);
  // Anywhere on the screen, also across the end of a row.
  bool WaitForTextAnywhere(std::string_view text, std::chrono::milliseconds timeout = 10s);
  // Reads output for a while: for checks that something does not happen.
  void Pump(std::chrono::milliseconds duration);

  // Waits for the program to end, reading its output meanwhile.
  ExitStatus WaitForExit(std::chrono::milliseconds timeout = 10s);
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  void Signal(int signal);
  // New size for the pty and the emulator; the kernel sends SIGWINCH to the program.
  void Resize(int rows, int cols);
  // Closes the master side, as when the terminal window goes away.
  void ClosePty();

  const std::string& Folder() const { return folder_; }
  std::string FilePath(const std::string& name) const { return folder_ + "/" + name; }

 private:
  bool ReadOnce(std::chrono::milliseconds wait);
  void Reap(bool block);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  int pidFd_ = -1;  // readable when the program ends
  ExitStatus status_;
  std::string folder_;
  bool ownFolder_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = 1;
  bool cursorBlink_ = true;
  std::string output_;
  bool altScreen_ = false;
  int bells_ = 0;
  uint64_t bytesWritten_ = 0;

  friend struct TerminalCallbacks;
};

// A run of a program with plain pipes instead of a terminal.
struct PipeRun {
  ExitStatus Status;
  std::string Out;
  std::string Err;
};
PipeRun RunWithPipes(const std::vector<std::string>& command, const std::string& folder,
                     std::chrono::milliseconds timeout = 10s);

// The built golf program.
std::string GolfBinary();

// A fresh empty folder under the temporary directory; removed by the caller.
std::string MakeTempFolder();
void RemoveFolder(const std::string& folder);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
