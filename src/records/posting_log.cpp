#include "records/posting_log.h"

#include <cstring>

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

constexpr const char* KindWords[] = {"posting", "posted", "not posted"};

std::string Escaped(std::string_view text) {
  std::string out;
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
  return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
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
  size_t start = 0;
  while (true) {
    const size_t tab = text.find('\t', start);
    fields.push_back(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool IsHex(std::string_view hex, size_t digits) {
  return hex.size() == digits &&
         hex.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// "name=value" with a digest as the value.
std::optional<std::string> Named(std::string_view field, std::string_view name) {
  if (field.size() <= name.size() || field.substr(0, name.size()) != name ||
      field[name.size()] != '=') {
    return std::nullopt;
  }
  return std::string(field.substr(name.size() + 1));
}

std::optional<std::string> Digest(std::string_view field, std::string_view name, size_t digits) {
  auto value = Named(field, name);
  if (!value || !IsHex(*value, digits)) return std::nullopt;
  return value;
}

}  // namespace

std::string PostingLineText(const PostingLine& line) {
  std::string body = KindWords[int(line.What)];
  body += "\t" + line.Day + "\t" + line.Time + "\tsheet=" + line.Sheet;
  if (line.What == PostingLine::Kind::Pending) body += "\tbefore=" + line.Before;
  body += "\tafter=" + line.After;
  if (line.What == PostingLine::Kind::Pending) {
    body += "\tfile=" + Escaped(line.FileName);
    for (const std::string& golfer : line.Golfers) body += "\t" + Escaped(golfer);
  }
  return body + "\tcheck=" + CheckOf(body);
}

std::optional<PostingLine> ReadPostingLine(std::string_view text, bool golfers) {
  const size_t lastTab = text.rfind('\t');
  if (lastTab == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(0, lastTab);
  const std::string_view check = text.substr(lastTab + 1);
  if (check != "check=" + CheckOf(body) && check != "check=" + EarlierFingerprintHex(body)) {
    return std::nullopt;
  }

  const std::vector<std::string_view> fields = Fields(body);
  PostingLine line;
  int kind = 0;
  while (kind < 3 && fields[0] != KindWords[kind]) ++kind;
  if (kind == 3) return std::nullopt;
  line.What = PostingLine::Kind(kind);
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
  auto file = Named(fields[6], "file");
  if (!file) return std::nullopt;
  auto name = Unescaped(*file);
  if (!name) return std::nullopt;
  line.FileName = *name;
  for (size_t k = 7; golfers && k < fields.size(); ++k) {
    auto golfer = Unescaped(fields[k]);
    if (!golfer) return std::nullopt;
    line.Golfers.push_back(*golfer);
  }
  return line;
}

PostingHistory ReadPostingLog(std::string_view text) {
  PostingHistory history;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // Cut short by a crash: its posting never reached the step after it.
      ++history.UnreadLines;
      break;
    }
    std::string_view one = text.substr(start, end - start);
    start = end + 1;
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    if (one.empty()) continue;
    std::optional<PostingLine> line = ReadPostingLine(one, false);
    if (!line) {
      ++history.UnreadLines;
      continue;
    }
    if (line->What == PostingLine::Kind::Pending) {
      history.Postings.push_back({*line, LoggedPosting::Outcome::Unsettled});
      continue;
    }
    for (auto it = history.Postings.rbegin(); it != history.Postings.rend(); ++it) {
      if (it->Said == LoggedPosting::Outcome::Unsettled && it->Entry.Sheet == line->Sheet &&
          it->Entry.After == line->After) {
        it->Said = line->What == PostingLine::Kind::Posted ? LoggedPosting::Outcome::Posted
                                                           : LoggedPosting::Outcome::NotPosted;
        break;
      }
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
