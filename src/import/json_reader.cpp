/*
 * Turns JSON text into golfers or plain rows in two passes: Parser builds a tree of JsonValue,
 * then a reader walks it and turns its values into FieldValue through ToField. A syntax fault
 * gives one finding and nothing of the tree is used. After a sound parse, an item of the wrong
 * type becomes a finding and the walk goes on, so one run can report several. Lines travel from
 * the parser through JsonValue to the findings.
 */
#include "import/json_reader.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "import/golfer_fields.h"
#include "text/cp437.h"

namespace {

// In an object, Names[m] belongs to Items[m]; Object pushes both before it reads the value, so
// they stay the same length. A member name given twice is kept twice.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } Type = Kind::Null;
  std::string Text;  // a string's UTF-8, a number as written, "true" or "false"
  long Line = 0;
  std::vector<JsonValue> Items;    // an array's items, or an object's member values
  std::vector<std::string> Names;  // an object's member names, in order
};

// A recursive descent over the text; the first fault ends it with the line where it stands.
struct Parser {
  std::string_view Text;
  size_t At = 0;
  long Line = 1;
  std::string Fault;
  long FaultLine = 0;

  // Bounds the recursion, and with it the stack: the outermost value is depth 0, so depth 32 is
  // still read and 33 refused. A round's Score sits at depth 4.
  static constexpr int DeepestNesting = 32;

  // Returns false so that a caller can record the fault and give up in one statement. The first
  // message stands: a bad digit in the second half of a surrogate pair is reported as that, not as
  // half a pair.
  bool Failed(const std::string& message) {
    if (Fault.empty()) {
      Fault = message;
      FaultLine = Line;
    }
    return false;
  }

