#pragma once

// What the benchmarks of golf-import share: the program run as the secretary runs it, a folder of
// its own for each run, and the least such a run must do (a process started and one durable
// replace of a data file) to set it beside.

#include <chrono>
#include <string>
#include <vector>

// Runs the program with its output thrown away; its exit status.
int RunProgram(const std::vector<std::string>& args);

// A fresh folder, made the current one while it lives.
struct BenchFolder {
  BenchFolder();
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::string Folder;
  std::string Home;
};

// A process started and ended, and bytes written as a new file, synced, renamed over another and
// the folder synced.
void ProcessAndReplaceFloor(const std::string& bytes);

double Milliseconds(std::chrono::steady_clock::time_point since);
double Median(std::vector<double> times);
