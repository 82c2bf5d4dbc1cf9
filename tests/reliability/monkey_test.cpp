// Random keys through the whole program on the scripted devices, from fixed seeds. Each time
// the main menu is shown, the data and the index must hold together; row 25 must stay blank;
// the frame is whole whenever the program waits at the menu or an entry screen.
// Every screen must be reached, down to its writes: a save, a correction, a mark, a purge.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "console/keys.h"
#include "screen_kit/screen_kit.h"
#include "screens/shared_state.h"
#include "shell/main_menu.h"
#include "support/record_builders.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"
#include "support/temp_folder.h"

namespace {

// Keys over all seeds; GOLF_MONKEY_KEYS sets another count (make fuzz runs a million).
constexpr long MonkeyKeys = 100000;
constexpr unsigned Seeds[] = {1, 2, 3, 4};

long KeyCount() {
  const char* setting = std::getenv("GOLF_MONKEY_KEYS");
  long count = setting ? std::atol(setting) : 0;
  return count > 0 ? count : MonkeyKeys;
}

// A key, weighted towards what moves the program on: menu choices, Enter, digits, the answers
// the screens ask for (Y/N, S to save, M/U to mark, P to print, A/P for all or part).
std::string RandomKey(std::mt19937& rng) {
  static const std::string menu = "1234567ABRCPVDabrcpvd";
  static const std::string answers = "YNSMUPAynsmupa";
  static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static const std::string others = " ,.-\"'*+E";
  static const std::vector<std::string> editing = {BackspaceKey,
                                                   ExtendedKey(scan::Left),
                                                   ExtendedKey(scan::Right),
                                                   ExtendedKey(scan::Home),
                                                   ExtendedKey(scan::End),
                                                   ExtendedKey(scan::Ins),
                                                   ExtendedKey(scan::Del)};
  static const std::vector<std::string> rare = {
      ExtendedKey(scan::Up),      ExtendedKey(scan::Down),    ExtendedKey(scan::F1), "\t", "\x1a",
      std::string(1, char(0xE9)), ExtendedKey(scan::ShiftTab)};
  auto pick = [&](size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(rng); };
  int roll = std::uniform_int_distribution<int>(0, 999)(rng);
  if (roll < 110) return std::string(1, menu[pick(menu.size())]);
  if (roll < 260) return EnterKey;
  if (roll < 290) return EscKey;
  if (roll < 470) return std::string(1, char('0' + pick(10)));
  if (roll < 570) return std::string(1, answers[pick(answers.size())]);
  if (roll < 730) return std::string(1, letters[pick(letters.size())]);
  if (roll < 780) return std::string(1, others[pick(others.size())]);
  if (roll < 840) return pick(2) ? PgUpKey : PgDnKey;
  if (roll < 930) return editing[pick(editing.size())];
  if (roll < 998) return rare[pick(rare.size())];
  return CtrlCKey;
}

std::string ScreenRows(const ScreenModel& model);

std::string ModelText(const ScreenModel& model, int row, int column, size_t length) {
  std::string text;
  for (size_t i = 0; i < length && column + int(i) <= ScreenColumns; ++i) {
    text += char(model.At(row, column + int(i)).Char);
  }
  return text;
}

std::string ScreenRows(const ScreenModel& model) {
  std::string rows;
  for (const std::string& row : ScreenText(model)) rows += row + "\n";
  return rows;
}

// The entry screens' first lines (row 4), and the purge's warning (row 5).
bool EntryScreenShown(const ScreenModel& model) {
  static const std::vector<std::string> openings = {"Press <Enter> to add a record",
                                                    "Press <Enter> to Browse through Records",
                                                    "Press <Enter> to change records",
                                                    "Press <Enter> to correct records",
                                                    "Press <Enter> to print a list of all records",
                                                    "Press <ENTER> to view a record"};
  for (const std::string& text : openings) {
    const int column = (ScreenColumns - int(text.size())) / 2 + 1;
    if (ModelText(model, 4, column, text.size()) == text) return true;
  }
  return ModelText(model, 5, 30, 21) == ">>> W A R N I N G <<<";
}

bool MenuShown(const ScreenModel& model) {
  return ModelText(model, 5, 15, 51) == "Enter a Selection (1 - 7)  or <Letter> of selection" &&
         ModelText(model, 9, 20, 9) == "1 - <A>dd";
}

// What must hold between the data file and the store whenever the menu is shown.
std::vector<std::string> InvariantBreaks(const GolferStore& store,
                                         const std::vector<uint8_t>& data) {
  std::vector<std::string> breaks;
  if (data.size() % GolferRecordLength != 0) {
    breaks.push_back("the file is " + std::to_string(data.size()) + " bytes");
  }
  const int count = int(data.size() / GolferRecordLength);
  if (store.RecordCount != count) {
    breaks.push_back("count " + std::to_string(store.RecordCount) + " for " +
                     std::to_string(count) + " records");
    return breaks;
  }
  std::vector<int> seen(size_t(count) + 1, 0);
  for (int p = 1; p <= count; ++p) {
    const IndexEntry& entry = store.KeyIndex[p];
    if (entry.RecordNumber < 1 || entry.RecordNumber > count ||
        seen[size_t(entry.RecordNumber)]++ != 0) {
      breaks.push_back("position " + std::to_string(p) + " holds record " +
                       std::to_string(entry.RecordNumber));
      continue;
    }
    std::string key(
        reinterpret_cast<const char*>(&data[size_t(entry.RecordNumber - 1) * GolferRecordLength]),
        30);
    if (entry.Key != key + "     ") breaks.push_back("position " + std::to_string(p) + ": " + key);
    for (char c : key) {
      if (c == '\x1b' || (c >= 'a' && c <= 'z')) breaks.push_back("stored key \"" + key + "\"");
    }
    if (p > 1 && CompareKeys(store.KeyIndex[p - 1].Key, entry.Key) >= 0) {
      breaks.push_back("keys out of order at " + std::to_string(p) + ": " + key);
    }
  }
  return breaks;
}

// What shows that a screen got as far as it can: texts of its rows 2 and 16 to 23.
const std::vector<std::pair<const char*, const char*>> Milestones = {
    {"add", "A D D    R E C O R D S"},
    {"add: stored?", "Is this correct and ready to put in file?"},
    {"browse", "B R O W S E    R E C O R D S"},
    {"change", "C H A N G E    R E C O R D S"},
    {"change: save?", "Press <S> to save this record as shown."},
    {"change: new score", "New Score:"},
    {"correct", "C O R R E C T   S C O R E  D A T A"},
    {"correct: save?", "Press <S> to save this record as shown and display new handicap"},
    {"print list", "P R I N T  E N T I R E  L I S T"},
    {"print record", "P R I N T  A  R E C O R D"},
    {"view", "V I E W   A   G O L F   R E C O R D"},
    {"marked", "Record is now marked for deletion"},
    {"unmarked", "Record is now unmarked for deletion"},
    {"purge", "F I L T E R   D A T A"},
    {"purged", "records have been sorted and indexed"},
};

// Types like an operator at random: a key at each wait, now and then a few typed ahead, the key
// name of a golfer stored, or a choice and Enter.
struct MonkeyDevice : ScriptedDevice {
  std::mt19937 Rng;
  long KeysLeft;
  const SharedState* State = nullptr;
  const ScreenModel* Last = nullptr;
  long MenuChecks = 0;
  long FrameChecks = 0;
  long BreakCount = 0;
  long PrintedBytes = 0;
  long DataChanges = 0;  // returns to the menu with GOLF.DAT changed since the last
  std::vector<uint8_t> LastData;
  std::vector<std::string> Breaks;  // the first few
  std::map<std::string, long> Reached;

