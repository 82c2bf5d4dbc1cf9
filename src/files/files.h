#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/failure.h"

// One open file of the file layer.
struct OpenFile {
  int Fd = -1;
  std::string Name;
  int RecordLength = 0;  // 0 for a text file opened for appending
  // A record file's size as this program left it, checked before each write: a file changed by
  // another program meanwhile is not written over. -1 for a text file.
  int64_t KnownSize = -1;
  // Its change time (nanoseconds) as noted when it was opened, after this program's own last
  // write, or after a closer look found it as this program left it. -1 for a text file.
  int64_t KnownChange = -1;
  // The record images last read or written one by one, kept for a file that asks for them
  // (RememberRecords), so that a rewrite can check the record is still the one last seen.
  bool RememberRecords = false;
  std::map<int32_t, std::vector<uint8_t>> SeenRecords;
  // False while a batch of writes is made that SyncFile then brings to the disk at once.
  bool SyncEachWrite = true;
};

// The files open under their file numbers (the program's table is records/program_files.h).
struct FileTable {
  std::map<int, OpenFile> Open;
  // Not empty: every file made new through this table takes the access of the file of this
  // name (the data file, once open): its group, mode and access list, never wider.
  std::string AccessModel;
};

// Which file a name leads to and what it is, looked at without following a link.
struct FileFacts {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Links = 0;
  int64_t Size = 0;
  bool Regular = false;
  uint32_t Mode = 0;  // the permission bits, set-id and sticky bits included
  uint32_t Owner = 0;
  uint32_t Group = 0;
  bool SameFile(const FileFacts& other) const {
    return Device == other.Device && Inode == other.Inode;
  }
};

// When the name of a file made new reaches the disk: before the open returns (the rule), or with
// the next sync of its folder, for a file that holds nothing that counts until another made new
// there after it has been (the purge makes three and syncs their folder once), or until it has
// been renamed (the rename syncs the folder).
enum class NameSync { AtOnce, WithFolder };

// How OpenOrCreate makes a missing file.
struct Creation {
  mode_t Mode = 0666;  // before the umask
  NameSync Sync = NameSync::AtOnce;
  // A symbolic link to a file not there makes that file (a destination the user named): for
  // flags without O_NOFOLLOW.
  bool ThroughLink = false;
  // Not empty: a file made new takes this file's group, mode and access list, never wider; it
  // is its maker's alone until then, and removed again when that fails.
  std::string AccessModel;
};
// Opens name with flags, making it new when missing, with O_EXCL, so that a file someone else
// put there meanwhile is opened as it is and never taken for one made here. -1 with errno;
// created says whether it was made.
int OpenOrCreate(const std::string& name, int flags, const Creation& how, bool* created = nullptr);
// A created, renamed or removed name lasts only once its folder is on the disk too: syncs the
// folder of path. The errno of a failure, or 0.
int SyncFolder(const std::string& path);

// Record files: read and write; a missing file is created empty, an existing one kept. Names are
// never followed through a symbolic link.
void OpenRecordFile(FileTable& files, const std::string& name, int fileNumber, int recordLength,
                    NameSync nameSync = NameSync::AtOnce);
// The same for a file that is to take another's place: one made new is its owner's alone
// (mode 0600) until TakeAccessOf gives it the other's.
void OpenPrivateRecordFile(FileTable& files, const std::string& name, int fileNumber,
                           int recordLength, NameSync nameSync = NameSync::AtOnce);
// Gives the open file the open model's mode, access list, group and, where the system allows
// (the superuser, or the same owner), owner. A group that cannot be kept gets none of the
// model's group rights, so that the file is never open to more users than the model. Says what
// was kept.
struct AccessKept {
  bool Owner = true;
  bool Group = true;
};
AccessKept TakeAccessOf(FileTable& files, int fileNumber, int modelFileNumber);
// Transfers length bytes (at most the record length) of record recordNumber (from 1). Reading
// past the end gives zero bytes for what is missing.
void GetRecord(FileTable& files, int fileNumber, int32_t recordNumber, uint8_t* buffer, int length);
// Reads count consecutive records from firstRecord on in one transfer, as GetRecord would one by
// one; start-up reads the whole data file this way.
void GetRecords(FileTable& files, int fileNumber, int32_t firstRecord, int32_t count,
                uint8_t* buffer);
// Writes and syncs to the disk before it returns, then checks that the file still has its name.
// A failed write is undone; the failure says so when the undo fails too.
void PutRecord(FileTable& files, int fileNumber, int32_t recordNumber, const uint8_t* buffer,
               int length);
// Writes count consecutive records from firstRecord on in one transfer, as PutRecord would.
void PutRecords(FileTable& files, int fileNumber, int32_t firstRecord, int32_t count,
                const uint8_t* buffer);
