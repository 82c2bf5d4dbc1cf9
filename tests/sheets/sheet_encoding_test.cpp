// One sheet as spreadsheets save it: CSV UTF-8 with its mark, Excel's "Unicode text" (UTF-16
// with tabs, either byte order), UTF-32, and Windows-1252; each gives the same golfers to the
// roster import and the same rows to --scores. A sheet of mixed bytes is refused cell by cell.

#include "sheets/sheet_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/csv_reader.h"
#include "sheets/score_sheet.h"
#include "text/cp437.h"

namespace {

const std::string Sheet =
    "LastName,FirstName,Score1,CourseRating1\r\nMüller,Jürgen,88,70\r\nÓ Briain,Séan,91,71\r\n";

std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (size_t at = 0; at < utf8.size();) out.push_back(*DecodeUtf8(utf8, at));
  return out;
}

// The sheet in UTF-16 or UTF-32 (width bytes a unit; no character of it needs two units).
std::string Wide(const std::string& utf8, size_t width, bool bigEndian) {
  std::string out;
  for (char32_t cp : CodePoints("\uFEFF" + utf8)) {
    for (size_t k = 0; k < width; ++k) {
      const size_t shift = 8 * (bigEndian ? width - 1 - k : k);
      out += char((cp >> shift) & 0xFF);
    }
  }
  return out;
}

std::string Latin(const std::string& utf8) {
  std::string out;
  for (char32_t cp : CodePoints(utf8)) out += char(cp);
  return out;
}

std::string Delimited(std::string text, char delimiter) {
  for (char& c : text) c = c == ',' ? delimiter : c;
  return text;
}

const std::string Windows1252Note =
    "read as Windows-1252: the sheet is not UTF-8 text, and every byte of it is a Windows-1252 "
    "character, as Excel's \"CSV (Comma delimited)\" writes them; the first so read, line 2: "
    "\"Müller\"";

TEST(SheetEncoding, EachWayASpreadsheetSavesTheSheetReadsTheSame) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Note;
  };
  const std::vector<Case> cases = {
      {"Utf8", Sheet, ""},
      {"Utf8WithMark", "\xEF\xBB\xBF" + Sheet, ""},
      {"Utf16LittleEndianWithTabs", Wide(Delimited(Sheet, '\t'), 2, false), ""},
      {"Utf16BigEndian", Wide(Sheet, 2, true), ""},
      {"Utf32LittleEndian", Wide(Delimited(Sheet, '\t'), 4, false), ""},
      {"Windows1252", Latin(Sheet), Windows1252Note},
      {"Windows1252WithSemicolons", Latin("sep=;\r\n" + Delimited(Sheet, ';')),
       Windows1252Note.substr(0, Windows1252Note.size() - 17) + "line 3: \"Müller\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string& bytes = c.Bytes;
    ImportSource source;
    source.Name = "club.csv";
    source.Rules.Transliterate = true;
    ReadCsvGolfers(bytes, source);
    EXPECT_TRUE(source.Refusals.empty()) << Describe(source.Refusals.front());
    ASSERT_EQ(source.Golfers.size(), 2u);
    EXPECT_EQ(Cp437ToUtf8(source.Golfers[0].Key), "MüLLER JüRGEN");
    EXPECT_EQ(Cp437ToUtf8(source.Golfers[1].Key), "O BRIAIN SéAN");
    EXPECT_EQ(source.Golfers[1].Record.Rounds[0], (Round{91, 71}));
    std::string notes;
    for (const Finding& note : source.Notes) {
      if (note.Message.starts_with("read as")) notes += note.Message;
    }
    EXPECT_EQ(notes, c.Note);

    const ScoreSheet sheet = ReadScoreSheet(bytes, "results.csv", {});
    EXPECT_TRUE(sheet.Refusals.empty()) << Describe(sheet.Refusals.front());
    ASSERT_EQ(sheet.Rows.size(), 2u);
    EXPECT_EQ(Cp437ToUtf8(sheet.Rows[0].Key), "MüLLER JüRGEN");
    EXPECT_EQ(Cp437ToUtf8(sheet.Rows[1].Key), "O BRIAIN SéAN");
    EXPECT_EQ(sheet.Rows[1].Posted, (Round{91, 71}));
    EXPECT_EQ(sheet.Contents, ReadScoreSheet(Sheet, "results.csv", {}).Contents);
  }
}

// Bytes that are neither: refused by the cells that hold them, or, behind a byte-order mark,
// for the sheet.
TEST(SheetEncoding, ASheetThatIsNoneOfThemIsRefused) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Refusal;
  };
  const std::vector<Case> cases = {
      // UTF-8 Müller beside a Windows-1252 Ó: no one reading is right for both.
      {"MixedBytes", "LastName,FirstName\r\nMüller,Jürgen\r\n\xD3 Briain,Séan\r\n",
       "results.csv:3: LastName: not UTF-8 text (save the sheet as CSV UTF-8)"},
      // 0x81 is no character of Windows-1252.
      {"NotWindows1252", "LastName,FirstName\r\nM\xFCller,J\x81rgen\r\n",
       "results.csv:2: LastName: not UTF-8 text (save the sheet as CSV UTF-8)"},
      {"Utf16CutInAUnit", Wide(Sheet, 2, false).substr(0, 11),
       "results.csv: not UTF-16 as its byte-order mark says (byte 11 is not; save the sheet as "
       "CSV UTF-8)"},
      {"JsonInUtf16", Wide("[{\"KeyName\": \"A\"}]", 2, false),
       "results.csv: JSON in UTF-16, which JSON never is: save it as UTF-8, as its standard "
       "says"},
      {"Utf16WithALoneSurrogate", std::string("\xFF\xFEL\0\x00\xD8", 6),
       "results.csv: not UTF-16 as its byte-order mark says (byte 5 is not; save the sheet as "
       "CSV UTF-8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ImportSource source;
    source.Name = "results.csv";
    ReadCsvGolfers(c.Bytes, source);
    ASSERT_FALSE(source.Refusals.empty());
    Finding first = source.Refusals.front();
    first.Golfer.clear();
    EXPECT_EQ(Describe(first), c.Refusal);
    for (const Finding& note : source.Notes) EXPECT_FALSE(note.Message.starts_with("read as"));
  }
}

}  // namespace
