#include "support/scenario.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "records/data_file.h"
#include "screen_kit/screen_kit.h"

namespace fs = std::filesystem;

Scenario::Scenario() {
  ClearScreen(Con);
  DrawTitleFrame(Con);
  OpenDataFile(Con.Files, State.Store, "GOLF.DAT");
}

Scenario::~Scenario() {
  CloseAllFiles(Con.Files);
}

void Scenario::Seed(const std::vector<GolferRecord>& records) {
  CloseFile(Con.Files, DataFileNumber);
  {
    std::ofstream out("GOLF.DAT", std::ios::binary | std::ios::trunc);
    for (const GolferRecord& record : records) {
      RecordBytes bytes = EncodeRecord(record);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
  }
  State.Store = GolferStore{};
  OpenDataFile(Con.Files, State.Store, "GOLF.DAT");
  if (State.Store.RecordCount != 0) BuildIndex(Con.Files, State.Store, State.RecordBuffer);
}

std::vector<uint8_t> Scenario::DataBytes() const {
  std::ifstream in(Temp.Path / "GOLF.DAT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Scenario::Run(void (*screen)(SharedState&)) {
  try {
    screen(State);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

GolferRecord MakeGolfer(const std::string& key, const std::string& date, const std::string& last,
                        const std::string& first, const std::vector<Round>& rounds,
                        int16_t handicap) {
  GolferRecord record;
  record.KeyName = FitField(key, 30);
  record.Date = FitField(date, 8);
  record.LastName = FitField(last, 15);
  record.FirstName = FitField(first, 10);
  record.Mark = ' ';
  record.TotalScores = static_cast<int16_t>(rounds.size());
  record.Handicap = handicap;
  for (size_t k = 0; k < rounds.size() && k < 20; ++k) record.Rounds[k] = rounds[k];
  return record;
}
