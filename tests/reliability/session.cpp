#include "reliability/session.h"

#include <algorithm>
#include <filesystem>

#include "screens/add_records.h"
#include "shell/main_menu.h"
#include "support/scenario.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> AddKeys(const std::string& key, const std::vector<std::string>& entries) {
  std::vector<std::string> keys = {" "};  // past the entry screen
  auto line = [&](const std::string& text) {
    for (char c : text) keys.emplace_back(1, c);
    keys.push_back(keys::Enter);
  };
  line(key);
  for (const std::string& entry : entries) line(entry);
  keys.push_back("Y");  // store it
  return keys;
}

// What the screens that rewrite a record do: find it, change it, write it back under its number.
void Rewrite(SharedState& s, const std::string& key, const std::string& date) {
  if (!FindGolfer(s.Con.Files, s.Store, key, s.RecordBuffer)) throw std::runtime_error(key);
  s.RecordBuffer.Date = FitField(date, 8);
  s.RecordBuffer.Handicap = int16_t(s.RecordBuffer.Handicap + 1);
  WriteRecord(s.Con.Files, s.Store.KeyIndex[s.Store.FoundPosition].RecordNumber, s.RecordBuffer);
}

}  // namespace

std::vector<SessionStep> StandardSession() {
  return {
      {"add NICKLAUS J", AddRecords,
       AddKeys("nicklaus j", {"05-01-26", "Nicklaus", "Jack", "2", "78", "72", "81", "72"})},
      {"rewrite PLAYER G in place", [](SharedState& s) { Rewrite(s, "PLAYER G", "05-02-26"); }, {}},
      {"add SNEAD S", AddRecords,
       AddKeys("snead s", {"05-03-26", "Snead", "Sam", "1", "75", "70"})},
      {"rewrite HOGAN B in place", [](SharedState& s) { Rewrite(s, "HOGAN B", "05-04-26"); }, {}},
      {"rewrite the added NICKLAUS J",
       [](SharedState& s) { Rewrite(s, "NICKLAUS J", "05-05-26"); },
       {}},
      // Esc at the menu: the data file is closed.
      {"end", [](SharedState& s) { CloseFile(s.Con.Files, DataFileNumber); }, {}},
  };
}

std::vector<uint8_t> SessionSeed() {
  std::vector<uint8_t> bytes;
  for (const GolferRecord& golfer :
       {MakeGolfer("PALMER A", "04-12-26", "Palmer", "Arnold", {{80, 72}, {77, 71}}, 6),
        MakeGolfer("HOGAN B", "04-13-26", "Hogan", "Ben", {{74, 72}}, 2),
        MakeGolfer("PLAYER G", "04-14-26", "Player", "Gary", {{76, 72}}, 4)}) {
    RecordBytes record = EncodeRecord(golfer);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  // A torn append of an earlier run, which the next add covers.
  bytes.insert(bytes.end(), 100, 0x5A);
  return bytes;
}

void SeedFolder() {
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  WriteBytes("GOLF.DAT", SessionSeed());
}

void RunSession(const std::vector<SessionStep>& steps, SessionTrace* trace) {
  ScriptedDevice device;
  Console con(device);
  SharedState state(con);
  auto mark = [&] {
    if (!trace) return;
    trace->CallsAfter.push_back(FileHooks.Calls);
    trace->DataAfter.push_back(FileBytes("GOLF.DAT"));
  };
  try {
    StartUp(state);
    mark();
    for (const SessionStep& step : steps) {
      device.Keys.assign(step.Keys.begin(), step.Keys.end());
      step.Screen(state);
      mark();
    }
  } catch (...) {
    // As the failure report does before it waits.
    CloseAllFiles(con.Files);
    throw;
  }
  CloseAllFiles(con.Files);
}

std::vector<uint8_t> RestartAndRead() {
  ScriptedDevice device;
  Console con(device);
  SharedState state(con);
  StartUp(state);
  CloseAllFiles(con.Files);
  return WholeRecords(FileBytes("GOLF.DAT"));
}

std::vector<uint8_t> WholeRecords(std::vector<uint8_t> bytes) {
  bytes.resize(bytes.size() - bytes.size() % GolferRecordLength);
  return bytes;
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
