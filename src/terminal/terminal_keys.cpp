#include "terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>
#include <utility>

#include "console/keys.h"
#include "text/cp437.h"

namespace {

std::string Extended(int scanCode) {
  return ExtendedKey(static_cast<uint8_t>(scanCode));
}

// Function keys beyond F12 are how xterm and its kin report F1-F12 with Shift (13-24), Ctrl
// (25-36), Ctrl+Shift (37-48, taken as Ctrl) and Alt (49-60).
int FunctionKeyScanCode(int n) {
  // F1-F10 run on from the first code, F11 and F12 have codes of their own.
  static constexpr std::array<std::array<int, 3>, 5> Groups = {{
      {59, 133, 134},   // plain
      {84, 135, 136},   // Shift
      {94, 137, 138},   // Ctrl
      {94, 137, 138},   // Ctrl+Shift
      {104, 139, 140},  // Alt
  }};
  const auto& group = Groups[(n - 1) / 12];
  int key = (n - 1) % 12 + 1;
  if (key <= 10) return group[0] + key - 1;
  return key == 11 ? group[1] : group[2];
}

struct NamedKey {
  std::string_view Name;
  int ScanCode;
};

// xterm's modifier suffixes: 5 is Ctrl, 3 is Alt; Shift with a cursor key gives the plain key on
// the PC, so the shifted names are not listed.
constexpr std::array<NamedKey, 20> NamedKeys = {{
    {"kUP5", 141},  {"kDN5", 145},  {"kLFT5", 115}, {"kRIT5", 116}, {"kHOM5", 119},
    {"kEND5", 117}, {"kPRV5", 132}, {"kNXT5", 118}, {"kIC5", 146},  {"kDC5", 147},
    {"kUP3", 152},  {"kDN3", 160},  {"kLFT3", 155}, {"kRIT3", 157}, {"kHOM3", 151},
    {"kEND3", 159}, {"kPRV3", 153}, {"kNXT3", 161}, {"kIC3", 162},  {"kDC3", 163},
}};

constexpr std::array<std::string_view, NamedKeys.size()> NamedKeyNames = [] {
  std::array<std::string_view, NamedKeys.size()> names{};
  for (size_t i = 0; i < NamedKeys.size(); ++i) names[i] = NamedKeys[i].Name;
  return names;
}();

// The PC's Alt scan codes by the keys' places on the US keyboard; the shifted character of a
// key has the same code as the key itself.
struct AltKey {
  std::string_view Characters;  // the key with and without Shift
  int ScanCode;
};

constexpr std::array<AltKey, 47> AltKeys = {{
    {"1!", 120}, {"2@", 121}, {"3#", 122}, {"4$", 123}, {"5%", 124}, {"6^", 125}, {"7&", 126},
    {"8*", 127}, {"9(", 128}, {"0)", 129}, {"-_", 130}, {"=+", 131}, {"qQ", 16},  {"wW", 17},
    {"eE", 18},  {"rR", 19},  {"tT", 20},  {"yY", 21},  {"uU", 22},  {"iI", 23},  {"oO", 24},
    {"pP", 25},  {"[{", 26},  {"]}", 27},  {"aA", 30},  {"sS", 31},  {"dD", 32},  {"fF", 33},
    {"gG", 34},  {"hH", 35},  {"jJ", 36},  {"kK", 37},  {"lL", 38},  {";:", 39},  {"'\"", 40},
    {"`~", 41},  {"\\|", 43}, {"zZ", 44},  {"xX", 45},  {"cC", 46},  {"vV", 47},  {"bB", 48},
    {"nN", 49},  {"mM", 50},  {",<", 51},  {".>", 52},  {"/?", 53},
}};

// Alt with Enter, Backspace (either code) and Tab.
struct AltControl {
  char32_t Character;
  int ScanCode;
};

constexpr std::array<AltControl, 5> AltControls = {
    {{'\r', 28}, {'\n', 28}, {8, 14}, {127, 14}, {'\t', 165}}};

struct AltFunctionKey {
  int KeyCode;
  int ScanCode;
};

constexpr std::array<AltFunctionKey, 12> AltFunctionKeys = {{
    {KEY_ENTER, 28},
    {KEY_BACKSPACE, 14},
    {KEY_HOME, 151},
    {KEY_UP, 152},
    {KEY_PPAGE, 153},
    {KEY_LEFT, 155},
    {KEY_RIGHT, 157},
    {KEY_END, 159},
    {KEY_DOWN, 160},
    {KEY_NPAGE, 161},
    {KEY_IC, 162},
    {KEY_DC, 163},
}};

}  // namespace

