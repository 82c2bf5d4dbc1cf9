#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

// A whole file read into memory, for the tools that read a file only to look at it (no lock,
// nothing written). The size bound is kept while reading, so that a wrong file (a disk image, a
// device that never ends) never fills the memory.

enum class ReadProblem {
  None,
  Missing,     // no file of that name
  CannotOpen,  // there, but open(2) refused it (Error)
  Link,        // a symbolic link, where FollowLinks is false
  CannotLook,  // fstat(2) failed (Error)
  Folder,      // a folder
  NotRegular,  // a folder, FIFO, device or socket, where only a regular file will do
  CannotRead,  // a read failed (Error, 0 for a stream)
  TooLarge,    // more bytes than the bound
  Unsteady,    // a piece never read twice alike: the file kept changing under the reader
};

struct ReadRules {
  size_t Largest = 0;        // the most bytes taken; one more is TooLarge
  bool RegularOnly = false;  // refuse anything but a regular file (NotRegular)
  bool FollowLinks = true;   // false: a symbolic link under the name is not followed
};

struct WholeFile {
  std::string Bytes;  // what was read; cut short at a problem
  ReadProblem Problem = ReadProblem::None;
  int Error = 0;      // the errno of the failed call
  int64_t Size = -1;  // a regular file's size as fstat gave it; -1 for anything else
};

// Opened without waiting (a FIFO with no writer is read as empty, or refused by RegularOnly).
WholeFile ReadWholeFile(const std::string& path, const ReadRules& rules);
// The same file read a piece at a time, for a reader that keeps only what it needs: each piece is
// given to take as it arrives, and take's false ends the reading. Bytes stays empty and Largest
// is not looked at; the problems are ReadWholeFile's. sized, when given, is told a regular file's
// size (Size) before the first piece.
WholeFile ReadFileInPieces(const std::string& path, const ReadRules& rules,
                           const std::function<bool(std::string_view)>& take,
                           const std::function<void(int64_t)>& sized = {});
// The same for a file another program may be writing meanwhile (golf-export beside golf): each
// piece of pieceLength bytes (a whole number of records, so that a record lies in one piece) is
// read again until two reads give the same bytes, at most tries reads, and only then given to
// take; so no record is given half as it was and half as a write left it. A piece that never
// reads twice alike is Unsteady. The reads go through the file-call seam.
// Where the writer says what it is writing (golf's journal), settle is given each piece that read
// twice alike, at its offset, before take: a write caught half done there can be put right.
WholeFile ReadSteadyPieces(const std::string& path, const ReadRules& rules, size_t pieceLength,
                           int tries, const std::function<void(int64_t, std::string&)>& settle,
                           const std::function<bool(std::string_view)>& take);
// Standard input or any stream, with the same bound.
WholeFile ReadWholeStream(std::istream& in, size_t largest);

// The problem in words, for a file shown as name: "cannot open NAME: No such file or directory",
// "NAME is a folder, not a file", ... TooLarge says only "NAME is too large": callers say for what.
std::string ReadProblemText(const std::string& name, const WholeFile& file);
