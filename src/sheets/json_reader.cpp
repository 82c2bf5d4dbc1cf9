#include "sheets/json_reader.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "records/key_index.h"
#include "sheets/column_names.h"
#include "sheets/golfer_fields.h"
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

// A number in plain decimals ("1e4" as 10000, "7.25e1" as 72.5), as a sheet's cell would hold
// it, for the number check to read or round; one too large or too fine for that as written.
std::string PlainDecimal(const std::string& written) {
  const bool negative = written[0] == '-';
  const size_t e = written.find_first_of("eE");
  const std::string mantissa = written.substr(
      negative ? 1 : 0, e == std::string::npos ? std::string::npos : e - (negative ? 1 : 0));
  std::string digits;
  long long exponent = 0;
  const size_t point = mantissa.find('.');
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  if (point != std::string::npos) exponent -= static_cast<long long>(mantissa.size() - point - 1);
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
  const std::string sign = negative ? "-" : "";
  if (exponent >= 0) {
    if (static_cast<long long>(digits.size()) + exponent > 18) return written;
    return sign + digits + std::string(static_cast<size_t>(exponent), '0');
  }
  const size_t fraction = static_cast<size_t>(-exponent);
  if (fraction > 18 || digits.size() > 36) return written;
  if (digits.size() <= fraction) digits.insert(0, fraction - digits.size() + 1, '0');
  return sign + digits.substr(0, digits.size() - fraction) + "." +
         digits.substr(digits.size() - fraction);
}

enum class Wanted { Text, Number, Mark };

// The JSON type each field of a golfer takes.
Wanted KindOf(GolferField field) {
  switch (field) {
    case GolferField::TotalScores:
    case GolferField::Handicap:
      return Wanted::Number;
    case GolferField::Marked:
      return Wanted::Mark;
    default:
      return Wanted::Text;
  }
}

// A value as the checks read it; an array or object as a kind no field takes.
FieldValue FieldOf(const Scalar& value, const std::string& label) {
  FieldValue field;
  field.Line = value.Line;
  field.Label = label;
  field.Text = value.Type == Scalar::Kind::Number ? PlainDecimal(value.Text) : value.Text;
  switch (value.Type) {
    case Scalar::Kind::Null:
      field.Type = FieldValue::Kind::Null;
      break;
    case Scalar::Kind::Bool:
      field.Type = FieldValue::Kind::Bool;
      break;
    case Scalar::Kind::Number:
      field.Type = FieldValue::Kind::Number;
      break;
    case Scalar::Kind::String:
      field.Type = FieldValue::Kind::Text;
      break;
    case Scalar::Kind::Array:
    case Scalar::Kind::Object:
      field.Type = FieldValue::Kind::Bool;  // refused wherever a text or number is wanted
      field.Text = value.Type == Scalar::Kind::Array ? "an array" : "an object";
      break;
  }
  return field;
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

  // A member golf reads: its value taken into slot when its type fits.
  bool Read(const std::string& name, std::optional<FieldValue>& slot, Wanted wanted) {
    Scalar value;
    if (!R.Value(value, Depth, &value.Text)) return false;
    if (slot) {
      Refuse(value.Line, name, "the member is there twice (also as \"" + slot->Label + "\")");
      return true;
    }
    // null is an empty field, there all the same (golf-export's DateISO for a date it cannot read).
    if (value.Type == Scalar::Kind::Null) {
      slot = FieldOf(value, name);
      return true;
    }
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
    if (value.HalfSurrogate) {
      Refuse(value.Line, name,
             "holds a \\u escape of half a surrogate pair, which no character is");
      return true;
    }
    slot = FieldOf(value, name);
    if (slot->Type == FieldValue::Kind::Number &&
        slot->Text.find_first_of("eE") != std::string::npos) {
      Refuse(value.Line, name,
             value.Text + " is too large or too fine for golf, which keeps whole numbers");
      slot.reset();
    }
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
        if (canonical == "score")
          return round.Read(label + "." + member, Fields.Scores[size_t(k - 1)], Wanted::Number);
        if (canonical == "courserating")
          return round.Read(label + "." + member, Fields.Ratings[size_t(k - 1)], Wanted::Number);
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
      const size_t firstRefusal = source.Refusals.size();
      GolferObject golfer{reader, source, fields, 2};
      const bool read = reader.Members([&](const std::string& name, long memberLine) {
        if (CanonicalName(name) == "rounds") return golfer.Rounds(name);
        const ColumnMeaning meaning = MeaningOfColumn(name);
        if (meaning.What == ColumnMeaning::Kind::Field)
          return golfer.Read(name, fields[meaning.Field], KindOf(meaning.Field));
        // Each name once, and not more than a page of them.
        if (meaning.What != ColumnMeaning::Kind::Ignored && unread.size() < 100 &&
            unread.insert(name).second) {
          source.Notes.push_back({source.Name, memberLine, "", "member not read: " + name});
        }
        return reader.Skip(2);
      });
      if (!read) return false;
      ImportGolfer built = BuildGolfer(fields, source);
      built.Refused = built.Refused || golfer.Refused;
      // The refusals of its members name the golfer as the checks' own do.
      for (size_t i = firstRefusal; i < source.Refusals.size(); ++i) {
        if (source.Refusals[i].Golfer.empty()) source.Refusals[i].Golfer = built.Shown;
      }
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

std::vector<JsonRow> ReadJsonRows(std::string_view text, const std::string& name,
                                  std::vector<Finding>& refusals, size_t most,
                                  const std::function<bool(const std::string&, long)>& wanted) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Reader reader;
  reader.Text = text;
  reader.SkipBlanks();
  std::vector<JsonRow> rows;
  std::vector<Finding> found;
  size_t items = 0;
  bool tooMany = false;
  bool parsed;
  const bool array = reader.Is('[');
  if (!array) {
    Scalar top;
    parsed = reader.Value(top, 0, nullptr);
    if (parsed) found.push_back({name, top.Line, "", "must be an array of objects"});
  } else {
    parsed = reader.Items([&](long line) {
      if (++items > most) {
        // Reading on would only fill the memory.
        found.push_back(
            {name, line, "",
             "more than " + std::to_string(most) + " objects; nothing after this one was read"});
        tooMany = true;
        return false;
      }
      if (!reader.Is('{')) {
        Scalar item;
        if (!reader.Value(item, 1, nullptr)) return false;
        found.push_back({name, line, "", "each item must be an object"});
        return true;
      }
      JsonRow row;
      row.Line = line;
      const bool read = reader.Members([&](const std::string& member, long memberLine) {
        // A member not read is read past, not kept.
        if (!wanted(member, memberLine)) return reader.Skip(2);
        Scalar value;
        if (!reader.Value(value, 2, &value.Text)) return false;
        row.Members.push_back(FieldOf(value, member));
        return true;
      });
      rows.push_back(std::move(row));
      return read;
    });
  }
  if (tooMany) {
    refusals.insert(refusals.end(), found.begin(), found.end());
    return rows;
  }
  if (parsed) {
    reader.SkipBlanks();
    if (reader.At != text.size()) parsed = reader.Failed("more after the array");
  }
  if (!parsed) {
    refusals.push_back(
        {name, reader.FaultLine, "", (reader.Limit ? "" : "not JSON: ") + reader.Fault});
    return {};
  }
  refusals.insert(refusals.end(), found.begin(), found.end());
  return rows;
}
