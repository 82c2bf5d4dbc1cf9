// The key index at its full size: a look-up among 1000 golfers, and the add of the 1000th; the
// purge of 1000 golfers beside the least a durable purge must do.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "durable_floor.h"
#include "harness/golf_run.h"
#include "purge/purge_marked_records.h"
#include "records/data_file.h"

namespace {

// A data file of count golfers in a temporary folder, opened and indexed as at start-up.
struct Club {
  explicit Club(int count) : folder(MakeTempFolder()) {
    WriteFileBytes(folder + "/GOLF.DAT", ClubFile(count));
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) home = here;
    if (chdir(folder.c_str()) != 0) std::abort();
    OpenDataFile(files, store, "GOLF.DAT");
    BuildIndex(files, store, record);
  }
  ~Club() {
    CloseAllFiles(files);
    if (!home.empty() && chdir(home.c_str()) != 0) std::abort();
    RemoveFolder(folder);
  }
  std::string folder;
  std::string home;
  FileTable files;
  GolferStore store;
  GolferRecord record;
};

std::string Key(const GolferRecord& golfer) {
  return golfer.KeyName.substr(0, golfer.KeyName.find_last_not_of(' ') + 1);
}

void BM_FindGolfer(benchmark::State& state) {
  Club club(static_cast<int>(state.range(0)));
  std::vector<std::string> keys;
  for (int n = 1; n <= state.range(0); ++n) keys.push_back(Key(ClubGolfer(n)));
  size_t next = 0;
  for (auto _ : state) {
    auto found = FindGolfer(club.files, club.store, keys[next], club.record);
    benchmark::DoNotOptimize(found);
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_FindGolfer)->Arg(1000);

// The new entry goes in last, as the add screen puts it, and the sort moves it into place.
void BM_AppendAndSortIndex(benchmark::State& state) {
  Club club(static_cast<int>(state.range(0)));
  const GolferStore sorted = club.store;
  IndexEntry added{static_cast<int16_t>(state.range(0) + 1),
                   FitField("GOLFER 05000X", 30) + "     "};
  for (auto _ : state) {
    state.PauseTiming();
    club.store = sorted;
    state.ResumeTiming();
    ++club.store.RecordCount;
    club.store.KeyIndex[club.store.RecordCount] = added;
    SortIndex(club.store);
    benchmark::DoNotOptimize(club.store.KeyIndex.data());
  }
}
BENCHMARK(BM_AppendAndSortIndex)->Arg(999);

// Start-up's share of the time to the first menu: every record read and the index sorted.
void BM_BuildIndex(benchmark::State& state) {
  Club club(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BuildIndex(club.files, club.store, club.record);
    benchmark::DoNotOptimize(club.store.KeyIndex.data());
  }
}
BENCHMARK(BM_BuildIndex)->Arg(1000);

// The purge engine as the operator runs it, its progress shown nowhere: the kept golfers into a
// new GOLF.DAT, the marked ones to DELETED.DTA, the rename, and the index built again.
void BM_Purge(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Club club(0);
  const std::string bytes = HalfMarkedClubFile(count);
  for (auto _ : state) {
    state.PauseTiming();
    CloseAllFiles(club.files);
    WriteFileBytes("GOLF.DAT", bytes);
    std::remove("DELETED.DTA");
    OpenDataFile(club.files, club.store, "GOLF.DAT");
    BuildIndex(club.files, club.store, club.record);
    state.ResumeTiming();
    RunLock lock;  // a run without the lock, as before
    PurgeMarkedRecords(club.files, lock, club.store, club.record, [](const PurgeProgress&) {});
  }
}
BENCHMARK(BM_Purge)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a durable purge of the same club must do (durable_floor.h).
void BM_DurablePurgeFloor(benchmark::State& state) {
  Club club(0);
  const std::string bytes = HalfMarkedClubFile(static_cast<int>(state.range(0)));
  const FloorWork work = FloorWorkOf(bytes);
  for (auto _ : state) {
    state.PauseTiming();
    CloseAllFiles(club.files);
    WriteFileBytes("GOLF.DAT", bytes);
    std::remove("DELETED.DTA");
    state.ResumeTiming();
    DoDurableFloor(club.folder, work);
  }
}
BENCHMARK(BM_DurablePurgeFloor)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
