// The keyboard: key decoding beside terminal_keys' tables, and the wait for a key.

#include "terminal/terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <optional>
#include <string_view>

#include "console/keys.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_draw.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"
#include "text/failure.h"

namespace terminal {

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

namespace {

// How far the pending bytes make a character of the locale.
enum class Decoded { Complete, Incomplete, Invalid };

Decoded DecodePending(const std::string& bytes, wchar_t& character) {
  std::mbstate_t state{};
  size_t used = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
  if (used == static_cast<size_t>(-2)) return Decoded::Incomplete;
  if (used == static_cast<size_t>(-1)) return Decoded::Invalid;
  return Decoded::Complete;
}

}  // namespace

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

namespace {

void PutBack(TerminalState& t, const Input& input) {
  t.HaveLookahead = true;
  t.Lookahead = input;
}

}  // namespace

bool IsResize(const Input& input) {
  return input.What == Input::Kind::KeyCode && input.Value == KEY_RESIZE;
}

namespace {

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

}  // namespace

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

namespace {

// An input read without waiting, kept until PollKey takes it.
bool InputWaiting(TerminalState& t) {
  if (t.HaveLookahead) return true;
  Input input = ReadInput(t);
  if (input.What == Input::Kind::None) return false;
  PutBack(t, input);
  return true;
}

}  // namespace

// time() may lag the clock the waits sleep by; one clock for both keeps a tick from spinning.
std::time_t Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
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
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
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

}  // namespace terminal
