#include "import/json_reader.h"

#include <set>
#include <string>

#include "import/golfer_fields.h"
#include "records/key_index.h"
#include "text/cp437.h"

namespace {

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

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Hex4(unsigned& value) {
    value = 0;
    for (int k = 0; k < 4; ++k) {
      int digit = At < Text.size() ? Hex(Text[At]) : -1;
      if (digit < 0) return Failed("a \\u escape that is not four hexadecimal digits");
      ++At;
      value = value * 16 + unsigned(digit);
    }
    return true;
  }

  // A string from its opening quote; its UTF-8 into out when out is given. The grammar allows
  // a \u escape of half a surrogate pair: it is noted, for a text golf reads to refuse.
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
      const char e = Text[At++];
      char plain = 0;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          plain = e;
          break;
        case 'b':
          plain = '\b';
          break;
        case 'f':
          plain = '\f';
          break;
        case 'n':
          plain = '\n';
          break;
        case 'r':
          plain = '\r';
          break;
        case 't':
          plain = '\t';
          break;
        case 'u': {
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
          continue;
        }
        default:
          return Failed(std::string("an unknown escape \\") + e);
      }
      if (out) *out += plain;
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

// A number that is whole as plain digits ("72.0", "1e4", "8.0e1" are); anything else as written,
// for the number check to refuse.
std::string WholeDigits(const std::string& written) {
  size_t i = 0;
  const bool negative = written[0] == '-';
  if (negative) ++i;
  std::string digits;
  for (; i < written.size() && written[i] != 'e' && written[i] != 'E'; ++i) {
    if (written[i] != '.') digits += written[i];
  }
  // The fraction's digits lower the exponent one each.
  const size_t point = written.find('.');
  const size_t e = written.find_first_of("eE");
  long long scale = 0;
  if (point != std::string::npos) {
    scale = -static_cast<long long>((e == std::string::npos ? written.size() : e) - point - 1);
  }
  long long exponent = scale;
  if (e != std::string::npos) {
    size_t k = e + 1;
    const bool down = written[k] == '-';
    if (written[k] == '+' || written[k] == '-') ++k;
    long long given = 0;
    for (; k < written.size(); ++k) {
      if (given < 100000) given = given * 10 + (written[k] - '0');
    }
    exponent += down ? -given : given;
  }
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  while (exponent < 0 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (exponent < 0 || static_cast<long long>(digits.size()) + exponent > 18) return written;
  digits.append(static_cast<size_t>(exponent), '0');
  return (negative ? "-" : "") + digits;
}

enum class Wanted { Text, Number, Mark, Ignored };

// What golf reads of a golfer's member, by its name as the importer compares it.
Wanted MemberKind(const std::string& canonical) {
  static const std::set<std::string> texts = {"keyname", "date", "lastname", "firstname",
                                              "reserved"};
  static const std::set<std::string> numbers = {"totalscores", "handicap"};
  static const std::set<std::string> ignored = {"recordnumber", "recomputedhandicap", "dateiso"};
  if (texts.count(canonical)) return Wanted::Text;
  if (numbers.count(canonical)) return Wanted::Number;
  if (canonical == "marked") return Wanted::Mark;
  return Wanted::Ignored;
}

const char* KindName(Scalar::Kind kind) {
  switch (kind) {
    case Scalar::Kind::Null:
      return "null";
    case Scalar::Kind::Bool:
      return "true or false";
    case Scalar::Kind::Number:
      return "a number";
    case Scalar::Kind::String:
      return "a text";
    case Scalar::Kind::Array:
      return "an array";
    case Scalar::Kind::Object:
      return "an object";
  }
  return "";
}

// Reads one golfer object into fields; wrong types are refused naming the member.
struct GolferObject {
  Reader& R;
  ImportSource& Source;
  GolferFields& Fields;
  int Depth;
  bool Refused = false;

  void Refuse(long line, const std::string& member, const std::string& message) {
    Source.Refusals.push_back({Source.Name, line, member, message});
    Refused = true;
  }

  // A member golf reads: its value taken as the field named canonical when its type fits.
  bool Read(const std::string& name, const std::string& canonical, Wanted wanted) {
    Scalar value;
    if (!R.Value(value, Depth, &value.Text)) return false;
    if (value.Type == Scalar::Kind::Null) return true;
    const Scalar::Kind fits = wanted == Wanted::Text     ? Scalar::Kind::String
                              : wanted == Wanted::Number ? Scalar::Kind::Number
                                                         : Scalar::Kind::Bool;
    if (value.Type != fits) {
      std::string given = KindName(value.Type);
      if (value.Type == Scalar::Kind::String) given += " (\"" + value.Text + "\")";
      if (value.Type == Scalar::Kind::Number) given += " (" + value.Text + ")";
      Refuse(value.Line, name,
             std::string("must be ") +
                 (fits == Scalar::Kind::Bool ? "true, false" : KindName(fits)) + " or null, not " +
                 given);
      return true;
    }
    if (auto other = Fields.Values.find(canonical); other != Fields.Values.end()) {
      Refuse(value.Line, name,
             "the member is there twice (also as \"" + other->second.Label + "\")");
      return true;
    }
    if (value.HalfSurrogate) {
      Refuse(value.Line, name,
             "holds a \\u escape of half a surrogate pair, which no character is");
      return true;
    }
    FieldValue field;
    field.Line = value.Line;
    field.Label = name;
    field.Type = value.Type == Scalar::Kind::String   ? FieldValue::Kind::Text
                 : value.Type == Scalar::Kind::Number ? FieldValue::Kind::Number
                                                      : FieldValue::Kind::Bool;
    field.Text = value.Type == Scalar::Kind::Number ? WholeDigits(value.Text) : value.Text;
    Fields.Values[canonical] = std::move(field);
    return true;
  }

  // Rounds: an array of objects with Score and CourseRating, or null.
  bool Rounds(const std::string& name) {
    R.SkipBlanks();
    if (!R.Is('[')) {
      Scalar value;
      if (!R.Value(value, Depth, nullptr)) return false;
      if (value.Type != Scalar::Kind::Null)
        Refuse(value.Line, name,
               "must be an array of rounds, not " + std::string(KindName(value.Type)));
      return true;
    }
    int k = 0;
    return R.Items([&](long line) {
      ++k;
      const std::string n = std::to_string(k);
      const std::string label = name + "[" + n + "]";
      if (k > RoundCount) {
        // The first round past the twentieth is refused; the rest are only checked.
        if (k == RoundCount + 1)
          Refuse(line, label, "more than 20 rounds: golf keeps the 20 most recent");
        return R.Skip(Depth + 1);
      }
      if (!R.Is('{')) {
        Scalar value;
        if (!R.Value(value, Depth + 1, nullptr)) return false;
        Refuse(line, label, "must be an object with Score and CourseRating");
        return true;
      }
      GolferObject round{R, Source, Fields, Depth + 2};
      const bool read = R.Members([&](const std::string& member, long) {
        const std::string canonical = CanonicalName(member);
        if (canonical == "score" || canonical == "courserating")
          return round.Read(label + "." + member, canonical + n, Wanted::Number);
        return R.Skip(Depth + 2);
      });
      Refused = Refused || round.Refused;
      return read;
    });
  }
};

}  // namespace

