#include "records/posting_log.h"

#include <array>
#include <charconv>
#include <cstring>

#include "text/cp437.h"
#include "text/fingerprint.h"
#include "text/hex.h"

namespace {

// The fingerprint of the lines written before it became XXH3 (a variant of FNV-1a taken eight
// bytes a step): only read, to check those lines and settle what they left pending.
std::string EarlierFingerprintHex(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    hash ^= word;
    hash *= 0x100000001b3u;
    hash ^= hash >> 29;
  }
  for (; at < bytes.size(); ++at) {
    hash ^= static_cast<uint8_t>(bytes[at]);
    hash *= 0x100000001b3u;
  }
  return LowerHex64(hash ^ bytes.size());
}

// By job, the pending line and its two words.
constexpr const char* KindWords[3][3] = {
    {"posting", "posted", "not posted"},
    {"taking back", "taken back", "not taken back"},
    {"replacing", "replaced", "not replaced"},
};

// The field after file= that says the golfers keep their records; a golfer of the old form is a
// key, upper-cased, and never reads so. In the form written now the records are in POSTED.REC,
// and the field after it says where.
constexpr std::string_view RecordsForm = "form=records";
constexpr std::string_view ApartForm = "form=apart";

void AppendEscaped(std::string& out, std::string_view text) {
  // Most texts have nothing to escape.
  if (text.find_first_of("\t\r\n\\") == std::string_view::npos) {
    out += text;
    return;
  }
  for (char c : text) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
}

std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps on to the letter after the backslash; a backslash that ends the text has none, and the
    // text is refused.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The fingerprint of the rest of the line.
std::string CheckOf(std::string_view body) {
  return FingerprintHex(body);
}

