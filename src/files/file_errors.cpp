// The file layer's messages: what the console says for a failed call and where it failed.

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "files/file_calls.h"
#include "files/file_layer.h"

namespace {

// What the file layer's operations were doing to the file, in the users' words.
struct Doing {
  // Matched whole and case-sensitively against the operation name a caller passes to FilePlace, so
  // renaming one side alone loses the friendly wording.
  const char* Operation;
  const char* Before;  // the words before the file's name
  const char* After;   // and after it
};
// FilePlace adds no spaces of its own, so each row carries them: SyncFile on a.dat gives "while
// writing a.dat to the disk".
constexpr Doing Doings[] = {
    {"OpenRecordFile", "opening ", ""},
    {"OpenAppendFile", "opening ", ""},
    {"GetRecord", "reading ", ""},
    {"ReadFile", "reading ", ""},
    {"PutRecord", "writing ", ""},
    {"WriteFields", "writing ", ""},
    {"WriteRecord", "writing ", ""},
    {"SyncFile", "writing ", " to the disk"},
    {"CloseFile", "closing ", ""},
    {"EndPartialLine", "ending the last line of ", ""},
    {"CutPartialLine", "cutting an unfinished last line off ", ""},
    {"CutBackFile", "cutting ", " back"},
    {"DeleteFile", "removing ", ""},
    {"DiscardFile", "removing ", ""},
    {"FileLinks", "counting the names of ", ""},
    {"TakeAccessOf", "giving ", " the owner and permissions of the file it replaces"},
    {"FileFacts", "looking at ", ""},
    {"FileExists", "looking for ", ""},
    {"FileLength", "looking at ", ""},
    {"FileUntouched", "looking at ", ""},
    {"NoteFileAsSeen", "looking at ", ""},
};

}  // namespace

std::string FilePlace(const char* operation, const std::string& name) {
  for (const Doing& doing : Doings) {
    // The string_view compares the characters; two bare char pointers would compare addresses.
    if (std::string_view(doing.Operation) == operation) {
      return std::string("while ") + doing.Before + name + doing.After;
    }
  }
  // An operation without a row, such as FileSize, still gets a place: "in FileSize a.dat".
  return std::string("in ") + operation + " " + name;
}

namespace file_layer {

namespace {

// Takes the file's path, not the folder's: for data/a.dat it looks at "data/.". Any failed look
// counts as no folder.
bool FolderExists(const std::string& path) {
  struct stat info {};
  // "FOLDER/." is the folder itself, a link to it followed.
  return SysLstat((FolderOf(path) + "/.").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string Place(const char* operation, const std::string& name) {
  return FilePlace(operation, name);
}

std::string NameErrorMessage(int error, const std::string& path) {
  // The folder look can overwrite errno, so the choice rests on the copy passed in.
  if (error == ENOENT && !FolderExists(path)) return "Path not found";
  return FileErrorMessage(error);
}

// Only the listed errors keep their own message. EINVAL, for one, becomes "Device I/O error" here
// but "Path/File access error" from FileErrorMessage, so a case added there must be listed here
// too.
std::string TransferErrorMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO:
      return FileErrorMessage(error);
    default:
      return "Device I/O error";
  }
}

}  // namespace file_layer

std::string FileErrorMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    // EFBIG is a file size limit, reported like a full disk.
    case EFBIG:
      return "Disk full";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Permission denied";
    case ENOENT:
      return "File not found";
    // Some part of the path used as a folder is not one.
    case ENOTDIR:
      return "Path not found";
    case EEXIST:
    // A rename onto a folder that is not empty may give either of these.
    case ENOTEMPTY:
      return "File already exists";
    // EMFILE is the limit of this process, ENFILE that of the whole system.
    case EMFILE:
    case ENFILE:
      return "Too many files";
    case EIO:
      return "Device I/O error";
    default:
      return "Path/File access error";
  }
}
