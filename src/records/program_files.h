#pragma once

// The names of the files the three programs keep in the club's folder, and the file numbers of
// every file golf and golf-import open through the file layer: one table, so that no two files
// open at once share a number and no name is spelt twice.
constexpr const char* DataFileName = "GOLF.DAT";
constexpr const char* JournalFileName = "GOLF.JNL";  // beside GOLF.DAT, wherever that is
constexpr const char* DeletedFileName = "DELETED.DTA";
constexpr const char* PurgeJournalFileName = "GOLFFILT.JNL";
constexpr const char* StalePurgeJournalFileName = "GOLFFILT.JNL.STALE";
constexpr const char* PurgeNewFileName = "GOLFFILT.DAT";
constexpr const char* ImportNewFileName = "GOLFIMP.DAT";
constexpr const char* PostingLogName = "POSTED.LOG";
// The log grows by a few lines a posting; a club's many years of them stay far below this.
constexpr unsigned long LargestPostingLog = 64ul << 20;
// The golfers' records before and after each posting its lines name, so that it can be taken
// back: kept apart from the log's text, which every run reads whole.
constexpr const char* KeptRecordsName = "POSTED.REC";

constexpr int DataFileNumber = 1;  // GOLF.DAT
// The new data file written before it takes GOLF.DAT's place: GOLFFILT.DAT in a purge,
// GOLFIMP.DAT in golf-import.
constexpr int NewDataFileNumber = 2;
constexpr int DeletedFileNumber = 3;       // DELETED.DTA, appended by a purge
constexpr int JournalFileNumber = 4;       // GOLF.JNL, the rollback journal of a record rewritten
constexpr int PurgeJournalFileNumber = 5;  // GOLFFILT.JNL, the journal of a purge
constexpr int PostingLogFileNumber = 6;    // POSTED.LOG, appended by golf-import --scores
constexpr int KeptRecordsFileNumber = 7;   // POSTED.REC, appended with it
