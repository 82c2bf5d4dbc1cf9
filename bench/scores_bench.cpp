// golf-import --scores as the secretary runs it after a competition, a process started on a sheet
// of 150 golfers' rounds posted to a full club of 1000, beside the least such a run must do: start
// a process and replace GOLF.DAT durably once.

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

constexpr int ClubSize = 1000;

// One round for each of golfers 1 to count.
std::string ResultsSheet(int count) {
  std::string sheet = "KeyName,Score,CourseRating\r\n";
  for (int n = 1; n <= count; ++n) {
    const std::string key = ClubGolfer(n).KeyName;
    sheet += key.substr(0, key.find_last_not_of(' ') + 1) + "," + std::to_string(75 + n % 20) +
             ",71\r\n";
  }
  return sheet;
}

// A folder of its own, the club's GOLF.DAT and the sheet in it.
struct ClubFolder {
  explicit ClubFolder(int posted) {
    WriteFileBytes("GOLF.DAT", ClubFile(ClubSize));
    WriteFileBytes("results.csv", ResultsSheet(posted));
  }
  BenchFolder Here;
};

// The posting and its floor in turn, 15 times each, so that a machine shared with other work
// weighs on both alike; the same sheet each time, so --again, and the log grows by one posting a
// run, as a season's does.
void BM_PostScoresAgainstFloor(benchmark::State& state) {
  ClubFolder club(static_cast<int>(state.range(0)));
  const std::string bytes(size_t(ClubSize) * GolferRecordLength, ' ');
  std::vector<double> posting;
  std::vector<double> floor;
  int failed = 0;
  for (auto _ : state) {
    for (int k = 0; k < 15; ++k) {
      auto start = std::chrono::steady_clock::now();
      ProcessAndReplaceFloor(bytes);
      floor.push_back(Milliseconds(start));
      start = std::chrono::steady_clock::now();
      failed += RunProgram({GOLF_IMPORT, "--scores", "results.csv", "--again"}) != 0;
      posting.push_back(Milliseconds(start));
    }
  }
  if (failed > 0) state.SkipWithError("golf-import --scores failed");
  state.counters["posting_ms"] = Median(posting);
  state.counters["floor_ms"] = Median(floor);
  state.counters["ratio"] = Median(posting) / Median(floor);
}
BENCHMARK(BM_PostScoresAgainstFloor)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond);

// A sheet of 20,000 rows of 3000-character keys, none in the club: the refusal stays a matter of
// moments (the keys are cut to golf's 30, the nearest keys sought for the first few).
void BM_UnknownLongKeys(benchmark::State& state) {
  ClubFolder club(1);
  std::string sheet = "KeyName,Score,CourseRating\r\n";
  for (int n = 0; n < 20000; ++n)
    sheet += "X" + std::to_string(n) + std::string(3000, 'Q') + ",80,71\r\n";
  WriteFileBytes("results.csv", sheet);
  std::vector<double> runs;
  int unexpected = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      auto start = std::chrono::steady_clock::now();
      unexpected += RunProgram({GOLF_IMPORT, "--scores", "results.csv", "--dry-run"}) != 1;
      runs.push_back(Milliseconds(start));
    }
  }
  if (unexpected > 0) state.SkipWithError("golf-import --scores did not refuse the sheet");
  state.counters["refusal_ms"] = Median(runs);
}
BENCHMARK(BM_UnknownLongKeys)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
