#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <streambuf>

// A program's output written to its file descriptor as the buffer fills, keeping why a write
// failed: a stream only knows that one did, and errno is long gone by the time the run ends
// (a page written in one piece fails at its first full buffer, well before the last flush).
struct DescriptorOutput : std::streambuf {
  explicit DescriptorOutput(int fd) : Fd(fd) { setp(Buffer.data(), Buffer.data() + Buffer.size()); }
  int Fd;
  int Error = 0;  // errno of the first write that failed; nothing is written after it
  std::array<char, 1 << 16> Buffer{};

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
};

// Why out's writes failed, where it writes through a DescriptorOutput; else 0.
int WriteError(const std::ostream& out);

// A tool's main: run given standard output through a DescriptorOutput, which standard error and
// input are tied to as they are to std::cout, and untied again before the stream goes, so that
// nothing flushes it at exit. Memory that runs out is "PROGRAM: out of memory" and exit 2.
int RunWithStandardOutput(const char* program, const std::function<int(std::ostream&)>& run);