  // The one place that counts lines. String refuses a raw line end inside a string, so none goes
  // by uncounted.
  void SkipBlanks() {
    while (At < Text.size()) {
      char c = Text[At];
      if (c == '\n') ++Line;
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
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

  // Reads the digits most significant first: 00E9 runs through 0, 0, 14 and ends at 233.
  bool Hex4(unsigned& value) {
    if (At + 4 > Text.size()) return Failed("a \\u escape cut short");
    value = 0;
    for (int k = 0; k < 4; ++k) {
      int digit = Hex(Text[At++]);
      if (digit < 0) return Failed("a \\u escape that is not four hexadecimal digits");
      value = value * 16 + unsigned(digit);
    }
    return true;
  }

  bool String(std::string& out) {
    ++At;  // the opening quote
    while (At < Text.size()) {
      char c = Text[At++];
      if (c == '"') return true;
      // The cast matters where char is signed: without it the bytes of UTF-8 text, 0x80 and up,
      // would be negative and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Failed("a control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (At >= Text.size()) break;
      char e = Text[At++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (Text.substr(At, 2) != "\\u") return Failed("half a surrogate pair");
            At += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Failed("half a surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Failed("half a surrogate pair");
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return Failed(std::string("an unknown escape \\") + e);
      }
    }
    return Failed("a string that is never closed");
  }

  // Takes the longest run of number characters with no conversion, so -12.50 keeps its last zero.
  // Value calls it with At on a minus or a digit, so the first Text[At] is within bounds.
  bool Number(std::string& out) {
    size_t start = At;
    if (Text[At] == '-') ++At;
    while (At < Text.size() &&
           std::string_view("0123456789.eE+-").find(Text[At]) != std::string_view::npos)
      ++At;
    out = std::string(Text.substr(start, At - start));
    if (out == "-") return Failed("not a number");
    return true;
  }

  // The first character decides what to read. Blanks go first so that Line is where the value
  // itself starts, not where the one before it ended.
  bool Value(JsonValue& value, int depth) {
    SkipBlanks();
    value.Line = Line;
    if (At >= Text.size()) return Failed("the text ends where a value should be");
    if (depth > DeepestNesting) return Failed("nested too deeply");
    char c = Text[At];
    if (c == '{') return Object(value, depth);
    if (c == '[') return Array(value, depth);
    if (c == '"') {
      value.Type = JsonValue::Kind::String;
      return String(value.Text);
    }
    if (c == 't' || c == 'f') {
      value.Type = JsonValue::Kind::Bool;
      value.Text = c == 't' ? "true" : "false";
      return Literal(value.Text);
    }
    if (c == 'n') return Literal("null");
    if (c == '-' || (c >= '0' && c <= '9')) {
      value.Type = JsonValue::Kind::Number;
      return Number(value.Text);
    }
    return Failed("not JSON here");
  }

  // Steps past the bracket that closes an array or object.
  bool StepPast() {
    ++At;
    return true;
  }

  // The empty array is settled before the loop, because the loop demands a value after the bracket
  // and after each comma; [1,] therefore fails when Value meets the bracket.
  bool Array(JsonValue& value, int depth) {
    value.Type = JsonValue::Kind::Array;
    ++At;
    SkipBlanks();
    if (At < Text.size() && Text[At] == ']') return StepPast();
    while (true) {
      // The item is made in place and filled through a reference, which holds because the nested
      // calls grow the item's own vectors, not this one.
      value.Items.emplace_back();
      if (!Value(value.Items.back(), depth + 1)) return false;
      SkipBlanks();
      if (At < Text.size() && Text[At] == ',') {
        ++At;
        continue;
      }
      if (At < Text.size() && Text[At] == ']') return StepPast();
      return Failed("expected \",\" or \"]\"");
    }
  }

  bool Object(JsonValue& value, int depth) {
    value.Type = JsonValue::Kind::Object;
    ++At;
    SkipBlanks();
    if (At < Text.size() && Text[At] == '}') return StepPast();
    while (true) {
      SkipBlanks();
      if (At >= Text.size() || Text[At] != '"') return Failed("expected a member name");
      std::string name;
      if (!String(name)) return false;
      SkipBlanks();
      if (At >= Text.size() || Text[At] != ':') return Failed("expected \":\"");
      ++At;
      value.Names.push_back(name);
      value.Items.emplace_back();
      if (!Value(value.Items.back(), depth + 1)) return false;
      SkipBlanks();
      if (At < Text.size() && Text[At] == ',') {
        ++At;
        continue;
      }
      if (At < Text.size() && Text[At] == '}') return StepPast();
      return Failed("expected \",\" or \"}\"");
    }
  }
};

// An array or object has no kind of its own in FieldValue, so its text is replaced by words that
// name it.
FieldValue ToField(const JsonValue& value, const std::string& label) {
  FieldValue field;
  field.Line = value.Line;
  field.Label = label;
  field.Text = value.Text;
  switch (value.Type) {
    case JsonValue::Kind::Null:
      field.Type = FieldValue::Kind::Null;
      break;
    case JsonValue::Kind::Bool:
      field.Type = FieldValue::Kind::Bool;
      break;
    case JsonValue::Kind::Number:
      field.Type = FieldValue::Kind::Number;
      break;
    case JsonValue::Kind::String:
      field.Type = FieldValue::Kind::Text;
      break;
    default:
      field.Type = FieldValue::Kind::Bool;  // refused wherever a text or number is wanted
      field.Text = value.Type == JsonValue::Kind::Array ? "an array" : "an object";
  }
  return field;
}

// Null counts as no rounds given. A refusal made here also refuses the golfer, through the count
// ReadJsonGolfers takes.
void ReadRounds(const JsonValue& rounds, GolferFields& fields, ImportSource& source) {
  if (rounds.Type == JsonValue::Kind::Null) return;
  if (rounds.Type != JsonValue::Kind::Array) {
    source.Refusals.push_back({source.Name, rounds.Line, "Rounds", "must be an array of rounds"});
    return;
  }
  for (size_t k = 0; k < rounds.Items.size(); ++k) {
    const JsonValue& round = rounds.Items[k];
    const std::string n = std::to_string(k + 1);
    const std::string label = "Rounds[" + n + "]";
    if (round.Type != JsonValue::Kind::Object) {
      source.Refusals.push_back(
          {source.Name, round.Line, label, "must be an object with Score and CourseRating"});
      continue;
    }
    for (size_t m = 0; m < round.Items.size(); ++m) {
      const std::string& name = round.Names[m];
      const JsonValue& value = round.Items[m];
      const std::string canonical = CanonicalName(name);
      auto& slots = canonical == "score" ? fields.Scores : fields.Ratings;
      if (canonical != "score" && canonical != "courserating") continue;
      // Rounds past the count have no slot; the first score or rating found there is kept in
      // PastTwenty and later ones are dropped.
      if (k < size_t(RoundCount)) {
        slots[k] = ToField(value, label + "." + name);
      } else if (!fields.PastTwenty) {
        fields.PastTwenty = ToField(value, label + "." + name);
      }
    }
  }
}

}  // namespace

void ReadJsonGolfers(std::string_view text, ImportSource& source) {
  // A byte order mark is not a JSON blank, so the parser would fail on it. The end test below
  // compares with the same shortened text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Parser parser;
  parser.Text = text;
  JsonValue top;
  bool parsed = parser.Value(top, 0);
  if (parsed) {
    parser.SkipBlanks();
    // Value stops after one value, so the second array of [] [] has to be caught here.
    if (parser.At != text.size()) parsed = parser.Failed("more after the array");
  }
  if (!parsed) {
    source.Refusals.push_back({source.Name, parser.FaultLine, "", "not JSON: " + parser.Fault});
    return;
  }
  if (top.Type != JsonValue::Kind::Array) {
    source.Refusals.push_back(
        {source.Name, top.Line, "", "must be an array of golfers, as golf-export --json writes"});
    return;
  }
  // Shared by the golfers, so an unknown member is noted once, on the line where it first occurs;
  // spellings that differ in case are noted apart.
  std::set<std::string> unread;
  for (const JsonValue& item : top.Items) {
    if (item.Type != JsonValue::Kind::Object) {
      source.Refusals.push_back({source.Name, item.Line, "", "a golfer must be an object"});
      continue;
    }
    GolferFields fields;
    fields.Line = item.Line;
    // In the member loop only ReadRounds adds refusals, so growth past this count means the rounds
    // were refused. The comparison has to come before BuildGolfer, which is given the same source.
    size_t mine = source.Refusals.size();
    for (size_t m = 0; m < item.Items.size(); ++m) {
      const std::string& name = item.Names[m];
      const JsonValue& value = item.Items[m];
      const ColumnMeaning meaning = MeaningOfColumn(name);
      if (CanonicalName(name) == "rounds") {
        ReadRounds(value, fields, source);
      } else if (meaning.What == ColumnMeaning::Kind::Field) {
        fields[meaning.Field] = ToField(value, name);
      } else if (meaning.What == ColumnMeaning::Kind::Ignored) {
        continue;
      } else if (unread.insert(name).second) {
        source.Notes.push_back({source.Name, value.Line, "", "member not read: " + name});
      }
    }
    bool roundsRefused = source.Refusals.size() > mine;
    ImportGolfer golfer = BuildGolfer(fields, source);
    golfer.Refused = golfer.Refused || roundsRefused;
    source.Golfers.push_back(std::move(golfer));
  }
  RefuseRepeatedKeys(source);
}

// Gives the names no meaning: members keep their order, spelling and repeats. An item that is no
// object is refused and the others are still returned, so a caller has to look at refusals as well
// as rows.
std::vector<JsonRow> ReadJsonRows(std::string_view text, const std::string& name,
                                  std::vector<Finding>& refusals) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Parser parser;
  parser.Text = text;
  JsonValue top;
  bool parsed = parser.Value(top, 0);
  if (parsed) {
    parser.SkipBlanks();
    if (parser.At != text.size()) parsed = parser.Failed("more after the array");
  }
  std::vector<JsonRow> rows;
  if (!parsed) {
    refusals.push_back({name, parser.FaultLine, "", "not JSON: " + parser.Fault});
    return rows;
  }
  if (top.Type != JsonValue::Kind::Array) {
    refusals.push_back({name, top.Line, "", "must be an array of objects"});
    return rows;
  }
  for (const JsonValue& item : top.Items) {
    if (item.Type != JsonValue::Kind::Object) {
      refusals.push_back({name, item.Line, "", "each item must be an object"});
      continue;
    }
    JsonRow row;
    row.Line = item.Line;
    for (size_t m = 0; m < item.Items.size(); ++m) {
      row.Members.push_back(ToField(item.Items[m], item.Names[m]));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}
