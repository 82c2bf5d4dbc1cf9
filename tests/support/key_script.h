#pragma once

// The keys a test gives the program, in order, as the program names them (console/keys.h): a
// character key as its character, an extended key as a zero and its scan code. The same script
// goes to a scripted device (Queue) and to the built program in a terminal (Terminal::Send),
// which sends each key as a terminal would.
//
//   Queue(S.Device, KeyScript().Key(keys::Enter).Line("palmer a").Snap().Key(keys::Esc));
//   Queue(device, {keys::Enter, " "});

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace keys {
inline const std::string Enter = EnterKey;
inline const std::string Esc = EscKey;
inline const std::string Backspace = BackspaceKey;
inline std::string Extended(int scanCode) {
  return ExtendedKey(static_cast<uint8_t>(scanCode));
}
inline const std::string PgUp = ExtendedKey(scan::PgUp);
inline const std::string PgDn = ExtendedKey(scan::PgDn);
inline const std::string Up = ExtendedKey(scan::Up);
inline const std::string Down = ExtendedKey(scan::Down);
inline const std::string Left = ExtendedKey(scan::Left);
inline const std::string Right = ExtendedKey(scan::Right);
inline const std::string Home = ExtendedKey(scan::Home);
inline const std::string End = ExtendedKey(scan::End);
inline const std::string Ins = ExtendedKey(scan::Ins);
inline const std::string Del = ExtendedKey(scan::Del);
inline const std::string F1 = ExtendedKey(scan::F1);
}  // namespace keys

struct KeyScript {
  std::vector<std::string> Keys;

  KeyScript() = default;
  // The keys as listed, each one key.
  KeyScript(std::initializer_list<std::string> keys) : Keys(keys) {}

  // One key.
  KeyScript& Key(const std::string& key) {
    Keys.push_back(key);
    return *this;
  }
  // Each character of the text as one key.
  KeyScript& Text(std::string_view text) {
    for (char c : text) Keys.emplace_back(1, c);
    return *this;
  }
  // The text and then Enter, as an entry is typed.
  KeyScript& Line(std::string_view text) {
    Text(text);
    return Key(keys::Enter);
  }
  // No key: a scripted device makes the program wait once there, and keeps that screen.
  KeyScript& Snap() { return Key(""); }
  KeyScript& Then(const KeyScript& more) {
    Keys.insert(Keys.end(), more.Keys.begin(), more.Keys.end());
    return *this;
  }
};

inline KeyScript operator+(KeyScript first, const KeyScript& second) {
  return std::move(first.Then(second));
}