  void Broken(const std::string& what) {
    if (++BreakCount <= 5) Breaks.push_back(what);
  }

  MonkeyDevice(unsigned seed, long keys) : Rng(seed), KeysLeft(keys) {}

  void Present(const ScreenModel& model) override {
    Last = &model;
    if (ModelText(model, 25, 1, 80) != std::string(80, ' ')) {
      Broken("row 25: " + ModelText(model, 25, 1, 80));
    }
    if (model.CursorVisible == false && (MenuShown(model) || EntryScreenShown(model))) {
      ++FrameChecks;
      if (!FrameIsWhole(model)) Broken("a broken frame at:\n" + ScreenRows(model));
    }
    if (State && MenuShown(model)) {
      ++MenuChecks;
      std::vector<uint8_t> data = FileBytes("GOLF.DAT");
      for (const std::string& broken : InvariantBreaks(State->Store, data)) Broken(broken);
      // A rewrite's journal and the purge's copy live only while their screen works.
      for (const char* name : {"GOLF.JNL", "GOLFFILT.DAT"}) {
        if (std::filesystem::exists(name)) Broken(std::string(name) + " at the menu");
      }
      if (data != LastData) ++DataChanges;
      LastData = std::move(data);
    }
  }
  // Printing goes nowhere; only its amount is kept.
  void PrinterWrite(std::string_view bytes) override { PrintedBytes += long(bytes.size()); }