int32_t FileLength(FileTable& files, int fileNumber);
// True while the record file's size and change time are what this program noted: the cheap sign
// that nobody else has written it. A chmod or touch moves the change time too, so false means
// only that a closer look is needed (NoteFileAsSeen once it has found the file as it was left).
bool FileUntouched(FileTable& files, int fileNumber);
void NoteFileAsSeen(FileTable& files, int fileNumber);
// From now on GetRecord and PutRecord keep the image of each whole record they transfer.
void RememberRecords(FileTable& files, int fileNumber);
// The image of the record as this program last read or wrote it, or nothing when it has not.
const std::vector<uint8_t>* LastSeenRecord(FileTable& files, int fileNumber, int32_t recordNumber);
// Fails with "NAME was changed by another program" when the record file's size is not the one
// this program left it at.
void CheckSizeUnchanged(FileTable& files, int fileNumber, const char* operation);

// Text files written from their end; a missing file is created.
void OpenAppendFile(FileTable& files, const std::string& name, int fileNumber,
                    NameSync nameSync = NameSync::AtOnce);
// Ends a last line left without its line end (cut short by a crash), so that the next line
// written starts on a line of its own; nothing already in the file is changed.
void EndPartialLine(FileTable& files, int fileNumber);
// For a file only this system writes, whose every line was synced whole before the next began:
// a last line left without its line end is ended when whole says it is a line (a hand edit that
// dropped the end), and otherwise (torn, or the zero bytes a power cut leaves of data that never
// reached the disk) cut back to the end of the line before it. True when it cut.
bool CutPartialLine(FileTable& files, int fileNumber, bool (*whole)(std::string_view line));
// Lines of fields, each given without its end and ended here with CR LF, appended in one
// transfer: all of them reach the file or none. The fields' form is the line's own (the purged
// golfers' lines have theirs in records/deleted_line.h).
void WriteFields(FileTable& files, int fileNumber, const std::vector<std::string>& lines);

// Writes to the file are synced one by one (the rule) or, with each false, left to SyncFile: for a
// file that means nothing until it is complete (the purge's new data file and its lines).
void SetSyncEachWrite(FileTable& files, int fileNumber, bool each);
// Brings what was written to the disk and checks that the file still has its name.
void SyncFile(FileTable& files, int fileNumber);
// Asks the system to start putting what was written to the file on the disk, without waiting,
// so that the syncs that follow (of it and of the files written with it) find it on its way and
// go to the disk together. A hint: nothing is promised, and a failure is the sync's to say.
void StartWriting(FileTable& files, int fileNumber);
// The number of names the open file has (1 for a device).
int FileLinks(FileTable& files, int fileNumber);
// Fails when the open file has more than one name, whose other files would change with it:
// "DELETED.DTA has 2 links; <program> appends only to a file of one name", in place.
void RefuseSeveralLinks(FileTable& files, int fileNumber, const std::string& program,
                        const std::string& place);
// The file's size in bytes (0 for a device).
FileFacts FactsOfOpenFile(FileTable& files, int fileNumber);
// Nothing when the name is missing.
std::optional<FileFacts> FactsOfFile(const std::string& name);
// The count bytes of the named file before offset end (fewer near its start); never through a
// symbolic link.
std::vector<uint8_t> ReadFileBefore(const std::string& name, int64_t end, size_t count);
// Cuts the named file back to length bytes and syncs it, when it is longer, and only when it is
// the file of one name that expected says: false, with nothing changed, for any other. A missing
// file, or one not longer, is left alone. Never through a symbolic link.
bool CutBackFile(const std::string& name, int64_t length, const FileFacts& expected);

void CloseFile(FileTable& files, int fileNumber);
void CloseAllFiles(FileTable& files);
// True when the name is there (a link is not followed).
bool FileExists(const std::string& name);
// True when the open file's name has been removed or now names another file.
bool FileReplaced(FileTable& files, int fileNumber);
// Fails with replaced when the open file's name has been removed or now names another file, and
// with the file error when that cannot be looked at; place is the failure's.
void CheckNameLeadsToFile(FileTable& files, int fileNumber, const std::string& replaced,
                          const std::string& place);
void DeleteFile(const std::string& name);
// Removes the name without waiting for its folder to reach the disk: for a file whose return
// after a power cut does no harm. A missing file is no failure.
void RemoveFileUnsynced(const std::string& name);
// Removes a file left behind under this name; nothing happens when there is none.
void DiscardFile(const std::string& name);
// Renames from over to in one step, so that to names the old file or the new one at every
// moment, and syncs the folder so that the change lasts.
void ReplaceFile(const std::string& from, const std::string& to);

// The program's message for an errno of a file operation ("Disk full", "Permission denied", ...).
std::string FileErrorMessage(int error);
// Where a file operation failed, said as what it was doing to which file: "while writing
// GOLF.DAT" for PutRecord's. The failure's Place.
std::string FilePlace(const char* operation, const std::string& name);
