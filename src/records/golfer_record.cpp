/*
 * Converts golfers between GolferRecord and the fixed-length byte layout of GOLF.DAT. Encoding and
 * decoding use the same offsets, so both directions stay in step when a field moves. A read
 * decodes one record at a time from the file's bytes, and a replacement encodes the whole list
 * into one file image. Nothing here keeps state or checks a value's meaning.
 */
#include "records/golfer_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The texts and the mark follow one another by their widths, but the offsets from ReservedAt on
// are fixed. A wider text therefore moves the mark and not the numbers, and must still end before
// byte 64.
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
  const size_t n = std::min(width, text.size());
  std::memcpy(bytes.data() + at, text.data(), n);
  std::memset(bytes.data() + at + n, ' ', width - n);
}

void PutInt(RecordBytes& bytes, size_t at, int16_t value) {
  // Going through the unsigned type gives a negative value its two's complement bytes, low byte
  // first on any machine: -2 is 0xFFFE, stored as FE FF.
  auto u = uint16_t(value);
  bytes[at] = uint8_t(u & 0xFF);
  bytes[at + 1] = uint8_t(u >> 8);
}

int16_t GetInt(const uint8_t* bytes, size_t at) {
  return int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8)));
}

// The rounds are the file's 16-bit integers in order: on a little-endian machine their bytes
// are the array's own, copied at once; the file holds thousands of them.
constexpr bool RoundsAsStored = std::endian::native == std::endian::little && sizeof(Round) == 4 &&
                                sizeof(GolferRecord::Rounds) == 4 * RoundCount;

void PutRounds(RecordBytes& bytes, const GolferRecord& record) {
  if constexpr (RoundsAsStored) {
    std::memcpy(bytes.data() + RoundsAt, record.Rounds.data(), sizeof record.Rounds);
  } else {
    // Each round takes four bytes, score first: k = 1 has its score at 136 and its course rating
    // at 138.
    for (size_t k = 0; k < RoundCount; ++k) {
      PutInt(bytes, RoundsAt + 4 * k, record.Rounds[k].Score);
      PutInt(bytes, RoundsAt + 4 * k + 2, record.Rounds[k].CourseRating);
    }
  }
}

void GetRounds(const uint8_t* bytes, GolferRecord& record) {
  if constexpr (RoundsAsStored) {
    std::memcpy(record.Rounds.data(), bytes + RoundsAt, sizeof record.Rounds);
  } else {
    for (size_t k = 0; k < RoundCount; ++k) {
      record.Rounds[k].Score = GetInt(bytes, RoundsAt + 4 * k);
      record.Rounds[k].CourseRating = GetInt(bytes, RoundsAt + 4 * k + 2);
    }
  }
}

}  // namespace

RecordBytes EncodeRecord(const GolferRecord& record) {
  RecordBytes bytes;
  PutText(bytes, KeyNameAt, KeyNameWidth, record.KeyName);
  PutText(bytes, DateAt, DateWidth, record.Date);
  PutText(bytes, FirstNameAt, FirstNameWidth, record.FirstName);
  PutText(bytes, LastNameAt, LastNameWidth, record.LastName);
  bytes[MarkAt] = record.Mark;
  // Carried through as read, so that rewriting a golfer keeps these bytes.
  std::memcpy(bytes.data() + ReservedAt, record.Reserved.data(), record.Reserved.size());
  PutInt(bytes, TotalScoresAt, record.TotalScores);
  PutInt(bytes, HandicapAt, record.Handicap);
  PutRounds(bytes, record);
  return bytes;
}

// No length is passed, so the caller must have a whole record at bytes. The texts keep their
// trailing blanks.
GolferRecord DecodeRecordAt(const uint8_t* bytes) {
  GolferRecord record;
  // Into the texts' own room, which holds each field's width already.
  auto text = [&](std::string& field, size_t at, size_t width) {
    field.assign(reinterpret_cast<const char*>(bytes) + at, width);
  };
  text(record.KeyName, KeyNameAt, KeyNameWidth);
  text(record.Date, DateAt, DateWidth);
  text(record.FirstName, FirstNameAt, FirstNameWidth);
  text(record.LastName, LastNameAt, LastNameWidth);
  record.Mark = bytes[MarkAt];
  std::memcpy(record.Reserved.data(), bytes + ReservedAt, record.Reserved.size());
  record.TotalScores = GetInt(bytes, TotalScoresAt);
  record.Handicap = GetInt(bytes, HandicapAt);
  GetRounds(bytes, record);
  return record;
}

GolferRecord DecodeRecord(const RecordBytes& bytes) {
  return DecodeRecordAt(bytes.data());
}

// Records go out in list order, so record n, counted from 1, starts at (n - 1) *
// GolferRecordLength. An empty list gives an empty file.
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