std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  // A posting's line has hundreds, none of them much shorter than 24 bytes: room for them at once.
  fields.reserve(text.size() / 24 + 8);
  size_t start = 0;
  while (true) {
    const size_t tab = text.find('\t', start);
    fields.push_back(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Sixteen digits a step, in the vector registers where the machine has them: a log of many
// postings holds megabytes of records in hexadecimal, all checked as each run reads it.
bool IsHex(std::string_view hex, size_t digits) {
  if (hex.size() != digits) return false;
  using Bytes = uint8_t __attribute__((vector_size(16)));
  size_t at = 0;
  Bytes bad{};
  for (; at + sizeof(Bytes) <= hex.size(); at += sizeof(Bytes)) {
    Bytes c;
    std::memcpy(&c, hex.data() + at, sizeof c);
    // Unsigned: below '0' or 'a' wraps round to large values.
    const Bytes digit = (c - '0') < 10;
    const Bytes letter = (c - 'a') < 6;
    bad |= ~(digit | letter);
  }
  uint64_t halves[2];
  std::memcpy(halves, &bad, sizeof halves);
  if ((halves[0] | halves[1]) != 0) return false;
  for (; at < hex.size(); ++at) {
    const char c = hex[at];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// "name=value".
std::optional<std::string_view> Named(std::string_view field, std::string_view name) {
  if (field.size() <= name.size() || field.substr(0, name.size()) != name ||
      field[name.size()] != '=') {
    return std::nullopt;
  }
  return field.substr(name.size() + 1);
}

std::optional<std::string> Digest(std::string_view field, std::string_view name, size_t digits) {
  auto value = Named(field, name);
  if (!value || !IsHex(*value, digits)) return std::nullopt;
  return std::string(*value);
}

constexpr char HexDigits[] = "0123456789abcdef";

// Each byte's two digits, looked up at once.
constexpr std::array<std::array<char, 2>, 256> HexPairs = [] {
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t byte = 0; byte < 256; ++byte)
    pairs[byte] = {HexDigits[byte >> 4], HexDigits[byte & 15]};
  return pairs;
}();

void AppendRecordHex(std::string& out, const GolferRecord& record) {
  const RecordBytes bytes = EncodeRecord(record);
  const size_t at = out.size();
  out.resize(at + 2 * bytes.size());
  char* hex = out.data() + at;
  for (uint8_t byte : bytes) {
    std::memcpy(hex, HexPairs[byte].data(), 2);
    hex += 2;
  }
}

// Each byte of two digits checked already (IsHex), looked up at once.
constexpr std::array<uint8_t, 256> DigitValues = [] {
  std::array<uint8_t, 256> values{};
  for (int c = '0'; c <= '9'; ++c) values[size_t(c)] = uint8_t(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[size_t(c)] = uint8_t(c - 'a' + 10);
  return values;
}();

std::optional<GolferRecord> RecordOfHex(std::string_view hex) {
  if (!IsHex(hex, 2 * GolferRecordLength)) return std::nullopt;
  RecordBytes bytes;
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] =
        uint8_t(DigitValues[uint8_t(hex[2 * i])] * 16 + DigitValues[uint8_t(hex[2 * i + 1])]);
  }
  return DecodeRecord(bytes);
}

std::optional<int> WholeNumber(std::string_view text) {
  // The log's numbers are a few digits: read without the general reader.
  if (!text.empty() && text.size() <= 5) {
    const bool negative = text[0] == '-';
    int value = 0;
    size_t at = negative ? 1 : 0;
    bool digits = at < text.size();
    for (; at < text.size() && digits; ++at) {
      digits = text[at] >= '0' && text[at] <= '9';
      value = value * 10 + (text[at] - '0');
    }
    if (digits) return negative ? -value : value;
  }
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// " (80, 72) of 03-13-27 (81, 71)": the rounds after a golfer's key.
void AppendRounds(std::string& out, const std::vector<LoggedRound>& rounds) {
  for (const LoggedRound& round : rounds) {
    out += " (";
    out += std::to_string(round.Pair.Score);
    out += ", ";
    out += std::to_string(round.Pair.CourseRating);
    out += ")";
    if (!round.Date.empty()) {
      out += " of ";
      out += round.Date;
    }
  }
}

// Each round of the text given to take (its pair and date, empty when none), without a copy;
// false when the text is not rounds.
template <typename Take>
bool EachRound(std::string_view text, Take take) {
  while (!text.empty()) {
    if (text.substr(0, 2) != " (") return false;
    const size_t comma = text.find(", ");
    const size_t close = text.find(')');
    if (comma == std::string_view::npos || close == std::string_view::npos || close < comma) {
      return false;
    }
    auto score = WholeNumber(text.substr(2, comma - 2));
    auto rating = WholeNumber(text.substr(comma + 2, close - comma - 2));
    if (!score || !rating || *score < -32768 || *score > 32767 || *rating < -32768 ||
        *rating > 32767) {
      return false;
    }
    const Round pair{int16_t(*score), int16_t(*rating)};
    std::string_view date;
    text.remove_prefix(close + 1);
    if (text.substr(0, 4) == " of ") {
      if (text.size() < 12) return false;
      date = text.substr(4, 8);
      text.remove_prefix(12);
    }
    take(pair, date);
  }
  return true;
}

// How many rounds the text holds; nothing when it is not rounds.
std::optional<int> CountRounds(std::string_view text) {
  int rounds = 0;
  if (!EachRound(text, [&](Round, std::string_view) { ++rounds; })) return std::nullopt;
  return rounds;
}

std::optional<std::vector<LoggedRound>> ReadRounds(std::string_view text) {
  std::vector<LoggedRound> rounds;
  const bool read = EachRound(text, [&](Round pair, std::string_view date) {
    rounds.push_back({pair, std::string(date)});
  });
  if (!read) return std::nullopt;
  return rounds;
}

// The rounds counted in a golfer of the old form, "KEY (80, 72) (81, 71)", from its end.
int OldFormRounds(std::string_view golfer) {
  int rounds = 0;
  while (!golfer.empty() && golfer.back() == ')') {
    const size_t open = golfer.rfind(" (");
    if (open == std::string_view::npos || !CountRounds(golfer.substr(open))) break;
    golfer = golfer.substr(0, open);
    ++rounds;
  }
  return rounds;
}

void AppendGolfer(std::string& body, const LoggedGolfer& golfer) {
  std::string named = Cp437ToUtf8(KeyOf(golfer.Now));
  AppendRounds(named, golfer.Added);
  body += "\tgolfer=";
  AppendEscaped(body, named);
  body += "\thandicap=";
  body += std::to_string(golfer.Was.Handicap);
  body += " ";
  body += std::to_string(golfer.Now.Handicap);
  body += "\twas=";
  AppendRecordHex(body, golfer.Was);
  body += "\tnow=";
  AppendRecordHex(body, golfer.Now);
}

// In the form that keeps the records apart: the key's 30 bytes in hexadecimal, and the scores
// to date before and after, where was= and now= were.
void AppendApartGolfer(std::string& body, const LoggedGolfer& golfer) {
  std::string named = Cp437ToUtf8(KeyOf(golfer.Now));
  AppendRounds(named, golfer.Added);
  body += "\tgolfer=";
  AppendEscaped(body, named);
  body += "\tkey=";
  for (size_t i = 0; i < KeyNameWidth; ++i) {
    const auto byte =
        static_cast<uint8_t>(i < golfer.Now.KeyName.size() ? golfer.Now.KeyName[i] : 0);
    body.append(HexPairs[byte].data(), 2);
  }
  body += "\thandicap=";
  body += std::to_string(golfer.Was.Handicap);
  body += " ";
  body += std::to_string(golfer.Now.Handicap);
  body += "\tscores=";
  body += std::to_string(golfer.Was.TotalScores);
  body += " ";
  body += std::to_string(golfer.Now.TotalScores);
}

// The key as the golfer= field writes it (UTF-8); a key of printable ASCII, which is its own
// UTF-8, is kept in the buffer without a string made for it.
std::string_view KeyTextOfHex(std::string_view hex, std::array<char, KeyNameWidth>& buffer,
                              std::string& utf8) {
  size_t length = 0;
  bool ascii = true;
  for (size_t i = 0; i < KeyNameWidth; ++i) {
    const auto byte =
        uint8_t(DigitValues[uint8_t(hex[2 * i])] * 16 + DigitValues[uint8_t(hex[2 * i + 1])]);
    buffer[i] = char(byte);
    if (byte != ' ') length = i + 1;
    ascii &= byte >= ' ' && byte <= '~';
  }
  if (ascii) return {buffer.data(), length};
  utf8 = Cp437ToUtf8(std::string(buffer.data(), length));
  return utf8;
}

// "33 32".
bool IsHandicapPair(std::string_view text) {
  const size_t blank = text.find(' ');
  return blank != std::string_view::npos && WholeNumber(text.substr(0, blank)) &&
         WholeNumber(text.substr(blank + 1));
}

// A golfer= text, "KEY (80, 72) of 03-13-27", that begins with the key the hexadecimal of its
// 30 bytes gives: the key's bytes, and its rounds, counted (None) or read.
struct NamedRounds {
  std::array<char, KeyNameWidth> Key;
  int Count = 0;
  std::vector<LoggedRound> Added;
};
std::optional<NamedRounds> ReadNamedRounds(std::string_view text, std::string_view keyHex,
                                           LoggedFields keep) {
  std::string unescaped;
  if (text.find('\\') != std::string_view::npos) {
    auto read = Unescaped(text);
    if (!read) return std::nullopt;
    unescaped = std::move(*read);
    text = unescaped;
  }
  NamedRounds named;
  std::string utf8;
  const std::string_view key = KeyTextOfHex(keyHex, named.Key, utf8);
  if (!text.starts_with(key)) return std::nullopt;
  const std::string_view after = text.substr(key.size());
  if (keep == LoggedFields::None) {
    auto count = CountRounds(after);
    if (!count) return std::nullopt;
    named.Count = *count;
    return named;
  }
  auto added = ReadRounds(after);
  if (!added) return std::nullopt;
  named.Count = int(added->size());
  named.Added = std::move(*added);
  return named;
}

// The four fields of one golfer, from fields[k], kept as asked. A line is checked the same
// whatever is kept, on views of its text: a log read holds thousands of golfers, and a run
// decodes the records of one posting at most.
bool ReadGolfer(const std::vector<std::string_view>& fields, size_t k, LoggedFields keep,
                int& rounds, std::vector<LoggedGolfer>& kept) {
  auto text = Named(fields[k], "golfer");
  auto handicap = Named(fields[k + 1], "handicap");
  auto was = Named(fields[k + 2], "was");
  auto now = Named(fields[k + 3], "now");
  if (!text || !handicap || !was || !now || !IsHandicapPair(*handicap) ||
      !IsHex(*was, 2 * GolferRecordLength) || !IsHex(*now, 2 * GolferRecordLength)) {
    return false;
  }
  // Equal digits are equal keys: the records' keys are the same field, blanks and all.
  if (was->substr(0, 2 * KeyNameWidth) != now->substr(0, 2 * KeyNameWidth)) return false;
  std::optional<NamedRounds> named = ReadNamedRounds(*text, *now, keep);
  if (!named) return false;
  rounds = named->Count;
  if (keep == LoggedFields::None) return true;
  LoggedGolfer golfer;
  if (keep == LoggedFields::Whole) {
    golfer.Was = *RecordOfHex(*was);
    golfer.Now = *RecordOfHex(*now);
  } else {
    golfer.Now.KeyName = std::string(named->Key.data(), named->Key.size());
  }
  golfer.Added = std::move(named->Added);
  kept.push_back(std::move(golfer));
  return true;
}

// "33 32" as two numbers of the record's 16 bits.
std::optional<std::pair<int16_t, int16_t>> NumberPair(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  auto first = WholeNumber(text.substr(0, blank));
  auto second = WholeNumber(text.substr(blank + 1));
  if (!first || !second || *first < -32768 || *first > 32767 || *second < -32768 ||
      *second > 32767) {
    return std::nullopt;
  }
  return std::pair{int16_t(*first), int16_t(*second)};
}

// The four fields of one golfer of the form that keeps the records apart, checked alike
// whatever is kept; Whole keeps the key, handicaps and scores to date in Was and Now.
bool ReadApartGolfer(const std::vector<std::string_view>& fields, size_t k, LoggedFields keep,
                     int& rounds, std::vector<LoggedGolfer>& kept) {
  auto text = Named(fields[k], "golfer");
  auto key = Named(fields[k + 1], "key");
  auto handicap = Named(fields[k + 2], "handicap");
  auto scores = Named(fields[k + 3], "scores");
  if (!text || !key || !handicap || !scores || !IsHex(*key, 2 * KeyNameWidth)) return false;
  const auto handicaps = NumberPair(*handicap);
  const auto counts = NumberPair(*scores);
  if (!handicaps || !counts) return false;
  std::optional<NamedRounds> named = ReadNamedRounds(*text, *key, keep);
  if (!named) return false;
  rounds = named->Count;
  if (keep == LoggedFields::None) return true;
  LoggedGolfer golfer;
  golfer.Now.KeyName = std::string(named->Key.data(), named->Key.size());
  if (keep == LoggedFields::Whole) {
    golfer.Was.KeyName = golfer.Now.KeyName;
    golfer.Was.Handicap = handicaps->first;
    golfer.Now.Handicap = handicaps->second;
    golfer.Was.TotalScores = counts->first;
    golfer.Now.TotalScores = counts->second;
  }
  golfer.Added = std::move(named->Added);
  kept.push_back(std::move(golfer));
  return true;
}

// "records=AT+LENGTH:CHECK": where in POSTED.REC, how many bytes, their fingerprint.
bool ReadRecordsPlace(std::string_view field, PostingLine& line) {
  auto place = Named(field, "records");
  if (!place) return false;
  const size_t plus = place->find('+');
  const size_t colon = place->find(':');
  if (plus == std::string_view::npos || colon == std::string_view::npos || colon < plus) {
    return false;
  }
  auto number = [](std::string_view digits, uint64_t& value) {
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
           digits[0] != '+';
  };
  const std::string_view check = place->substr(colon + 1);
  if (!number(place->substr(0, plus), line.RecordsAt) ||
      !number(place->substr(plus + 1, colon - plus - 1), line.RecordsLength) || !IsHex(check, 16)) {
    return false;
  }
  line.RecordsCheck = std::string(check);
  line.RecordsApart = true;
  return true;
}

bool NamesAPosting(PostingLine::Job job) {
  return job != PostingLine::Job::TakeBack;
}

}  // namespace

std::string KeyOf(const GolferRecord& record) {
  return TrimTrailingBlanks(record.KeyName);
}

std::string PostingLineText(const PostingLine& line) {
  const bool pending = line.What == PostingLine::Kind::Pending;
  std::string body = KindWords[int(line.Does)][int(line.What)];
  body += "\t" + line.Day + "\t" + line.Time + "\tsheet=" + line.Sheet;
  if (pending) body += "\tbefore=" + line.Before;
  body += "\tafter=" + line.After;
  if (!pending) return body + "\tcheck=" + CheckOf(body);
  if (line.Does != PostingLine::Job::Post) body += "\tof=" + line.OfSheet + ":" + line.OfAfter;
  body += "\tfile=" + Escaped(line.FileName);
  if (NamesAPosting(line.Does) && line.RecordsApart) {
    body += "\t";
    body += ApartForm;
    body += "\trecords=" + std::to_string(line.RecordsAt) + "+" +
            std::to_string(line.RecordsLength) + ":" + line.RecordsCheck;
    body.reserve(body.size() + line.Golfers.size() * 160 + 32);
    for (const LoggedGolfer& golfer : line.Golfers) AppendApartGolfer(body, golfer);
  } else if (NamesAPosting(line.Does)) {
    // Some 900 bytes a golfer, the two records in hexadecimal most of them.
    body.reserve(body.size() + line.Golfers.size() * (4 * GolferRecordLength + 160) + 32);
    body += "\t";
    body += RecordsForm;
    for (const LoggedGolfer& golfer : line.Golfers) AppendGolfer(body, golfer);
  }
  const std::string check = CheckOf(body);
  body += "\tcheck=";
  body += check;
  return body;
}

std::optional<PostingLine> ReadPostingLine(std::string_view text, LoggedFields golfers) {
  const size_t lastTab = text.rfind('\t');
  if (lastTab == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(0, lastTab);
  const std::string_view check = text.substr(lastTab + 1);
  if (check != "check=" + CheckOf(body) && check != "check=" + EarlierFingerprintHex(body)) {
    return std::nullopt;
  }

  const std::vector<std::string_view> fields = Fields(body);
  PostingLine line;
  int job = 0;
  int kind = 0;
  for (; job < 3; ++job) {
    for (kind = 0; kind < 3 && fields[0] != KindWords[job][kind]; ++kind) {
    }
    if (kind < 3) break;
  }
  if (job == 3) return std::nullopt;
  line.What = PostingLine::Kind(kind);
  line.Does = PostingLine::Job(job);
  const bool pending = line.What == PostingLine::Kind::Pending;
  if (fields.size() < (pending ? 7u : 5u)) return std::nullopt;
  line.Day = fields[1];
  line.Time = fields[2];
  auto sheet = Digest(fields[3], "sheet", 64);
  auto before = pending ? Digest(fields[4], "before", 16) : std::optional<std::string>("");
  auto after = Digest(fields[pending ? 5 : 4], "after", 16);
  if (!sheet || !before || !after) return std::nullopt;
  line.Sheet = *sheet;
  line.Before = *before;
  line.After = *after;
  if (!pending) return fields.size() == 5 ? std::optional(line) : std::nullopt;

  size_t k = 6;
  if (line.Does != PostingLine::Job::Post) {
    auto of = Named(fields[k++], "of");
    if (!of || of->size() != 64 + 1 + 16 || (*of)[64] != ':' || !IsHex(of->substr(0, 64), 64) ||
        !IsHex(of->substr(65), 16)) {
      return std::nullopt;
    }
    line.OfSheet = std::string(of->substr(0, 64));
    line.OfAfter = std::string(of->substr(65));
  }
  if (k >= fields.size()) return std::nullopt;
  auto file = Named(fields[k++], "file");
  if (!file) return std::nullopt;
  auto name = Unescaped(*file);
  if (!name) return std::nullopt;
  line.FileName = *name;
  if (!NamesAPosting(line.Does)) {
    return k == fields.size() ? std::optional(line) : std::nullopt;
  }

  if (k + 1 < fields.size() && fields[k] == ApartForm) {
    line.KeepsRecords = true;
    if (!ReadRecordsPlace(fields[k + 1], line)) return std::nullopt;
    k += 2;
    if ((fields.size() - k) % 4 != 0) return std::nullopt;
    for (; k < fields.size(); k += 4) {
      int rounds = 0;
      if (!ReadApartGolfer(fields, k, golfers, rounds, line.Golfers)) return std::nullopt;
      ++line.GolferCount;
      line.RoundCount += rounds;
    }
    if (line.RecordsLength != uint64_t(line.GolferCount) * KeptPairLength) return std::nullopt;
    return line;
  }
  line.KeepsRecords = k < fields.size() && fields[k] == RecordsForm;
  if (line.KeepsRecords) {
    ++k;
    if ((fields.size() - k) % 4 != 0) return std::nullopt;
    for (; k < fields.size(); k += 4) {
      int rounds = 0;
      if (!ReadGolfer(fields, k, golfers, rounds, line.Golfers)) return std::nullopt;
      ++line.GolferCount;
      line.RoundCount += rounds;
    }
    return line;
  }
  // Only a posting was ever logged in the old form.
  if (line.Does != PostingLine::Job::Post) return std::nullopt;
  for (; k < fields.size(); ++k) {
    auto golfer = Unescaped(fields[k]);
    if (!golfer) return std::nullopt;
    ++line.GolferCount;
    line.RoundCount += OldFormRounds(*golfer);
    if (golfers != LoggedFields::None) line.OldGolfers.push_back(*golfer);
  }
  return line;
}

namespace {

// The job a word settles: the last one before it of its kind, sheet and new file still
// unsettled.
LoggedPosting* SettledBy(PostingHistory& history, const PostingLine& word) {
  for (auto it = history.Postings.rbegin(); it != history.Postings.rend(); ++it) {
    if (it->Said == LoggedPosting::Outcome::Unsettled && it->Entry.Does == word.Does &&
        it->Entry.Sheet == word.Sheet && it->Entry.After == word.After) {
      return &*it;
    }
  }
  return nullptr;
}

// The newest posting before `before` of that sheet and new file that went in and still stands.
int StandingPosting(const PostingHistory& history, size_t before, const std::string& sheet,
                    const std::string& after) {
  for (size_t i = before; i-- > 0;) {
    const LoggedPosting& p = history.Postings[i];
    if (NamesAPosting(p.Entry.Does) && p.Entry.Sheet == sheet && p.Entry.After == after &&
        p.Said == LoggedPosting::Outcome::Posted && p.Later == LoggedPosting::Fate::Stands) {
      return int(i);
    }
  }
  return -1;
}

// A take-back or replacement that went in: its posting no longer stands.
void Settled(PostingHistory& history, LoggedPosting& job) {
  if (job.Said != LoggedPosting::Outcome::Posted || job.Target < 0) return;
  LoggedPosting& target = history.Postings[size_t(job.Target)];
  target.Later = job.Entry.Does == PostingLine::Job::TakeBack ? LoggedPosting::Fate::TakenBack
                                                              : LoggedPosting::Fate::Replaced;
  target.By = int(&job - history.Postings.data());
}

}  // namespace

PostingHistory ReadPostingLog(std::string_view text) {
  PostingHistory history;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // Cut short by a crash: its job never reached the step after it.
      ++history.UnreadLines;
      break;
    }
    const size_t at = start;
    std::string_view one = text.substr(start, end - start);
    start = end + 1;
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    if (one.empty()) continue;
    std::optional<PostingLine> line = ReadPostingLine(one, LoggedFields::None);
    if (!line) {
      ++history.UnreadLines;
      continue;
    }
    if (line->What == PostingLine::Kind::Pending) {
      LoggedPosting posting{*line};
      posting.At = at;
      posting.Length = one.size();
      if (line->Does != PostingLine::Job::Post) {
        posting.Target =
            StandingPosting(history, history.Postings.size(), line->OfSheet, line->OfAfter);
      }
      history.Postings.push_back(std::move(posting));
      continue;
    }
    if (LoggedPosting* job = SettledBy(history, *line)) {
      job->Said = line->What == PostingLine::Kind::Posted ? LoggedPosting::Outcome::Posted
                                                          : LoggedPosting::Outcome::NotPosted;
      Settled(history, *job);
    }
  }
  return history;
}

DataFingerprint FingerprintOfData(std::string_view recordBytes) {
  return {FingerprintHex(recordBytes), EarlierFingerprintHex(recordBytes)};
}

bool NamesData(std::string_view logged, const DataFingerprint& data) {
  return logged == data.Hex || logged == data.Earlier;
}

PostingLine ReadLoggedLine(std::string_view text, const LoggedPosting& posting,
                           LoggedFields golfers) {
  std::optional<PostingLine> line =
      ReadPostingLine(text.substr(posting.At, posting.Length), golfers);
  return line ? *line : posting.Entry;
}

std::vector<PostingLine> SettlePostings(PostingHistory& history, const DataFingerprint& current,
                                        const std::string& day, const std::string& time) {
  std::vector<PostingLine> words;
  for (LoggedPosting& posting : history.Postings) {
    if (posting.Said != LoggedPosting::Outcome::Unsettled) continue;
    PostingLine word = posting.Entry;
    if (NamesData(posting.Entry.After, current)) {
      posting.Said = LoggedPosting::Outcome::Posted;
      word.What = PostingLine::Kind::Posted;
    } else if (NamesData(posting.Entry.Before, current)) {
      posting.Said = LoggedPosting::Outcome::NotPosted;
      word.What = PostingLine::Kind::NotPosted;
    } else {
      continue;
    }
    Settled(history, posting);
    word.Day = day;
    word.Time = time;
    word.Golfers.clear();
    word.OldGolfers.clear();
    words.push_back(word);
  }
  return words;
}

DataFingerprint FingerprintOfRecords(const std::vector<GolferRecord>& records) {
  const std::vector<uint8_t> bytes = RecordFileBytes(records);
  return FingerprintOfData({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string RecordsDigest(const std::vector<GolferRecord>& records) {
  const std::vector<uint8_t> bytes = RecordFileBytes(records);
  return FingerprintHex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string KeptRecordsOf(const std::vector<LoggedGolfer>& golfers) {
  std::string bytes;
  bytes.reserve(golfers.size() * KeptPairLength);
  for (const LoggedGolfer& golfer : golfers) {
    for (const GolferRecord* record : {&golfer.Was, &golfer.Now}) {
      const RecordBytes one = EncodeRecord(*record);
      bytes.append(reinterpret_cast<const char*>(one.data()), one.size());
    }
  }
  return bytes;
}

std::optional<std::string> JoinKeptRecords(PostingLine& line, std::string_view kept) {
  if (!line.RecordsApart) return std::nullopt;
  const std::string name = KeptRecordsName;
  const std::string records = "the records of its golfers";
  if (line.RecordsAt > kept.size() || kept.size() - line.RecordsAt < line.RecordsLength) {
    return kept.empty() ? "there is no " + name + " with " + records
                        : name + " ends before " + records;
  }
  const std::string_view bytes = kept.substr(line.RecordsAt, line.RecordsLength);
  if (line.RecordsLength != line.Golfers.size() * KeptPairLength ||
      FingerprintHex(bytes) != line.RecordsCheck) {
    return name + " holds other bytes where " + records + " were written";
  }
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<LoggedGolfer> joined = line.Golfers;
  for (LoggedGolfer& golfer : joined) {
    const GolferRecord was = DecodeRecordAt(at);
    const GolferRecord now = DecodeRecordAt(at + GolferRecordLength);
    at += KeptPairLength;
    // The line and the records it names say the same of each golfer.
    if (was.KeyName != golfer.Now.KeyName || now.KeyName != golfer.Now.KeyName ||
        was.Handicap != golfer.Was.Handicap || now.Handicap != golfer.Now.Handicap ||
        was.TotalScores != golfer.Was.TotalScores || now.TotalScores != golfer.Now.TotalScores) {
      return name + " holds other golfers where " + records + " were written";
    }
    golfer.Was = was;
    golfer.Now = now;
  }
  line.Golfers = std::move(joined);
  line.RecordsApart = false;
  return std::nullopt;
}
