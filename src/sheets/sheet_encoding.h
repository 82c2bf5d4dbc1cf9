#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/import_types.h"

// A CSV sheet as spreadsheets save it, as the UTF-8 text the readers take: Excel's "Unicode
// text" (UTF-16 or UTF-32 with a byte-order mark) converted; a sheet that is not UTF-8 read as
// Windows-1252 (Excel's plain "CSV (Comma delimited)") when every byte of it is a Windows-1252
// character and none of it is UTF-8; any other sheet as it is, its cells checked one by one.
struct SheetEncoding {
  std::optional<std::string> Text;  // the sheet as UTF-8; nothing when it is read as it is
  std::string Note;                 // said of the sheet when it was read as Windows-1252
  std::string Problem;              // why a sheet with a byte-order mark cannot be read
};
SheetEncoding SheetAsUtf8(std::string_view bytes);

// The sheet's text as a CSV reader takes it: as it is, or converted into converted; the note or
// the refusal said among the findings. False when the sheet cannot be read.
bool SheetTextOf(std::string_view& text, std::string& converted, const std::string& name,
                 std::vector<Finding>& refusals, std::vector<Finding>& notes);
