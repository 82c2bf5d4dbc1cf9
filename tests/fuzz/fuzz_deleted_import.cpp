// golf-import's reader of DELETED.DTA over any bytes, and over lines written as the purge
// writes them from any texts and numbers: a line is read back exactly as written or refused as
// ambiguous, never read another way.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "records/deleted_line.h"
#include "roster/deleted_reader.h"

namespace {

// The line the purge writes: texts between quotes, unchanged; numbers bare; commas between.
std::string PurgeLine(const std::vector<std::string>& texts, const std::vector<int16_t>& numbers) {
  std::string line;
  for (const std::string& text : texts) line += (line.empty() ? "\"" : ",\"") + text + "\"";
  for (int16_t number : numbers) line += "," + std::to_string(number);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{}, std::vector<std::string>{"ABLE", "x"}}) {
    ImportSource source;
    source.Name = "DELETED.DTA";
    ReadDeletedGolfers(text, keys, source);
    for (const ImportGolfer& golfer : source.Golfers) {
      FUZZ_CHECK(golfer.Record.Mark == ' ');
      FUZZ_CHECK(golfer.Record.TotalScores >= 0 && golfer.Record.TotalScores <= 20);
      FUZZ_CHECK(!golfer.Key.empty());
      FUZZ_CHECK(golfer.Record.Reserved == GolferRecord{}.Reserved);
    }
  }

  // Texts from the bytes up to the first five zero bytes (without line ends, which golf never
  // stores), numbers from the rest.
  std::vector<std::string> texts(5);
  size_t at = 0;
  for (int t = 0; t < 5 && at < size; ++at) {
    if (data[at] == 0) {
      ++t;
    } else if (data[at] != '\r' && data[at] != '\n') {
      texts[size_t(t)] += static_cast<char>(data[at]);
    }
  }
  std::vector<int16_t> numbers(41);
  for (size_t k = 0; k < numbers.size() && at + 1 < size; ++k, at += 2) {
    numbers[k] = static_cast<int16_t>(data[at] | (data[at + 1] << 8));
  }
  DeletedLine read = ReadDeletedLine(PurgeLine(texts, numbers));
  FUZZ_CHECK(read.Shape != DeletedLine::Form::Broken);
  if (read.Shape == DeletedLine::Form::Whole) {
    FUZZ_CHECK(read.Texts == texts);
    FUZZ_CHECK(read.Numbers == numbers);
  }
  return 0;
}
