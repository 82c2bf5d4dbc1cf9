#include "records/deleted_line.h"

#include <charconv>
#include <optional>

#include "text/text_rules.h"

namespace {

const std::string_view Separator = "\",\"";

// A bare decimal number as the line holds it: an optional "-" and digits, within 16 bits.
std::optional<int16_t> ItemNumber(std::string_view token) {
  size_t i = token.size() > 0 && token[0] == '-' ? 1 : 0;
  if (i == token.size()) return std::nullopt;
  long value = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
    value = value * 10 + (token[i] - '0');
    if (value > 32768) return std::nullopt;
  }
  if (token[0] == '-') value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

// How many items the line holds, a text between double quotes taken as one item with its
// commas; for a line that does not have the 46 a purge writes.
int ItemCount(std::string_view line) {
  int items = 0;
  for (size_t at = 0; at <= line.size(); ++items) {
    size_t end = line.find(',', at);
    if (at < line.size() && line[at] == '"') {
      const size_t close = line.find("\",", at + 1);
      end = close == std::string_view::npos ? std::string_view::npos : close + 1;
    }
    if (end == std::string_view::npos) return items + 1;
    at = end + 1;
  }
  return items;
}

std::string WrongCount(int items) {
  return "the line holds " + std::to_string(items) + (items == 1 ? " item" : " items") +
         "; a purged golfer's line has " + std::to_string(DeletedTextItems + DeletedNumberItems);
}

}  // namespace

std::array<std::string, DeletedTextItems> RecordToText(const GolferRecord& record,
                                                       const std::string& key) {
  return {
      TrimTrailingBlanks(key),
      TrimTrailingBlanks(record.Date),
      TrimTrailingBlanks(record.LastName),
      TrimTrailingBlanks(record.FirstName),
      TrimTrailingBlanks(std::string(1, static_cast<char>(record.Mark))),
  };
}

std::string DeletedLineOf(const GolferRecord& record, const std::string& key) {
  // Built in place, with no text of its own for each item: a purge makes a line a golfer.
  std::string line;
  line.reserve(400);
  for (const std::string& text : RecordToText(record, key)) {
    line += line.empty() ? "\"" : ",\"";
    line += text;
    line += '"';
  }
  auto number = [&line](int16_t value) {
    char digits[8];
    line += ',';
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  number(record.Handicap);
  for (const Round& round : record.Rounds) {
    number(round.Score);
    number(round.CourseRating);
  }
  return line;
}

DeletedLine ReadDeletedLine(std::string_view line) {
  DeletedLine read;
  // The numbers from the end: a text may hold commas, a number never.
  size_t end = line.size();
  std::vector<int16_t> numbers(DeletedNumberItems);
  for (int k = DeletedNumberItems - 1; k >= 0; --k) {
    size_t comma = end == 0 ? std::string_view::npos : line.rfind(',', end - 1);
    if (comma == std::string_view::npos) {
      read.Why = WrongCount(ItemCount(line));
      return read;
    }
    std::optional<int16_t> number = ItemNumber(line.substr(comma + 1, end - comma - 1));
    if (!number) {
      const int items = ItemCount(line);
      read.Why = items != DeletedTextItems + DeletedNumberItems
                     ? WrongCount(items)
                     : "item " + std::to_string(DeletedTextItems + 1 + k) + " is not a number";
      return read;
    }
    numbers[size_t(k)] = *number;
    end = comma;
  }
  std::string_view texts = line.substr(0, end);
  if (texts.size() < 2 || texts.front() != '"' || texts.back() != '"') {
    const int items = ItemCount(line);
    read.Why = items != DeletedTextItems + DeletedNumberItems
                   ? WrongCount(items)
                   : "the texts are not between double quotes";
    return read;
  }
  std::string_view inner = texts.substr(1, texts.size() - 2);
  // Every place the separator stands, overlapping ones too: exactly four means one reading.
  std::vector<size_t> at;
  for (size_t p = inner.find(Separator); p != std::string_view::npos;
       p = inner.find(Separator, p + 1)) {
    at.push_back(p);
  }
  if (at.size() > DeletedTextItems - 1) {
    read.Shape = DeletedLine::Form::Ambiguous;
    read.Why = "a text holds \",\" (quote, comma, quote), so its items cannot be told apart";
    return read;
  }
  if (at.size() < DeletedTextItems - 1) {
    read.Why = "fewer than 5 texts";
    return read;
  }
  size_t from = 0;
  for (size_t p : at) {
    read.Texts.emplace_back(inner.substr(from, p - from));
    from = p + Separator.size();
  }
  read.Texts.emplace_back(inner.substr(from));
  read.Numbers = numbers;
  read.Shape = DeletedLine::Form::Whole;
  return read;
}
