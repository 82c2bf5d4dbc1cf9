#pragma once

// The folder a fuzz target works in: made once, in memory where the machine has it (the data
// path syncs), made the current folder, removed when the fuzzer ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void EnterFuzzFolder() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  static std::string folder = (base / "golf_fuzz_XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  std::filesystem::current_path(folder);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

inline void WriteFile(const char* name, const uint8_t* bytes, size_t size) {
  FILE* out = std::fopen(name, "wb");
  if (!out) std::abort();
  if (size > 0 && std::fwrite(bytes, 1, size, out) != size) std::abort();
  std::fclose(out);
}

// Stops the fuzzer on a broken promise; the input is kept as the crash.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
