#include "records/golfer_record.h"

#include <algorithm>

namespace {

constexpr size_t KeyNameAt = 0;
constexpr size_t DateAt = KeyNameAt + KeyNameWidth;
constexpr size_t FirstNameAt = DateAt + DateWidth;
constexpr size_t LastNameAt = FirstNameAt + FirstNameWidth;
constexpr size_t MarkAt = LastNameAt + LastNameWidth;
constexpr size_t ReservedAt = 64;
constexpr size_t TotalScoresAt = 128;
constexpr size_t HandicapAt = 130;
constexpr size_t RoundsAt = 132;

// A text always fills its whole field, cut or blank-filled as a stored text is.
void PutText(RecordBytes& bytes, size_t at, size_t width, const std::string& text) {
  size_t n = std::min(width, text.size());
  std::copy_n(text.begin(), n, bytes.begin() + at);
  std::fill_n(bytes.begin() + at + n, width - n, uint8_t(' '));
}

std::string GetText(const RecordBytes& bytes, size_t at, size_t width) {
  return std::string(bytes.begin() + at, bytes.begin() + at + width);
}

void PutInt(RecordBytes& bytes, size_t at, int16_t value) {
  auto u = uint16_t(value);
  bytes[at] = uint8_t(u & 0xFF);
  bytes[at + 1] = uint8_t(u >> 8);
}

int16_t GetInt(const RecordBytes& bytes, size_t at) {
  return int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8)));
}

}  // namespace

RecordBytes EncodeRecord(const GolferRecord& record) {
  RecordBytes bytes{};
  PutText(bytes, KeyNameAt, KeyNameWidth, record.KeyName);
  PutText(bytes, DateAt, DateWidth, record.Date);
  PutText(bytes, FirstNameAt, FirstNameWidth, record.FirstName);
  PutText(bytes, LastNameAt, LastNameWidth, record.LastName);
  bytes[MarkAt] = record.Mark;
  std::copy(record.Reserved.begin(), record.Reserved.end(), bytes.begin() + ReservedAt);
  PutInt(bytes, TotalScoresAt, record.TotalScores);
  PutInt(bytes, HandicapAt, record.Handicap);
  for (size_t k = 0; k < RoundCount; ++k) {
    PutInt(bytes, RoundsAt + 4 * k, record.Rounds[k].Score);
    PutInt(bytes, RoundsAt + 4 * k + 2, record.Rounds[k].CourseRating);
  }
  return bytes;
}

GolferRecord DecodeRecord(const RecordBytes& bytes) {
  GolferRecord record;
  record.KeyName = GetText(bytes, KeyNameAt, KeyNameWidth);
  record.Date = GetText(bytes, DateAt, DateWidth);
  record.FirstName = GetText(bytes, FirstNameAt, FirstNameWidth);
  record.LastName = GetText(bytes, LastNameAt, LastNameWidth);
  record.Mark = bytes[MarkAt];
  std::copy_n(bytes.begin() + ReservedAt, record.Reserved.size(), record.Reserved.begin());
  record.TotalScores = GetInt(bytes, TotalScoresAt);
  record.Handicap = GetInt(bytes, HandicapAt);
  for (size_t k = 0; k < RoundCount; ++k) {
    record.Rounds[k].Score = GetInt(bytes, RoundsAt + 4 * k);
    record.Rounds[k].CourseRating = GetInt(bytes, RoundsAt + 4 * k + 2);
  }
  return record;
}

std::vector<uint8_t> RecordFileBytes(const std::vector<GolferRecord>& records) {
  std::vector<uint8_t> bytes;
  bytes.reserve(records.size() * GolferRecordLength);
  for (const GolferRecord& record : records) {
    const RecordBytes one = EncodeRecord(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

bool IsMarked(const GolferRecord& record) {
  return record.Mark == '*';
}
