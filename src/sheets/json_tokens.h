#pragma once

// The JSON reader's tokens: one pass over the text in the grammar of RFC 8259, private to the
// sheets, which read golfers and results rows from what it gives.

#include <set>
#include <string>
#include <string_view>

#include "text/cp437.h"
#include "text/hex.h"

// A value golf reads, as the text gave it; arrays and objects are checked and left unread.
struct Scalar {
  enum class Kind { Null, Bool, Number, String, Array, Object } Type = Kind::Null;
  std::string Text;  // a string's UTF-8, a number (whole ones as plain digits), "true"/"false"
  long Line = 0;
  bool HalfSurrogate = false;  // a string with a \u escape no character is
};

// One pass over the text, in the grammar of RFC 8259; the first fault ends it with its line.
// Nothing is kept but what the caller takes, so that a large file costs no more than its text.
struct Reader {
  std::string_view Text;
  size_t At = 0;
  long Line = 1;
  std::string Fault;
  long FaultLine = 0;
  bool Limit = false;  // the fault breaks golf's rule (a bound, a name twice), not the grammar

  static constexpr int DeepestNesting = 32;
  // golf-export writes 13 members a golfer; a name is remembered to refuse it twice.
  static constexpr size_t MostMembers = 4096;

  bool Failed(const std::string& message, bool limit = false) {
    if (Fault.empty()) {
      Fault = message;
      FaultLine = Line;
      Limit = limit;
    }
    return false;
  }

  bool Is(char c) const { return At < Text.size() && Text[At] == c; }

  void SkipBlanks() {
    while (At < Text.size()) {
      char c = Text[At];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      if (c == '\n') ++Line;
      ++At;
    }
  }

  bool Literal(std::string_view word) {
    if (Text.substr(At, word.size()) != word) return Failed("not JSON here");
    At += word.size();
    return true;
  }

  bool Hex4(unsigned& value) {
    value = 0;
    for (int k = 0; k < 4; ++k) {
      int digit = At < Text.size() ? HexDigit(Text[At]) : -1;
      if (digit < 0) return Failed("a \\u escape that is not four hexadecimal digits");
      ++At;
      value = value * 16 + unsigned(digit);
    }
    return true;
  }

  // A \u escape after its backslash and u, a surrogate pair as one: its UTF-8 into out. The
  // grammar allows half a surrogate pair: it is noted, for a text golf reads to refuse.
  bool UnicodeEscape(std::string* out, bool& halfSurrogate) {
    unsigned cp = 0;
    if (!Hex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF && Text.substr(At, 2) == "\\u") {
      const size_t back = At;
      unsigned low = 0;
      At += 2;
      if (!Hex4(low)) return false;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      } else {
        At = back;  // the second escape stands on its own
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      halfSurrogate = true;
    } else if (out) {
      AppendUtf8(*out, cp);
    }
    return true;
  }

  // An escape after its backslash, into out when out is given.
  bool Escape(std::string* out, bool& halfSurrogate) {
    const char e = Text[At++];
    if (e == 'u') return UnicodeEscape(out, halfSurrogate);
    static constexpr std::string_view Escaped = "\"\\/bfnrt";
    static constexpr std::string_view Plain = "\"\\/\b\f\n\r\t";
    const size_t which = Escaped.find(e);
    if (which == std::string_view::npos) return Failed(std::string("an unknown escape \\") + e);
    if (out) *out += Plain[which];
    return true;
  }

  // A string from its opening quote; its UTF-8 into out when out is given.
  bool String(std::string* out, bool& halfSurrogate) {
    ++At;
    while (At < Text.size()) {
      const size_t start = At;
      while (At < Text.size() && Text[At] != '"' && Text[At] != '\\' &&
             static_cast<unsigned char>(Text[At]) >= 0x20) {
        ++At;
      }
      std::string_view run = Text.substr(start, At - start);
      for (size_t i = 0; i < run.size();) {
        if (!DecodeUtf8(run, i)) return Failed("a string holds bytes that are not UTF-8");
      }
      if (out) out->append(run);
      if (At >= Text.size()) break;
      const char c = Text[At++];
      if (c == '"') return true;
      if (c != '\\') return Failed("a control character in a string");
      if (At >= Text.size()) break;
      if (!Escape(out, halfSurrogate)) return false;
    }
    return Failed("a string that is never closed");
  }

