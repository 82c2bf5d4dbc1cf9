#pragma once

#include <cstdint>
#include <string>

// The key texts of the PC keyboard as the program takes them: one character for a key that has
// one, or a zero character followed by the key's scan code.

namespace scan {
constexpr uint8_t ShiftTab = 15;
constexpr uint8_t F1 = 59;
constexpr uint8_t Home = 71;
constexpr uint8_t Up = 72;
constexpr uint8_t PgUp = 73;
constexpr uint8_t Left = 75;
constexpr uint8_t Center = 76;  // keypad 5
constexpr uint8_t Right = 77;
constexpr uint8_t End = 79;
constexpr uint8_t Down = 80;
constexpr uint8_t PgDn = 81;
constexpr uint8_t Ins = 82;
constexpr uint8_t Del = 83;
constexpr uint8_t CtrlAt = 3;   // Ctrl+@
constexpr uint8_t Unknown = 0;  // a key the PC keyboard has no code for
}  // namespace scan

inline std::string ExtendedKey(uint8_t scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// True for a key without a character: the zero character and a scan code.
inline bool IsExtendedKey(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

inline const std::string EscKey = "\x1b";
inline const std::string EnterKey = "\r";
inline const std::string BackspaceKey = "\b";
inline const std::string CtrlCKey = "\x03";
inline const std::string PgUpKey = ExtendedKey(scan::PgUp);
inline const std::string PgDnKey = ExtendedKey(scan::PgDn);