std::string KeyTextForCharacter(char32_t typed) {
  switch (typed) {
    case 0:
      return Extended(scan::CtrlAt);  // Ctrl+@, as the PC keyboard gives it
    case '\n':
    case '\r':
      return EnterKey;
    case 8:
    case 127:
      return BackspaceKey;
    default:
      break;
  }
  if (typed < 32) return std::string(1, static_cast<char>(typed));  // Tab, Esc, Ctrl+letters
  auto byte = UnicodeToCp437(typed);
  // The glyph of a control byte would arrive as that control key: a typed heart as Ctrl+C.
  if (!byte || *byte < 32 || *byte == 127) return "";
  return std::string(1, static_cast<char>(*byte));
}

std::string KeyTextForKeyCode(int keyCode) {
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(60)) {
    return Extended(FunctionKeyScanCode(keyCode - KEY_F0));
  }
  switch (keyCode) {
    case KEY_ENTER:
      return EnterKey;
    case KEY_BACKSPACE:
      return BackspaceKey;
    case KEY_UP:
    case KEY_SR:
      return Extended(scan::Up);
    case KEY_DOWN:
    case KEY_SF:
      return Extended(scan::Down);
    case KEY_LEFT:
    case KEY_SLEFT:
      return Extended(scan::Left);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return Extended(scan::Right);
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
    case KEY_FIND:
      return Extended(scan::Home);
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
    case KEY_SELECT:
      return Extended(scan::End);
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return Extended(scan::PgUp);
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return Extended(scan::PgDn);
    case KEY_B2:
    case KEY_BEG:
      return Extended(scan::Center);
    case KEY_IC:
    case KEY_SIC:
      return Extended(scan::Ins);
    case KEY_DC:
    case KEY_SDC:
      return Extended(scan::Del);
    case KEY_BTAB:
      return Extended(scan::ShiftTab);
    default:
      return Extended(scan::Unknown);
  }
}

std::optional<std::string> KeyTextForKeyName(std::string_view terminfoName) {
  for (const NamedKey& key : NamedKeys) {
    if (key.Name == terminfoName) return Extended(key.ScanCode);
  }
  return std::nullopt;
}

std::span<const std::string_view> ExtendedKeyNames() {
  return NamedKeyNames;
}

std::string AltKeyTextForCharacter(char32_t typed) {
  if (typed == ' ') return " ";  // Alt+Space is the blank on the PC
  for (const AltControl& key : AltControls) {
    if (key.Character == typed) return Extended(key.ScanCode);
  }
  for (const AltKey& key : AltKeys) {
    if (typed < 128 && key.Characters.find(static_cast<char>(typed)) != std::string_view::npos) {
      return Extended(key.ScanCode);
    }
  }
  return Extended(scan::Unknown);
}

std::string AltKeyTextForKeyCode(int keyCode) {
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(12)) {
    return Extended(FunctionKeyScanCode(keyCode - KEY_F0 + 48));  // as xterm's Alt+F1 to F12
  }
  for (const AltFunctionKey& key : AltFunctionKeys) {
    if (key.KeyCode == keyCode) return Extended(key.ScanCode);
  }
  return Extended(scan::Unknown);
}
