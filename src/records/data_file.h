#pragma once

#include <cstdint>
#include <string>

#include "files/files.h"
#include "records/golfer_record.h"
#include "records/key_index.h"
#include "records/program_files.h"

// Opens the data file as file 1 (created empty when missing) and counts its whole records. The
// name is matched without regard to case: "Golf.DAT" opens GOLF.DAT. Every file made through the
// table from then on takes its access (FileTable::AccessModel).
void OpenDataFile(FileTable& files, GolferStore& store, const std::string& name);
void ReadRecord(FileTable& files, int16_t recordNumber, GolferRecord& record);
// Synced to the disk before it returns. A record rewritten in place goes through the journal
// (records/journal.h), so that a crash leaves it old or new, whole. Nothing is written to a file
// that another program has changed meanwhile (CheckDataAsSeen), nor over a record that is not
// byte for byte the one golf last read or wrote there.
void WriteRecord(FileTable& files, const GolferStore& store, int16_t recordNumber,
                 const GolferRecord& record);

// The failure of a write to a GOLF.DAT whose name now leads to another file (renamed over it, or
// removed).
constexpr const char* DataFileReplaced = "GOLF.DAT was replaced by another program";

// Fails with DataFileReplaced when the name no longer leads to the open data file, and
// with "GOLF.DAT was changed by another program" unless the data file still holds what
// golf last saw: the size golf left, and, once its change time has moved (another program's
// write, or only a chmod or touch), every record carrying the key the index holds for it and
// record recordNumber (when given) the image golf last read or wrote. Nothing is written.
// The failure's place names operation.
void CheckDataAsSeen(FileTable& files, const GolferStore& store, int16_t recordNumber = 0,
                     const char* operation = "WriteRecord");
