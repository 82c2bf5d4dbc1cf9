#include "sheets/person_name.h"

#include "sheets/golfer_fields.h"
#include "sheets/sheet_cells.h"
#include "text/text_rules.h"

WrittenName WriteName(const std::string& utf8, size_t width, NameWriting how) {
  WrittenName name;
  std::string written;
  std::optional<std::string> stored =
      StoredText(utf8, name.Problem, how.Transliterate ? &written : nullptr);
  if (!stored) return name;
  // No name holds a '?': it is what a sheet saved in a character set short of the name's
  // letters holds in their place (LibreOffice's "Western Europe" writes "Łukasz" as "?ukasz").
  if (stored->find('?') != std::string::npos) {
    name.Problem = {TextProblemKind::LetterLost,
                    "holds \"?\" where a letter belongs: the program that saved the sheet wrote "
                    "\"?\" for each letter its character set lacked; save the sheet as UTF-8 "
                    "(CSV UTF-8)"};
    return name;
  }
  name.Transliterated = !written.empty();
  name.Full = TrimTrailingBlanks(*stored);
  if (name.Full.size() <= width) {
    name.Stored = name.Full;
    return name;
  }
  name.TooLong = true;
  name.Shortened = TrimTrailingBlanks(name.Full.substr(0, width));
  if (how.Shorten) name.Stored = name.Shortened;
  return name;
}

std::vector<NameParts> NameSplits(std::string_view cell) {
  std::vector<NameParts> splits{SplitNameCell(cell)};
  const std::string text = TrimmedCell(cell);
  if (text.find(',') != std::string::npos) return splits;
  const auto add = [&splits](std::string_view last, std::string_view first) {
    NameParts parts{TrimmedCell(last), TrimmedCell(first)};
    if (parts.Last.empty() || parts.First.empty()) return;
    for (const NameParts& split : splits) {
      if (split.Last == parts.Last && split.First == parts.First) return;
    }
    splits.push_back(std::move(parts));
  };
  const std::string_view all(text);
  // Every blank between two words, from the last, first name first: "Seán Mac Giolla Phádraig"
  // also as Seán and Mac Giolla Phádraig; then from the first, last name first, as many write
  // it: "Nguyen Van Minh" as Nguyen and Van Minh.
  for (size_t at = text.find_last_of(' '); at != std::string::npos && at > 0;
       at = text.find_last_of(' ', at - 1)) {
    add(all.substr(at + 1), all.substr(0, at));
  }
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    add(all.substr(0, at), all.substr(at + 1));
  }
  return splits;
}
