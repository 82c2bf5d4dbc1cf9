/*
 * Each check answers with the message to show, or with nothing when it finds no reason to refuse.
 * DataFileMisfit judges facts already gathered, so the same rules serve CheckDataFile, which looks
 * the name up, and a caller that has the file open.
 */
#include "records/startup_checks.h"

#include "files/file_calls.h"
#include "records/golfer_record.h"
#include "records/key_index.h"

std::optional<std::string> DataFileMisfit(const std::string& path, const struct stat& info) {
  const char* kind = nullptr;
  if (S_ISLNK(info.st_mode)) {
    kind = "a symbolic link";
  } else if (S_ISDIR(info.st_mode)) {
    kind = "a folder";
  } else if (S_ISFIFO(info.st_mode)) {
    kind = "a FIFO";
  } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    kind = "a device";
  } else if (!S_ISREG(info.st_mode)) {
    kind = "a socket";
  }
  if (kind) return path + " is " + kind + ", not an ordinary file of this folder." + FileNotChanged;
  // Only a regular file gets this far; a folder, whose link count is often above 1, has been
  // refused by its kind.
  if (info.st_nlink > 1) {
    return path + " has " + std::to_string(info.st_nlink) +
           " links; golf keeps its data only in a file of one name, so that no other copy of "
           "golf can write it." +
           FileNotChanged;
  }
  return std::nullopt;
}

std::optional<std::string> CheckDataFile(const std::string& path) {
  // lstat describes a link itself; stat would follow it and hide it from DataFileMisfit.
  struct stat info {};
  // A file that cannot be looked at is left to the open, which reports why.
  if (SysLstat(path.c_str(), &info) != 0) return std::nullopt;
  return DataFileMisfit(path, info);
}

std::optional<std::string> CheckCapacity(const std::string& path) {
  struct stat info {};
  // A file that cannot be looked at is left to the open, which reports why.
  if (SysStat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // The division drops a partial record at the end, and exactly IndexCapacity records still pass.
  long long records = info.st_size / GolferRecordLength;
  if (records <= IndexCapacity) return std::nullopt;
  return path + " holds " + std::to_string(records) + " records; golf can keep at most " +
         std::to_string(IndexCapacity) + "." + FileNotChanged;
}
