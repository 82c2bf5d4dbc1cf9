/*
 * Writes golfers' records as a JSON array straight to a stream, one record at a time. The caller
 * keeps the order: WriteJsonStart, then WriteJsonRecord with first true for the first record
 * alone, then WriteJsonEnd. Texts pass through ExportText and then JsonString, so quoting happens
 * in one place.
 */
#include "export/json_export.h"

#include <cstdio>

#include "export/export_fields.h"
#include "handicap/handicap_of_rounds.h"
#include "text/hex.h"

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, a UTF-8 byte of 0x80 or more is negative and would pass the test below
    // 0x20; as unsigned it is copied unchanged.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void WriteJsonStart(std::ostream& out) {
  out << "[";
}

void WriteJsonRecord(std::ostream& out, bool first, long long recordNumber,
                     const GolferRecord& record, std::optional<std::string_view> club) {
  const HandicapRounds rounds = HandicapOfRounds(record.Rounds, record.TotalScores);
  const auto iso = IsoDate(record.Date);
  // The comma comes before each record but the first, so the end needs no knowledge of which was
  // last.
  out << (first ? "\n" : ",\n") << "  {";
  if (club) out << "\"Club\": " << JsonString(std::string(*club)) << ", ";
  out << "\"RecordNumber\": " << recordNumber
      << ", \"KeyName\": " << JsonString(ExportText(record.KeyName))
      << ", \"Date\": " << JsonString(ExportText(record.Date))
      << ", \"DateISO\": " << (iso ? JsonString(*iso) : "null")
      << ", \"LastName\": " << JsonString(ExportText(record.LastName))
      << ", \"FirstName\": " << JsonString(ExportText(record.FirstName))
      << ", \"Marked\": " << (IsMarked(record) ? "true" : "false")
      << ", \"TotalScores\": " << record.TotalScores << ", \"Handicap\": " << record.Handicap
      << ", \"RecomputedHandicap\": " << rounds.Handicap << ", \"Rounds\": [";
  // Only the rounds the handicap calculation takes: the rest hold no score.
  for (int k = 0; k < rounds.Held; ++k) {
    out << (k == 0 ? "" : ", ") << "{\"Score\": " << record.Rounds[k].Score
        << ", \"CourseRating\": " << record.Rounds[k].CourseRating << "}";
  }
  out << "]";
  // The reserved bytes, which golf keeps as read, only where they hold something, so that
  // golf-import can give the same file back.
  bool reserved = false;
  // One byte other than zero is enough to have the whole field written, zeros included.
  for (uint8_t byte : record.Reserved) reserved = reserved || byte != 0;
  if (reserved) {
    out << ", \"Reserved\": \"" << LowerHex(record.Reserved) << "\"";
  }
  out << "}";
}

void WriteJsonEnd(std::ostream& out) {
  out << "\n]\n";
}
