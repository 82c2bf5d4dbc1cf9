#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/text_rules.h"

constexpr int GolferRecordLength = 212;
constexpr int RoundCount = 20;
// The widths of the record's texts.
constexpr int KeyNameWidth = 30;
constexpr int DateWidth = 8;
constexpr int FirstNameWidth = 10;
constexpr int LastNameWidth = 15;

struct Round {
  int16_t Score = 0;
  int16_t CourseRating = 0;

  bool operator==(const Round&) const = default;
};

// A golfer as held in memory. Texts are kept at full field width exactly as the bytes of the
// file: blank-filled as golf stores them, zero bytes in a record never given its texts.
struct GolferRecord {
  std::string KeyName = std::string(KeyNameWidth, '\0');
  std::string Date = std::string(DateWidth, '\0');
  std::string FirstName = std::string(FirstNameWidth, '\0');
  std::string LastName = std::string(LastNameWidth, '\0');
  uint8_t Mark = 0;                    // '*' marked for deletion
  std::array<uint8_t, 64> Reserved{};  // never interpreted, kept as read
  int16_t TotalScores = 0;
  int16_t Handicap = 0;
  std::array<Round, RoundCount> Rounds{};  // Rounds[0] is round 1, the most recent

  bool operator==(const GolferRecord&) const = default;
};

using RecordBytes = std::array<uint8_t, GolferRecordLength>;

// Field by field at the file's offsets, 16-bit integers little-endian.
RecordBytes EncodeRecord(const GolferRecord& record);
GolferRecord DecodeRecord(const RecordBytes& bytes);
// The record whose GolferRecordLength bytes begin there.
GolferRecord DecodeRecordAt(const uint8_t* bytes);

// The records as GOLF.DAT's bytes, one after another: what every replace of the file writes.
std::vector<uint8_t> RecordFileBytes(const std::vector<GolferRecord>& records);

bool IsMarked(const GolferRecord& record);
