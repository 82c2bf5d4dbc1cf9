#pragma once

#include <cstdint>
#include <string>

#include "files/files.h"
#include "records/golfer_record.h"
#include "records/key_index.h"
#include "records/program_files.h"

// Opens the data file as file 1 (created empty when missing) and counts its whole records. The
// name is matched without regard to case: "Golf.DAT" opens GOLF.DAT.
void OpenDataFile(FileTable& files, GolferStore& store, const std::string& name);
void ReadRecord(FileTable& files, int16_t recordNumber, GolferRecord& record);
// Synced to the disk before it returns. A record rewritten in place goes through the journal
// (records/journal.h), so that a crash leaves it old or new, whole. Nothing is written to a file
// that another program has changed meanwhile: one whose size is not the one golf left, or whose
// record in place does not carry the key the index holds for it ("GOLF.DAT was changed by
// another program").
void WriteRecord(FileTable& files, const GolferStore& store, int16_t recordNumber,
                 const GolferRecord& record);