void ReadJsonGolfers(std::string_view text, ImportSource& source) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Reader reader;
  reader.Text = text;
  reader.SkipBlanks();
  std::set<std::string> unread;
  long golfers = 0;
  bool tooMany = false;
  bool parsed;
  if (!reader.Is('[')) {
    Scalar top;
    parsed = reader.Value(top, 0, nullptr);
    if (parsed) {
      reader.SkipBlanks();
      if (reader.At != text.size()) parsed = reader.Failed("more after the value");
    }
    if (parsed) {
      source.Refusals.push_back(
          {source.Name, top.Line, "", "must be an array of golfers, as golf-export --json writes"});
      return;
    }
  } else {
    parsed = reader.Items([&](long line) {
      if (++golfers > IndexCapacity) {
        // Reading on would only make a longer refusal.
        source.Refusals.push_back(
            {source.Name, line, "",
             "more than " + std::to_string(IndexCapacity) + " golfers: " + std::to_string(golfers) +
                 " objects read, and golf holds at most " + std::to_string(IndexCapacity) +
                 "; nothing after this one was read"});
        tooMany = true;
        return false;
      }
      if (!reader.Is('{')) {
        Scalar item;
        if (!reader.Value(item, 1, nullptr)) return false;
        source.Refusals.push_back({source.Name, line, "", "a golfer must be an object"});
        return true;
      }
      GolferFields fields;
      fields.Line = line;
      GolferObject golfer{reader, source, fields, 2};
      const bool read = reader.Members([&](const std::string& name, long memberLine) {
        const std::string canonical = CanonicalName(name);
        if (canonical == "rounds") return golfer.Rounds(name);
        const Wanted wanted = MemberKind(canonical);
        if (wanted != Wanted::Ignored) return golfer.Read(name, canonical, wanted);
        if (canonical != "recordnumber" && canonical != "recomputedhandicap" &&
            canonical != "dateiso" && unread.size() < 100 && unread.insert(name).second) {
          source.Notes.push_back({source.Name, memberLine, "", "member not read: " + name});
        }
        return reader.Skip(2);
      });
      if (!read) return false;
      ImportGolfer built = BuildGolfer(fields, source);
      built.Refused = built.Refused || golfer.Refused;
      source.Golfers.push_back(std::move(built));
      return true;
    });
    if (parsed) {
      reader.SkipBlanks();
      if (reader.At != text.size()) parsed = reader.Failed("more after the array");
    }
  }
  if (tooMany) return;
  if (!parsed) {
    // A text that is not JSON gives no golfer: which of them it meant is a guess.
    source.Golfers.clear();
    source.Refusals.clear();
    source.Notes.clear();
    source.Refusals.push_back(
        {source.Name, reader.FaultLine, "", (reader.Limit ? "" : "not JSON: ") + reader.Fault});
    return;
  }
  RefuseRepeatedKeys(source);
}
