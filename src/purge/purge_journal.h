#pragma once

#include <cstdint>
#include <string>

#include "files/files.h"

// The purge's journal, GOLFFILT.JNL: DELETED.DTA's length before the purge, written and synced
// before GOLFFILT.DAT is made and removed once GOLFFILT.DAT has taken GOLF.DAT's name. While
// GOLFFILT.DAT is there the purge has not replaced GOLF.DAT, so every golfer it appended to
// DELETED.DTA is still in GOLF.DAT: DELETED.DTA is cut back to that length and GOLFFILT.DAT
// removed, so that the purge run again does not append the same golfers twice.

const std::string PurgeJournalName = "GOLFFILT.JNL";
const std::string FilteredName = "GOLFFILT.DAT";
const std::string DeletedName = "DELETED.DTA";

void WritePurgeJournal(FileTable& files, int64_t deletedLength);
// Once the rename has lasted.
void RemovePurgeJournal();

// Puts the folder back as the purge found it, for a purge that stopped before its rename.
void UndoPurge(int64_t deletedLength);

// At start-up: the rest of a purge cut off before its rename is undone; a journal whose purge
// was done, or one cut short, is removed.
void RecoverPurge(FileTable& files);
