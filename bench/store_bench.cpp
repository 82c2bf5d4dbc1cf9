// The key index at its full size: a look-up among 1000 golfers, and the add of the 1000th.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "harness/golf_run.h"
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
    bool found = FindGolfer(club.files, club.store, keys[next], club.record);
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

}  // namespace

BENCHMARK_MAIN();
