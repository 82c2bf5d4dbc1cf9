#pragma once

#include <cstdint>
#include <string>

#include "files/files.h"
#include "records/golfer_record.h"
#include "records/key_index.h"

constexpr int DataFileNumber = 1;

// Opens the data file as file 1 (created empty when missing) and counts its whole records. The
// name is matched without regard to case: "Golf.DAT" opens GOLF.DAT.
void OpenDataFile(FileTable& files, GolferStore& store, const std::string& name);
void ReadRecord(FileTable& files, int16_t recordNumber, GolferRecord& record);
// Synced to the disk before it returns. A record rewritten in place goes through the journal
// (records/journal.h), so that a crash leaves it old or new, whole.
void WriteRecord(FileTable& files, int16_t recordNumber, const GolferRecord& record);