  bool Digits() {
    const size_t start = At;
    while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9') ++At;
    return At > start;
  }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, and no digit or sign straight after.
  bool Number(std::string& written) {
    const size_t start = At;
    if (Is('-')) ++At;
    if (Is('0')) {
      ++At;
    } else if (!Digits()) {
      return Failed("a number without digits");
    }
    if (Is('.')) {
      ++At;
      if (!Digits()) return Failed("a number with no digit after its decimal point");
    }
    if (Is('e') || Is('E')) {
      ++At;
      if (Is('+') || Is('-')) ++At;
      if (!Digits()) return Failed("a number with no digit in its exponent");
    }
    if (At < Text.size() &&
        std::string_view("0123456789.eE+-").find(Text[At]) != std::string_view::npos) {
      return Failed(
          "not a number as JSON writes one (a leading zero, or a second point or "
          "exponent)");
    }
    written.assign(Text.substr(start, At - start));
    return true;
  }

  // Any value, checked and forgotten.
  bool Skip(int depth) {
    Scalar ignored;
    return Value(ignored, depth, nullptr);
  }

  // A value; a string or number is kept in value (its text into it only when keep is given);
  // an array or object is checked and only its kind kept.
  bool Value(Scalar& value, int depth, std::string* keep) {
    SkipBlanks();
    value.Line = Line;
    if (At >= Text.size()) return Failed("the text ends where a value should be");
    const char c = Text[At];
    if (c == '{' || c == '[') {
      if (depth >= DeepestNesting)
        return Failed(
            "nested more than " + std::to_string(DeepestNesting) + " deep; golf reads no deeper",
            true);
      value.Type = c == '{' ? Scalar::Kind::Object : Scalar::Kind::Array;
      if (c == '[') return Items([&](long) { return Skip(depth + 1); });
      return Members([&](const std::string&, long) { return Skip(depth + 1); });
    }
    if (c == '"') {
      value.Type = Scalar::Kind::String;
      return String(keep, value.HalfSurrogate);
    }
    if (c == 't' || c == 'f') {
      value.Type = Scalar::Kind::Bool;
      value.Text = c == 't' ? "true" : "false";
      return Literal(value.Text);
    }
    if (c == 'n') return Literal("null");
    if (c == '-' || (c >= '0' && c <= '9')) {
      value.Type = Scalar::Kind::Number;
      std::string written;
      if (!Number(written)) return false;
      if (keep) *keep = written;
      return true;
    }
    return Failed("not JSON here");
  }

  // An array from its bracket; onItem(line) reads each item.
  template <class OnItem>
  bool Items(OnItem&& onItem) {
    ++At;
    SkipBlanks();
    if (Is(']')) {
      ++At;
      return true;
    }
    while (true) {
      SkipBlanks();
      if (!onItem(Line)) return false;
      SkipBlanks();
      if (Is(',')) {
        ++At;
        SkipBlanks();
        if (Is(']')) return Failed("a \",\" with no value after it");
        continue;
      }
      if (Is(']')) {
        ++At;
        return true;
      }
      return Failed("expected \",\" or \"]\"");
    }
  }

  // An object from its brace; onMember(name, line) reads each member's value. A name given
  // twice is refused: which of the two a program takes is anyone's guess.
  template <class OnMember>
  bool Members(OnMember&& onMember) {
    ++At;
    SkipBlanks();
    if (Is('}')) {
      ++At;
      return true;
    }
    std::set<std::string> names;
    while (true) {
      SkipBlanks();
      if (!Is('"')) return Failed("expected a member name");
      const long line = Line;
      std::string name;
      bool half = false;
      if (!String(&name, half)) return false;
      if (names.size() == MostMembers) {
        return Failed("an object of more than " + std::to_string(MostMembers) +
                          " members; golf reads no more",
                      true);
      }
      if (!names.insert(name).second) {
        return Failed("the member \"" + name + "\" is there twice in one object", true);
      }
      SkipBlanks();
      if (!Is(':')) return Failed("expected \":\"");
      ++At;
      if (!onMember(name, line)) return false;
      SkipBlanks();
      if (Is(',')) {
        ++At;
        continue;
      }
      if (Is('}')) {
        ++At;
        return true;
      }
      return Failed("expected \",\" or \"}\"");
    }
  }
};
