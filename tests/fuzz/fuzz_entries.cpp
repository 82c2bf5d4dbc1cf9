// Keys of any kind typed into number and text entries: the line editor, the item parser and the
// number reader take them without fault, and what they give keeps their rules.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "fuzz_folder.h"
#include "text/number_format.h"

namespace {

// The keys of the input, one a byte (a zero byte and the next make a key without a character),
// then Enter for as long as the entry asks again.
struct FuzzDevice : Device {
  const uint8_t* Data;
  size_t Size;
  size_t Next = 0;
  int Enters = 0;

  FuzzDevice(const uint8_t* data, size_t size) : Data(data), Size(size) {}
  void Present(const ScreenModel&) override {}
  std::string PollKey() override {
    if (Next >= Size) {
      if (++Enters > 1000) std::abort();  // an entry that never ends
      return "\r";
    }
    char c = char(Data[Next++]);
    if (c != '\0' || Next >= Size) return std::string(1, c);
    return std::string(1, '\0') + char(Data[Next++]);
  }
  void WaitForKeyOrTick() override {}
  void WaitForKey() override {}
  void Beep() override {}
  std::tm LocalTime() override { return std::tm{}; }
  std::chrono::steady_clock::time_point SteadyTime() override { return {}; }
  void PrinterWrite(std::string_view) override {}
  void EndPrintJob() override {}
};

void CheckNumberReading(std::string_view text) {
  std::optional<NumberPrefix> prefix = ReadNumberPrefix(text);
  if (prefix) {
    FUZZ_CHECK(prefix->Length > 0 && prefix->Length <= text.size());
    // The number read again on its own is the same.
    std::optional<NumberPrefix> again = ReadNumberPrefix(text.substr(0, prefix->Length));
    FUZZ_CHECK(again && again->Length == prefix->Length);
    FUZZ_CHECK(again->Value == prefix->Value ||
               (std::isnan(again->Value) && std::isnan(prefix->Value)));
    try {
      int16_t rounded = RoundToInteger(prefix->Value);
      FUZZ_CHECK(std::fabs(double(rounded) - prefix->Value) <= 0.5);
    } catch (const Failure& failure) {
      FUZZ_CHECK(failure.Message == "Overflow" || failure.Message == "Division by zero");
    }
  }
  double value = TextToNumber(text);
  FUZZ_CHECK(!std::isnan(value) || prefix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CheckNumberReading(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  FuzzDevice device(data + 1, size - 1);
  Console con(device);
  MoveCursor(con, 1 + data[0] % 23, 1 + (data[0] / 23) % 60);
  try {
    if (data[0] & 1) {
      InputNumber(con, "Score", (data[0] & 2) != 0);
    } else {
      const std::optional<std::string> text = InputText(con, "Name", (data[0] & 2) != 0);
      FUZZ_CHECK(!text || text->size() <= 255);
    }
  } catch (const BreakRequested&) {
  }
  // Entries never reach the last row.
  for (int column = 1; column <= ScreenColumns; ++column) {
    FUZZ_CHECK(con.Model.At(25, column).Char == ' ');
  }
  return 0;
}
