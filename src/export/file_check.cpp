#include "export/file_check.h"

#include <cstdio>

#include "export/export_fields.h"
#include "handicap/handicap_of_rounds.h"
#include "records/key_index.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// A key between double quotes, its control bytes written as \xNN so that a finding shows them.
std::string ShownKey(const std::string& key) {
  std::string out = "\"";
  for (char c : key) {
    auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      AppendUtf8(out, Cp437ToUnicode(byte));
    }
  }
  return out + "\"";
}

void Report(FileCheck& check, long long recordNumber, const std::string& finding,
            std::ostream& out) {
  out << "record " << recordNumber << ": " << finding << "\n";
  ++check.Findings;
}

void CheckOneRecord(FileCheck& check, long long recordNumber, const GolferRecord& record,
                    std::ostream& out) {
  if (recordNumber == IndexCapacity + 1) {
    Report(check, recordNumber,
           "beyond the " + std::to_string(IndexCapacity) +
               " records golf can hold: golf refuses to start on this file",
           out);
  }

  const std::string key = TrimTrailingBlanks(record.KeyName);
  const std::string shown = ShownKey(key);
  bool lower = false;
  bool control = false;
  for (char c : key) {
    lower = lower || (c >= 'a' && c <= 'z');
    control = control || IsControl(static_cast<unsigned char>(c));
  }
  if (lower) {
    Report(check, recordNumber,
           "key name " + shown + " has lower-case letters: a look-up in golf never finds it", out);
  }
  if (control) Report(check, recordNumber, "key name " + shown + " has control bytes", out);
  // Past the records golf can hold only the keys before them are looked for, so that the
  // check of any file holds at most that many.
  auto first = check.FirstWithKey.find(key);
  if (first == check.FirstWithKey.end()) {
    if (recordNumber <= IndexCapacity) check.FirstWithKey.emplace(key, recordNumber);
  } else {
    Report(check, recordNumber,
           "key name " + shown + " is also the key name of record " + std::to_string(first->second),
           out);
  }

  // Adding scores counts on past 20 (the record keeps the last 20), so only a count below 0, which
  // no score can give, is a finding.
  if (record.TotalScores < 0) {
    Report(check, recordNumber,
           "total scores " + std::to_string(record.TotalScores) +
               " below 0: golf gives it handicap 0 whatever its scores",
           out);
  }
  const int16_t recomputed = HandicapOfRounds(record.Rounds, record.TotalScores).Handicap;
  if (recomputed != record.Handicap) {
    Report(check, recordNumber,
           "handicap " + std::to_string(record.Handicap) + " stored, " +
               std::to_string(recomputed) + " recomputed from its scores",
           out);
  }
}

}  // namespace

void CheckRecord(FileCheck& check, long long recordNumber, const GolferRecord& record,
                 std::ostream& out) {
  // A record of zero bytes is an unfinished append only when it is the last.
  if (check.HeldZero != 0) {
    CheckOneRecord(check, check.HeldZero, GolferRecord{}, out);
    check.HeldZero = 0;
  }
  if (record == GolferRecord{}) {
    check.HeldZero = recordNumber;
    return;
  }
  CheckOneRecord(check, recordNumber, record, out);
}

void CheckEnd(FileCheck& check, long long recordCount, size_t tailBytes, std::ostream& out) {
  check.Records = recordCount;
  const std::string cut = "; golf cuts it off at its next start, as no program reported it stored";
  if (check.HeldZero != 0) {
    out << "record " << check.HeldZero << ": an unfinished append: all " << GolferRecordLength
        << " bytes zero, as a power failure leaves a record being added" << cut << "\n";
    check.Unfinished = true;
    --check.Records;
  }
  if (tailBytes != 0) {
    out << "record " << recordCount + 1 << ": an unfinished append: only " << tailBytes
        << " of its " << GolferRecordLength << " bytes" << cut << "\n";
    check.Unfinished = true;
  }
}
