#include "command_line/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <new>
#include <stdexcept>

namespace {

// Everything buffered, written whole; false, with the reason kept, once a write fails.
bool WriteBuffered(DescriptorOutput& output, const char* from, const char* to) {
  if (output.Error != 0) return false;
  while (from < to) {
    const ssize_t written = write(output.Fd, from, size_t(to - from));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      output.Error = written < 0 ? errno : EIO;
      return false;
    }
    from += written;
  }
  return true;
}

}  // namespace

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!WriteBuffered(*this, pbase(), pptr())) return traits_type::eof();
  setp(Buffer.data(), Buffer.data() + Buffer.size());
  if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int DescriptorOutput::sync() {
  const bool written = WriteBuffered(*this, pbase(), pptr());
  setp(Buffer.data(), Buffer.data() + Buffer.size());
  return written ? 0 : -1;
}

int WriteError(const std::ostream& out) {
  const auto* output = dynamic_cast<const DescriptorOutput*>(out.rdbuf());
  return output ? output->Error : 0;
}

int RunWithStandardOutput(const char* program, const std::function<int(std::ostream&)>& run) {
  static DescriptorOutput output(1);
  std::ostream out(&output);
  // As std::cout is: written out before anything on standard error, and before input is read.
  std::cerr.tie(&out);
  std::cin.tie(&out);
  int status = 2;
  bool ranOut = true;
  try {
    status = run(out);
    out.flush();  // what a run that stopped early wrote
    ranOut = false;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  if (ranOut) {
    out.flush();
    std::cerr << program << ": out of memory\n";
  }
  std::cerr.tie(nullptr);
  std::cin.tie(nullptr);
  return status;
}
