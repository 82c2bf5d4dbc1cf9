#pragma once

#include <map>
#include <ostream>
#include <string>

#include "records/golfer_record.h"

// What --check looks for in a data file, record by record; each finding is one line naming the
// record.
struct FileCheck {
  std::map<std::string, long long> FirstWithKey;  // key without trailing blanks -> record number
  long long Findings = 0;
  long long HeldZero = 0;  // a record of zero bytes, checked once another follows it
  // Set by CheckEnd: the file ends in what an append cut off leaves (a last record of zero
  // bytes, or part of one), which golf cuts off at its next start: no finding.
  bool Unfinished = false;
  long long Records = 0;  // set by CheckEnd: the records golf counts once it is cut off
};

void CheckRecord(FileCheck& check, long long recordNumber, const GolferRecord& record,
                 std::ostream& out);
// After the last record: an unfinished append at the end.
void CheckEnd(FileCheck& check, long long recordCount, size_t tailBytes, std::ostream& out);
