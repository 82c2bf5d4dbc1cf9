#pragma once

#include <optional>
#include <string>

#include "sheets/import_types.h"

// The checks every import source shares: a golfer's values become a record as golf stores a
// typed golfer, or findings that say why not.

// Makes the golfer of one row or object; it is marked Refused when a refusal was added.
ImportGolfer BuildGolfer(const GolferFields& fields, ImportSource& source);

// A value that holds nothing: no value, JSON's null, or a text of blanks only.
bool IsBlankValue(const FieldValue* value);

// The handicap golf works out from the record's rounds and count.
int16_t WorkedOutHandicap(const GolferRecord& record);

// After the last golfer of an input: the dates that waited for their column's order stored or
// refused, every golfer refused whose key name an earlier one has already, and the note on keys
// of letters beyond a to z.
void FinishGolfers(ImportSource& source);

// Why a text cannot be stored; Text is what the refusal says after the field's name (for
// NotInCodePage and Control, after the text itself, which NotUtf8 does not show).
enum class TextProblemKind { NotUtf8, NotInCodePage, Control, LetterLost };
struct TextProblem {
  TextProblemKind Kind = TextProblemKind::NotUtf8;
  std::string Text;
};

// UTF-8 text as code-page-437 bytes; nothing, with the reason in problem, for text that is not
// UTF-8 or holds a character the code page lacks (control characters included). Given written,
// a letter the code page lacks is written as its nearest ones instead, which written collects.
std::optional<std::string> StoredText(const std::string& utf8, TextProblem& problem,
                                      std::string* written = nullptr);

// The refusal of a text that holds the control character cp, after the text itself; every
// import words it so.
std::string ControlCharacterProblem(char32_t cp);

// A key name as golf stores and compares it: letters a to z upper-cased, trailing blanks gone.
std::string KeyAsCompared(const std::string& key);