  void NoteMilestones() {
    if (!Last) return;
    std::string rows = ModelText(*Last, 2, 1, 80);
    for (int row = 16; row <= 23; ++row) rows += ModelText(*Last, row, 1, 80);
    for (const auto& [name, text] : Milestones) {
      if (rows.find(text) != std::string::npos) ++Reached[name];
    }
  }
  // A stored golfer's key name, in small letters or capitals, and Enter.
  void TypeStoredKey() {
    const GolferStore& store = State->Store;
    int position = std::uniform_int_distribution<int>(1, store.RecordCount)(Rng);
    std::string key = store.KeyIndex[position].Key;
    key.erase(key.find_last_not_of(' ') + 1);
    const bool small = Rng() % 2 == 0;
    for (char c : key) {
      if (KeysLeft-- <= 0) return;
      Queue(*this, {std::string(1, small && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c)});
    }
    if (KeysLeft-- > 0) Queue(*this, {keys::Enter});
  }
  void Give() {
    NoteMilestones();
    if (!Keys.empty()) return;
    if (KeysLeft <= 0) throw ScriptExhausted{};
    const int roll = std::uniform_int_distribution<int>(0, 99)(Rng);
    if (roll < 4 && State && State->Store.RecordCount > 0) {
      TypeStoredKey();
      return;
    }
    if (roll < 8 && KeysLeft >= 2) {
      // A choice typed as an entry: the field menus and positions ask for one.
      Queue(*this, KeyScript().Line(
                       std::string(1, char('1' + std::uniform_int_distribution<int>(0, 6)(Rng)))));
      KeysLeft -= 2;
      return;
    }
    int ahead = roll < 18 ? 3 : 1;
    for (int i = 0; i < ahead && KeysLeft > 0; ++i, --KeysLeft) Queue(*this, {RandomKey(Rng)});
  }
  void WaitForKeyOrTick() override { Give(); }
  void WaitForKey() override { Give(); }
};

// A small club to start on, so that every screen has golfers to find from the first key.
void SeedClub() {
  WriteGolfers("GOLF.DAT",
               {MakeGolfer("PALMER A", "04-12-26", "Palmer", "Arnold", {{80, 72}, {77, 71}}, 6),
                MakeGolfer("HOGAN B", "04-13-26", "Hogan", "Ben", {{74, 72}}, 2),
                MakeGolfer("SNEAD S", "04-14-26", "Snead", "Sam", {{75, 70}, {79, 72}}, 5),
                MakeGolfer("G", "04-15-26", "G", "G", {{90, 72}}, 17)});
}

class MonkeyTest : public testing::TestWithParam<unsigned> {};

TEST_P(MonkeyTest, TheDataAndTheIndexHoldTogetherAtEveryReturnToTheMenu) {
  TempFolder folder;
  SeedClub();
  const long keys = KeyCount() / long(std::size(Seeds));
  MonkeyDevice device(GetParam(), keys);
  int runs = 0;
  int numberFailures = 0;
  int mostStored = 0;
  while (device.KeysLeft > 0) {
    ++runs;
    Console con(device);
    SharedState state(con);
    device.State = &state;
    try {
      MainMenu(state);
    } catch (const ProgramEnd&) {
    } catch (const BreakRequested&) {
    } catch (const ScriptExhausted&) {
    } catch (const Failure& failure) {
      // Numbers typed can be past what the handicap can hold; nothing else may fail.
      if (failure.Message == "Overflow" || failure.Message == "Division by zero") {
        ++numberFailures;
      } else {
        ADD_FAILURE() << failure.Message << " " << failure.Place;
      }
    }
    device.State = nullptr;
    device.Last = nullptr;
    mostStored = std::max<int>(mostStored, state.Store.RecordCount);
    CloseAllFiles(state.Files);
  }
  EXPECT_GT(device.MenuChecks, 0);
  EXPECT_GT(device.FrameChecks, device.MenuChecks);
  EXPECT_GT(device.DataChanges, 0);
  EXPECT_EQ(device.BreakCount, 0) << testing::PrintToString(device.Breaks);
  // Only a count of keys large enough can be asked to reach every screen.
  if (keys >= 20000) {
    for (const auto& [name, text] : Milestones) {
      EXPECT_GT(device.Reached[name], 0) << name << " never reached";
    }
  }
  std::string reached;
  for (const auto& [name, text] : Milestones) {
    reached += " " + std::string(name) + " " + std::to_string(device.Reached[name]) + ",";
  }
  // The figures for doc/reliability.md.
  std::printf(
      "monkey keys: %ld, runs: %d, menu checks: %ld, data changed at %ld, most golfers stored: "
      "%d, printed bytes: %ld, number failures: %d, invariant breaks: %ld\nscreens reached (key "
      "waits):%s\n",
      keys, runs, device.MenuChecks, device.DataChanges, mostStored, device.PrintedBytes,
      numberFailures, device.BreakCount, reached.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::ValuesIn(Seeds));

}  // namespace
