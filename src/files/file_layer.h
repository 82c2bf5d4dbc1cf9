#pragma once

// The helpers that the parts of the file layer share: messages, transfers, the open-file table
// and the folder sync. Private to src/files; everyone else uses files/files.h.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/files.h"

namespace file_layer {

// CheckName's answer for a name that no longer leads to the open file.
constexpr int NameLost = -1;

// file_errors.cpp
std::string Place(const char* operation, const std::string& name);
// A missing name is "File not found" only when its folder is there.
std::string NameErrorMessage(int error, const std::string& path);
// Reads and writes fail for the disk's reasons; anything unexpected is the device's.
std::string TransferErrorMessage(int error);

// file_transfers.cpp
// Writes all bytes at offset (or at the end for an appending file); the errno of the first
// failure, or 0.
int WriteAll(int fd, const uint8_t* bytes, size_t count, off_t offset, bool append);
// Reads what there is of count bytes at offset; the rest is zero.
int ReadAll(int fd, uint8_t* bytes, size_t count, off_t offset);
// The sync that ends every write: 0 for a device or pipe, which cannot sync.
int DataSync(int fd);
// The size of a file (0 for a device or pipe), or -1 with errno.
off_t SizeOf(int fd);
// Puts back the bytes a failed write may have changed and cuts off what it added; false when
// that failed too.
bool Restore(int fd, off_t oldSize, off_t offset, const std::vector<uint8_t>& before);

// open_files.cpp
// A file's change time in nanoseconds.
int64_t ChangeTime(const struct stat& info);
OpenFile& FindOpen(FileTable& files, int fileNumber, const char* operation);
OpenFile& FindRecordFile(FileTable& files, int fileNumber, const char* operation);
// 0 while the file's name still leads to the open file, NameLost once the file has been removed
// or another put in its place, or the errno of a failed look. The look gives the file's change
// time too, where asked.
int CheckName(const OpenFile& file, int64_t* changeTime = nullptr);
// A missing file is made with createMode (before the umask), and, unless private, takes the
// access of the table's model.
enum class Sharing { WithModel, Private };
void OpenNumbered(FileTable& files, const std::string& name, int fileNumber, int recordLength,
                  int flags, const char* operation, NameSync nameSync = NameSync::AtOnce,
                  Sharing sharing = Sharing::WithModel);

// file_names.cpp
std::string FolderOf(const std::string& path);

// shared_access.cpp
struct AccessResult {
  AccessKept Kept;
  int Error = 0;  // the errno of a call that failed, or 0
};
// Gives fd the model's group, mode bits and access list (of modelFd, when not -1), never wider;
// withOwner, its owner and set-id bits too where the system allows (a replacement of the model),
// otherwise its read and write bits only.
AccessResult MatchAccess(int fd, int modelFd, const struct stat& model, bool withOwner);
// MatchAccess from the file of that name; a missing model leaves the file as it is. 0 or errno.
int ShareAccess(int fd, const std::string& model);

}  // namespace file_layer
