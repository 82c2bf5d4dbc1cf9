#include "durable_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "records/golfer_record.h"

FloorWork FloorWorkOf(const std::string& golfDat) {
  FloorWork work;
  // A partial record at the end is left out, and an empty file gives empty work.
  for (size_t at = 0; at + GolferRecordLength <= golfDat.size(); at += GolferRecordLength) {
    RecordBytes record;
    std::copy_n(golfDat.begin() + at, GolferRecordLength, record.begin());
    GolferRecord golfer = DecodeRecord(record);
    if (!IsMarked(golfer)) {
      work.Kept.append(golfDat, at, GolferRecordLength);
    } else {
      work.Lines += "\"" + golfer.KeyName + "\",...\r\n";  // about a purged line's length
      work.Lines.append(120, '0');
    }
  }
  return work;
}

void DoDurableFloor(const std::string& folder, const FloorWork& work) {
  const std::string filteredName = folder + "/GOLFFILT.DAT";
  int filtered = open(filteredName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  int deleted = open((folder + "/DELETED.DTA").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (write(filtered, work.Kept.data(), work.Kept.size()) != ssize_t(work.Kept.size())) {
    std::abort();
  }
  if (write(deleted, work.Lines.data(), work.Lines.size()) != ssize_t(work.Lines.size())) {
    std::abort();
  }
  // The new file's data is synced before the rename, so that after a crash GOLF.DAT does not name
  // bytes that never reached the disk.
  fdatasync(filtered);
  fdatasync(deleted);
  close(filtered);
  close(deleted);
  rename(filteredName.c_str(), (folder + "/GOLF.DAT").c_str());
  // The rename changes the folder, which needs a sync of its own to outlast a crash.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  fsync(dir);
  close(dir);
}
