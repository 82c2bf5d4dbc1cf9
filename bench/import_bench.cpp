// golf-import of a club's sheet as the secretary runs it, a process started on a CSV of 1000
// golfers with their rounds, beside the least such a run must do: start a process and replace
// GOLF.DAT durably once.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/golf_run.h"
#include "process_floor.h"
#include "records/golfer_record.h"

namespace {

// The sheet of golfers 1 to count, as golf-export names its columns, every round given.
std::string ClubSheet(int count) {
  std::string sheet = "KeyName,Date,LastName,FirstName,Marked,TotalScores";
  for (int k = 1; k <= RoundCount; ++k)
    sheet += ",Score" + std::to_string(k) + ",CourseRating" + std::to_string(k);
  sheet += "\r\n";
  for (int n = 1; n <= count; ++n) {
    GolferRecord golfer = ClubGolfer(n);
    auto text = [](const std::string& field) {
      return field.substr(0, field.find_last_not_of(' ') + 1);
    };
    sheet += text(golfer.KeyName) + ",10-04-26," + text(golfer.LastName) + "," +
             text(golfer.FirstName) + ",,20";
    for (int k = 0; k < RoundCount; ++k) {
      sheet += "," + std::to_string(80 + (n + k) % 25) + "," + std::to_string(68 + k % 6);
    }
    sheet += "\r\n";
  }
  return sheet;
}

// A folder of its own for the run, the sheet in it.
struct SheetFolder {
  explicit SheetFolder(int count) { WriteFileBytes("club.csv", ClubSheet(count)); }
  BenchFolder Here;
};

// The import into an empty folder and its floor in turn, 31 times each, so that a machine shared
// with other work weighs on both alike.
void BM_ImportAgainstFloor(benchmark::State& state) {
  const int golfers = static_cast<int>(state.range(0));
  SheetFolder sheet(golfers);
  const std::string bytes(size_t(golfers) * GolferRecordLength, ' ');
  std::vector<double> import;
  std::vector<double> floor;
  int failed = 0;
  for (auto _ : state) {
    for (int k = 0; k < 31; ++k) {
      std::remove("GOLF.DAT");
      auto start = std::chrono::steady_clock::now();
      ProcessAndReplaceFloor(bytes);
      floor.push_back(Milliseconds(start));
      start = std::chrono::steady_clock::now();
      failed += RunProgram({GOLF_IMPORT, "club.csv"}) != 0;
      import.push_back(Milliseconds(start));
      failed += ReadFileBytes("GOLF.DAT").size() != size_t(golfers) * GolferRecordLength;
    }
  }
  if (failed > 0) state.SkipWithError("golf-import did not write the club");
  state.counters["import_ms"] = Median(import);
  state.counters["floor_ms"] = Median(floor);
  state.counters["ratio"] = Median(import) / Median(floor);
}
BENCHMARK(BM_ImportAgainstFloor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
