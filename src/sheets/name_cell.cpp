/*
 * Splits a Name cell at its first comma or, without one, at its last blank, and joins two name
 * parts into a key of bounded width.
 */
#include "sheets/name_cell.h"

#include "records/golfer_record.h"
#include "sheets/sheet_cells.h"
#include "text/text_rules.h"

NameParts SplitNameCell(std::string_view cell) {
  const std::string text = TrimmedCell(cell);
  const size_t comma = text.find(',');
  if (comma != std::string::npos) {
    return {TrimmedCell(std::string_view(text).substr(0, comma)),
            TrimmedCell(std::string_view(text).substr(comma + 1))};
  }
  const size_t blank = text.find_last_of(' ');
  // A single word becomes the last name with an empty first name; "Ann Lee Smith" goes on to give
  // "Smith" and "Ann Lee".
  if (blank == std::string::npos) return {text, ""};
  return {TrimmedCell(std::string_view(text).substr(blank + 1)),
          TrimmedCell(std::string_view(text).substr(0, blank))};
}

std::string KeyFromNames(const std::string& last, const std::string& first) {
  // As the sample club makes its keys: the names as written, one blank between them.
  std::string made = last;
  if (!made.empty() && !first.empty()) made += ' ';
  made += first;
  // Cut before trimming: the cut can fall right after the joining blank and leave it at the end.
  return TrimTrailingBlanks(made.substr(0, KeyNameWidth));
}
