#pragma once

#include <string>
#include <string_view>

// A golfer's name as a sheet gives it, read the same by the roster import and by --scores, so
// that a posting finds the golfer the roster import added.

// One Name cell: "Last, First", or "First Last" with the last word as the last name; both
// parts without blanks at either end.
struct NameParts {
  std::string Last;
  std::string First;
};
NameParts SplitNameCell(std::string_view text);

// The key made from a last and a first name as stored: the two with one blank between, cut to
// the key's width, without trailing blanks (letters as given; a key is upper-cased apart).
std::string KeyFromNames(const std::string& last, const std::string& first);
