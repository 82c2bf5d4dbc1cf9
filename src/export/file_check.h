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
};

void CheckRecord(FileCheck& check, long long recordNumber, const GolferRecord& record,
                 std::ostream& out);
// After the last record: a partial record left over at the end.
void CheckEnd(FileCheck& check, long long recordCount, size_t tailBytes, std::ostream& out);
