/*
 * Builds golfer records in memory and turns them into the bytes of a data file and back.
 * MakeGolfer is the base of the ready-made clubs, which then change single fields where a case
 * needs it. On the way out, RecordImage lays out one record, DataFileBytes joins the images, and
 * DataFileText and WriteGolfers pass those same bytes on. DataFileRecords goes the other way
 * through DecodeRecord, so the two directions share no layout code.
 */
#include "support/record_builders.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>

#include "text/cp437.h"

std::string Utf8ToCp437(const std::string& utf8) {
  std::string out;
  // The loop has no step of its own: DecodeUtf8 moves i past what it read.
  for (size_t i = 0; i < utf8.size();) {
    std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    std::optional<uint8_t> byte = cp ? UnicodeToCp437(*cp) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

GolferRecord MakeGolfer(const std::string& key, const std::string& date, const std::string& last,
                        const std::string& first, const std::vector<Round>& rounds,
                        int16_t handicap) {
  GolferRecord record;
  record.KeyName = FitField(key, 30);
  record.Date = FitField(date, 8);
  record.LastName = FitField(last, 15);
  record.FirstName = FitField(first, 10);
  record.Mark = ' ';
  record.TotalScores = static_cast<int16_t>(rounds.size());
  record.Handicap = handicap;
  // Only twenty rounds are stored, though TotalScores counts all that were given: 25 rounds give a
  // count of 25.
  for (size_t k = 0; k < rounds.size() && k < 20; ++k) record.Rounds[k] = rounds[k];
  return record;
}

std::vector<GolferRecord> NumberedGolfers(int count) {
  std::vector<GolferRecord> golfers;
  for (int n = 1; n <= count; ++n) {
    // Counting from 10000 keeps the numbers at five digits, so text order is number order: G10002
    // comes before G10010.
    golfers.push_back(MakeGolfer("G" + std::to_string(10000 + n), "01-01-26", "Golfer", "G"));
  }
  return golfers;
}

std::vector<Round> TwentyRounds() {
  std::vector<Round> rounds;
  // The cycles of 7 and 3 first meet again after 21 rounds, so all twenty pairs differ; k = 8
  // gives 81 on 72.
  for (int k = 0; k < 20; ++k) rounds.push_back({int16_t(80 + k % 7), int16_t(70 + k % 3)});
  return rounds;
}

std::vector<GolferRecord> PostingClub() {
  GolferRecord anderson =
      MakeGolfer("ANDERSON TOM", "10-04-26", "Anderson", "Tom", TwentyRounds(), 11);
  // Set afterwards, because MakeGolfer has just made the count 20.
  anderson.TotalScores = 31;
  GolferRecord baker = MakeGolfer("BAKER LINDA", "03-18-26", "Baker", "Linda", TwentyRounds(), 12);
  baker.Reserved[3] = 0x33;
  GolferRecord evans =
      MakeGolfer("EVANS ANNE", "03-06-27", "Evans", "Anne",
                 {{98, 71}, {104, 72}, {99, 70}, {101, 71}, {97, 70}, {103, 72}}, 27);
  GolferRecord zed = MakeGolfer("ZED ZOE", "", "Zed", "Zoe", {}, 0);
  return {anderson, baker, evans, zed};
}

std::vector<uint8_t> RecordImage(const GolferRecord& record) {
  std::vector<uint8_t> bytes;
  auto text = [&](const std::string& t, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes.push_back(i < t.size() ? uint8_t(t[i]) : ' ');
  };
  // Low byte first: 300 (0x012C) becomes 2C 01, and -1 becomes FF FF.
  auto number = [&](int n) {
    bytes.push_back(uint8_t(n & 0xFF));
    bytes.push_back(uint8_t((n >> 8) & 0xFF));
  };
  text(record.KeyName, 30);
  text(record.Date, 8);
  // The first name precedes the last here, the reverse of MakeGolfer's arguments.
  text(record.FirstName, 10);
  text(record.LastName, 15);
  bytes.push_back(record.Mark);
  bytes.insert(bytes.end(), record.Reserved.begin(), record.Reserved.end());
  number(record.TotalScores);
  number(record.Handicap);
  for (const Round& round : record.Rounds) {
    number(round.Score);
    number(round.CourseRating);
  }
  return bytes;
}

std::vector<uint8_t> DataFileBytes(const std::vector<GolferRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const GolferRecord& record : records) {
    const std::vector<uint8_t> image = RecordImage(record);
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return bytes;
}

std::string DataFileText(const std::vector<GolferRecord>& records) {
  const std::vector<uint8_t> bytes = DataFileBytes(records);
  return {bytes.begin(), bytes.end()};
}

std::vector<GolferRecord> DataFileRecords(const std::vector<uint8_t>& bytes) {
  std::vector<GolferRecord> records;
  // Adding to at, rather than subtracting from the size, keeps an input shorter than one record
  // from wrapping round. 500 bytes give records at 0 and 212, and 76 bytes are left.
  for (size_t at = 0; at + GolferRecordLength <= bytes.size(); at += GolferRecordLength) {
    RecordBytes raw;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), GolferRecordLength, raw.begin());
    records.push_back(DecodeRecord(raw));
  }
  return records;
}

void WriteGolfers(const std::string& name, const std::vector<GolferRecord>& records,
                  const std::string& strayBytes) {
  const std::string bytes = DataFileText(records) + strayBytes;
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Unplayed(int rounds) {
  std::string items;
  // Each round brings its own leading commas, so the result joins straight onto earlier items: 2
  // gives ",0,0,0,0".
  for (int k = 0; k < rounds; ++k) items += ",0,0";
  return items;
}
