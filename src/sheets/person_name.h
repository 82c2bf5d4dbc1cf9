#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/golfer_fields.h"
#include "sheets/name_cell.h"

// The one rule for how a person's name becomes golf's names and key, for the roster import and
// the posting alike (a restore takes back the names golf stored): trimmed; letters code page 437
// lacks written as their nearest; cut to golf's widths; the key made from the names so written
// (KeyFromNames). The roster import writes a name so only when asked (--transliterate,
// --shorten); a posting always does, as finding a golfer writes nothing.

struct NameWriting {
  bool Transliterate = false;  // letters code page 437 lacks written as their nearest ones
  bool Shorten = false;        // a name longer than its field cut to it
};

// One name (a last name, a first name, a key), as the sheet's reader takes its text, written for
// a field of width characters.
struct WrittenName {
  std::optional<std::string> Stored;  // code page 437, no trailing blanks; nothing if refused
  TextProblem Problem;                // why not, when the text itself cannot be stored
  std::string Full;                   // code page 437 before any cut; empty if not storable
  bool TooLong = false;               // longer than the field: cut with Shorten, else refused
  bool Transliterated = false;
  std::string Shortened;  // with TooLong: the text cut to the field
};
WrittenName WriteName(const std::string& utf8, size_t width, NameWriting how);

// Every split of one Name cell into last and first name: "Last, First" the one way its comma
// says; else between every two words, the roster import's (the last word as the last name)
// first, then every other "First Last", then every "Last First".
std::vector<NameParts> NameSplits(std::string_view cell);
