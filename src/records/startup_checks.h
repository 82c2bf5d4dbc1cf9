#pragma once

#include <optional>
#include <string>

// Checks made before the terminal is taken over; each gives the message to show on standard
// error when the program must not go on.

// The lock that keeps a second copy of the program away from the same folder's data. It is held
// on the folder itself, which a purge never renames, until the process ends.
struct RunLock {
  int Fd = -1;
};

std::optional<std::string> AcquireRunLock(RunLock& lock);
void ReleaseRunLock(RunLock& lock);

// Refuses a data file of more whole records than the key index can hold; the file is only looked
// at. A missing file passes: it will be created empty.
std::optional<std::string> CheckCapacity(const std::string& path);
