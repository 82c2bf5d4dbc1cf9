// golf-import's JSON reader over any bytes: it never fails, every golfer it takes is one golf
// could have stored, what it takes whole comes back the same through golf-export's JSON, and a
// text cut short before its last bracket is never taken.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "export/json_export.h"
#include "fuzz_folder.h"
#include "handicap/handicap_of_rounds.h"
#include "sheets/golfer_fields.h"
#include "sheets/json_reader.h"

namespace {

ImportSource Read(const std::string& text) {
  ImportSource source;
  source.Name = "fuzz.json";
  ReadJsonGolfers(text, source);
  return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ImportSource source = Read(text);
  for (const Finding& finding : source.Refusals) {
    FUZZ_CHECK(finding.File == "fuzz.json" && finding.Line >= 0 && !finding.Message.empty());
  }
  bool notJson = false;
  for (const Finding& finding : source.Refusals) {
    notJson = notJson || finding.Message.rfind("not JSON: ", 0) == 0;
  }
  FUZZ_CHECK(!notJson || (source.Golfers.empty() && source.Refusals.size() == 1));
  for (const ImportGolfer& golfer : source.Golfers) {
    if (golfer.Refused) continue;
    const GolferRecord& record = golfer.Record;
    FUZZ_CHECK(!golfer.Key.empty() && KeyAsCompared(record.KeyName) == golfer.Key);
    FUZZ_CHECK(record.Mark == ' ' || record.Mark == '*');
    FUZZ_CHECK(record.TotalScores >= 0);
  }
  if (notJson || !source.Refusals.empty() || source.Golfers.empty()) return 0;

  // Taken whole: cut before its closing bracket it is not JSON.
  const size_t last = text.find_last_not_of(" \t\r\n");
  FUZZ_CHECK(last != std::string::npos && text[last] == ']');
  const ImportSource cut = Read(text.substr(0, last));
  FUZZ_CHECK(cut.Golfers.empty() && cut.Refusals.size() == 1);

  // And written again as golf-export writes it, read back to the same records.
  std::ostringstream json;
  WriteJsonStart(json);
  long long number = 0;
  for (const ImportGolfer& golfer : source.Golfers) {
    WriteJsonRecord(json, number == 0, number + 1, golfer.Record, std::nullopt);
    ++number;
  }
  WriteJsonEnd(json);
  const ImportSource again = Read(json.str());
  FUZZ_CHECK(again.Refusals.empty() && again.Golfers.size() == source.Golfers.size());
  for (size_t i = 0; i < again.Golfers.size(); ++i) {
    const GolferRecord& first = source.Golfers[i].Record;
    const GolferRecord& second = again.Golfers[i].Record;
    FUZZ_CHECK(second.KeyName == first.KeyName && second.Date == first.Date &&
               second.LastName == first.LastName && second.FirstName == first.FirstName &&
               second.Mark == first.Mark && second.TotalScores == first.TotalScores &&
               second.Handicap == first.Handicap && second.Reserved == first.Reserved);
    // The export writes the rounds the handicap takes, and only those.
    const int held = HandicapOfRounds(first.Rounds, first.TotalScores).Held;
    for (int k = 0; k < held; ++k) FUZZ_CHECK(second.Rounds[size_t(k)] == first.Rounds[size_t(k)]);
  }
  return 0;
}
