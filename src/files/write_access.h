#pragma once

#include <optional>
#include <string>

// Whether this process could write what a replace writes, found without changing anything: the
// dry run's check that the real run would not fail on access (a read-only file, folder or disk).

// Why the file cannot be opened for writing; nothing when it can, or is not there.
std::optional<std::string> FileWriteRefused(const char* name);

// Why no file can be made in the current folder; nothing when one can (or the file system cannot
// say so without making one that stays).
std::optional<std::string> FolderWriteRefused();
