// Random keys through the whole program on the scripted devices, from fixed seeds. Each time
// the main menu is shown, the data and the index must hold together; row 25 must stay blank.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "console/keys.h"
#include "screens/shared_state.h"
#include "shell/main_menu.h"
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

// A key, weighted towards what moves the program on: menu choices, Enter, digits, letters.
std::string RandomKey(std::mt19937& rng) {
  static const std::string menu = "1234567ABRCPVDabrcpvd";
  static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzYNyn";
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
  if (roll < 120) return std::string(1, menu[pick(menu.size())]);
  if (roll < 280) return EnterKey;
  if (roll < 295) return EscKey;
  if (roll < 530) return std::string(1, char('0' + pick(10)));
  if (roll < 740) return std::string(1, letters[pick(letters.size())]);
  if (roll < 800) return std::string(1, others[pick(others.size())]);
  if (roll < 840) return pick(2) ? PgUpKey : PgDnKey;
  if (roll < 940) return editing[pick(editing.size())];
  if (roll < 998) return rare[pick(rare.size())];
  return CtrlCKey;
}

std::string ModelText(const ScreenModel& model, int row, int column, size_t length) {
  std::string text;
  for (size_t i = 0; i < length && column + int(i) <= ScreenColumns; ++i) {
    text += char(model.At(row, column + int(i)).Char);
  }
  return text;
}

bool MenuShown(const ScreenModel& model) {
  return ModelText(model, 5, 15, 51) == "Enter a Selection (1 - 7)  or <Letter> of selection" &&
         ModelText(model, 9, 20, 9) == "1 - <A>dd";
}

// What must hold between the data file and the store whenever the menu is shown.
std::vector<std::string> InvariantBreaks(const GolferStore& store) {
  std::vector<std::string> breaks;
  std::vector<uint8_t> data = FileBytes("GOLF.DAT");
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

// Types like an operator at random: a key (now and then a few typed ahead) at each wait.
struct MonkeyDevice : ScriptedDevice {
  std::mt19937 Rng;
  long KeysLeft;
  const SharedState* State = nullptr;
  long MenuChecks = 0;
  long BreakCount = 0;
  std::vector<std::string> Breaks;  // the first few

  void Broken(const std::string& what) {
    if (++BreakCount <= 5) Breaks.push_back(what);
  }

  MonkeyDevice(unsigned seed, long keys) : Rng(seed), KeysLeft(keys) {}

  void Present(const ScreenModel& model) override {
    if (ModelText(model, 25, 1, 80) != std::string(80, ' ')) {
      Broken("row 25: " + ModelText(model, 25, 1, 80));
    }
    if (State && MenuShown(model)) {
      ++MenuChecks;
      for (const std::string& broken : InvariantBreaks(State->Store)) Broken(broken);
    }
  }
  void Give() {
    if (!Keys.empty()) return;
    if (KeysLeft <= 0) throw ScriptExhausted{};
    int ahead = std::uniform_int_distribution<int>(0, 9)(Rng) == 0 ? 3 : 1;
    for (int i = 0; i < ahead && KeysLeft > 0; ++i, --KeysLeft) Keys.push_back(RandomKey(Rng));
  }
  void WaitForKeyOrTick() override { Give(); }
  void WaitForKey() override { Give(); }
};

class MonkeyTest : public testing::TestWithParam<unsigned> {};

TEST_P(MonkeyTest, TheDataAndTheIndexHoldTogetherAtEveryReturnToTheMenu) {
  TempFolder folder;
  const long keys = KeyCount() / long(std::size(Seeds));
  MonkeyDevice device(GetParam(), keys);
  int runs = 0;
  int numberFailures = 0;
  int stored = 0;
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
    stored = state.Store.RecordCount;
    CloseAllFiles(con.Files);
  }
  EXPECT_GT(device.MenuChecks, 0);
  EXPECT_EQ(device.BreakCount, 0) << testing::PrintToString(device.Breaks);
  // The figures for the README.
  std::printf(
      "monkey keys: %ld, runs: %d, menu checks: %ld, golfers stored: %d, number "
      "failures: %d, invariant breaks: %ld\n",
      keys, runs, device.MenuChecks, stored, numberFailures, device.BreakCount);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::ValuesIn(Seeds));

}  // namespace
