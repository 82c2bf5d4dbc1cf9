// What a crash or a power failure in the middle of an append leaves at the end of GOLF.DAT is cut
// off at the next start; a record any program reported stored never is.

#include "records/unfinished_append.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/golfer_record.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

namespace {

std::vector<uint8_t> Joined(std::vector<uint8_t> bytes, const std::vector<uint8_t>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

TEST(UnfinishedAppend, ATornOrZeroLastRecordIsCutAndAStoredOneNever) {
  TempFolder folder;
  const std::vector<uint8_t> three = DataFileBytes(NumberedGolfers(3));
  const std::vector<uint8_t> zero(GolferRecordLength, 0);
  const std::vector<uint8_t> half(three.begin(), three.begin() + 106);
  // The emptiest record golf stores: its texts are blanks, as a field is filled, so it is never
  // all zero bytes.
  const std::vector<uint8_t> empty = DataFileBytes({MakeGolfer("", "", "", "", {}, 0)});
  const std::string said = "the end of GOLF.DAT was an unfinished append (";
  const std::string after =
      ", left by a crash or a power failure while a record was added; no program had said it was "
      "stored): it was cut off, and GOLF.DAT holds ";
  struct Case {
    const char* What;
    std::vector<uint8_t> File;
    size_t Kept;  // bytes
    std::optional<std::string> Notice;
  } cases[] = {
      {"a record of zero bytes (the size kept without the data)", Joined(three, zero), three.size(),
       said + "a record of zero bytes only" + after + "3 records."},
      {"half a record (a torn write)", Joined(three, half), three.size(),
       said + "106 bytes of a record" + after + "3 records."},
      {"both", Joined(Joined(three, zero), half), three.size(),
       said + "a record of zero bytes only and 106 bytes of a record" + after + "3 records."},
      {"only a zero record", zero, 0, said + "a record of zero bytes only" + after + "0 records."},
      {"whole records", three, three.size(), std::nullopt},
      {"an empty record stored last", Joined(three, empty), three.size() + GolferRecordLength,
       std::nullopt},
      {"a zero record before the last", Joined(Joined(three, zero), three), 2 * three.size() + 212,
       std::nullopt},
      {"an empty file", {}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    WriteBytes("GOLF.DAT", c.File);
    EXPECT_EQ(CutUnfinishedAppend("GOLF.DAT"), c.Notice) << c.What;
    std::vector<uint8_t> kept(c.File.begin(), c.File.begin() + long(c.Kept));
    EXPECT_EQ(FileBytes("GOLF.DAT"), kept) << c.What;
  }
  std::remove("GOLF.DAT");
  EXPECT_EQ(CutUnfinishedAppend("GOLF.DAT"), std::nullopt);
}

}  // namespace
