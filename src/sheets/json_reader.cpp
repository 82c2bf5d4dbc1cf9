#include "sheets/json_reader.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "records/key_index.h"
#include "sheets/column_names.h"
#include "sheets/golfer_fields.h"
#include "sheets/json_tokens.h"
#include "sheets/sheet_cells.h"
#include "text/cp437.h"

namespace {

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
  // The members given twice in the objects read so far: past the first few, counted.
  FindingsOfAKind& Twice;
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
      if (Twice.Keep()) {
        Refuse(value.Line, name, "the member is there twice (also as \"" + slot->Label + "\")");
      }
      Refused = true;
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
      GolferObject round{R, Source, Fields, Depth + 2, Twice};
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

// One golfer's object, from its brace at line; unread keeps the member names noted as not read.
bool ReadGolfer(Reader& reader, ImportSource& source, long line, std::set<std::string>& unread,
                FindingsOfAKind& twice) {
  GolferFields fields;
  fields.Line = line;
  const size_t firstRefusal = source.Refusals.size();
  GolferObject golfer{reader, source, fields, 2, twice};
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
}

// A text whose value is not an array: refused as such when it is JSON; false when it is not.
bool ReadOtherValue(Reader& reader, ImportSource& source) {
  Scalar top;
  bool parsed = reader.Value(top, 0, nullptr);
  if (parsed) {
    reader.SkipBlanks();
    if (reader.At != reader.Text.size()) parsed = reader.Failed("more after the value");
  }
  if (parsed) {
    source.Refusals.push_back(
        {source.Name, top.Line, "", "must be an array of golfers, as golf-export --json writes"});
  }
  return parsed;
}

}  // namespace

bool LooksLikeJson(std::string_view text) {
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  at = text.find_first_not_of(" \t\r\n", at);
  return at != std::string_view::npos && text[at] == '[';
}

void ReadJsonGolfers(std::string_view text, ImportSource& source) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Reader reader;
  reader.Text = text;
  reader.SkipBlanks();
  if (!reader.Is('[')) {
    if (ReadOtherValue(reader, source)) return;
  }
  std::set<std::string> unread;
  FindingsOfAKind twice;
  long golfers = 0;
  bool tooMany = false;
  // Not an array and not JSON either: the reader holds the fault.
  bool parsed = reader.Is('[') && reader.Items([&](long line) {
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
    return ReadGolfer(reader, source, line, unread, twice);
  });
  if (parsed) {
    reader.SkipBlanks();
    if (reader.At != text.size()) parsed = reader.Failed("more after the array");
  }
  if (twice.More() > 0) {
    source.Refusals.push_back(
        {source.Name, 0, "", std::to_string(twice.More()) + " more members there twice"});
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
  FinishGolfers(source);
}

std::vector<JsonRow> ReadJsonRows(
    std::string_view text, const std::string& name, std::vector<Finding>& refusals, size_t most,
    const std::function<bool(const std::string&, long, size_t)>& wanted) {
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
        if (!wanted(member, memberLine, items)) return reader.Skip(2);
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
