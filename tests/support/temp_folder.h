/*
 * Gives a test a throwaway current directory, with helpers that read and write whole files there
 * by relative name.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each test works in a fresh folder of its own, made the current directory for the test.
struct TempFolder {
  // Set before the constructor's body changes the directory, so it holds the folder to go back to.
  std::filesystem::path Home = std::filesystem::current_path();
  std::filesystem::path Path;

  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "golf_test_XXXXXX").string();
    // mkdtemp writes the folder's final name over the X's, so it needs a buffer it may change.
    Path = mkdtemp(pattern.data());
    std::filesystem::current_path(Path);
  }
  ~TempFolder() {
    // Leaves the folder first, so that the process does not stand in a removed directory.
    std::filesystem::current_path(Home);
    std::filesystem::remove_all(Path);
  }
};

inline std::vector<uint8_t> FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
