#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

// Checks golf makes of its data file before the terminal is taken over; each gives the message
// to show on standard error when the program must not go on.

// Refuses a data file that is not an ordinary file of this folder: a symbolic link, a folder, a
// FIFO or a device, or a file with more than one link (a name in another folder, through which
// another copy of golf could write it). A missing file passes: it will be created empty.
std::optional<std::string> CheckDataFile(const std::string& path);
// The same refusal for the file as found (lstat or fstat).
std::optional<std::string> DataFileMisfit(const std::string& path, const struct stat& info);

// Refuses a data file of more whole records than the key index can hold; the file is only looked
// at. A missing file passes: it will be created empty.
std::optional<std::string> CheckCapacity(const std::string& path);

// Said after a refusal: nothing was changed.
inline constexpr const char* FileNotChanged = " The file has not been changed.";
