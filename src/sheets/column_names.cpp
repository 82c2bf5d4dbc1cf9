/*
 * Maps the column headings of a sheet to golfer fields or numbered rounds. A heading is first
 * reduced to a canonical form, then compared with the fixed names, and only then tried as a prefix
 * followed by a round number. UnreadNames gathers names into one short text.
 */
#include "sheets/column_names.h"

#include <string_view>

namespace {

struct Alias {
  std::string_view Canonical;
  GolferField Field;
};

// The names here must be in the form CanonicalName produces, lower case without spaces or
// punctuation, or they can never match.
constexpr Alias FieldNames[] = {
    {"keyname", GolferField::KeyName},     {"key", GolferField::KeyName},
    {"date", GolferField::Date},           {"dateiso", GolferField::DateIso},
    {"lastname", GolferField::LastName},   {"surname", GolferField::LastName},
    {"familyname", GolferField::LastName}, {"last", GolferField::LastName},
    {"firstname", GolferField::FirstName}, {"forename", GolferField::FirstName},
    {"givenname", GolferField::FirstName}, {"first", GolferField::FirstName},
    {"name", GolferField::Name},           {"fullname", GolferField::Name},
    {"marked", GolferField::Marked},       {"totalscores", GolferField::TotalScores},
    {"handicap", GolferField::Handicap},   {"reserved", GolferField::Reserved},
};

constexpr std::string_view ScoreNames[] = {"score"};
constexpr std::string_view RatingNames[] = {"courserating", "rating", "cr"};

}  // namespace

// Gives the number after the prefix, or -1 when the prefix is absent or something other than
// digits follows. "score07" gives 7 and a bare "score" gives 0; the range of rounds is not checked
// here, so "score9999" gives 9999.
int RoundAfter(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return -1;
  std::string_view digits = name.substr(prefix.size());
  // At most four digits keeps n far from overflowing an int.
  if (digits.size() > 4) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

const char* const AcceptedNameColumns =
    "KeyName; or LastName (also Surname, Family name, Last) and FirstName (also Forename, Given "
    "name, First); or one Name column holding \"First Last\" or \"Last, First\"";

// Drops spaces, punctuation and other ASCII signs and lowers A to Z, so "Last Name" and
// "last_name" both become "lastname". Bytes from 0x80 up are kept, so accented letters still count
// in the comparison.
std::string CanonicalName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') {
      out += static_cast<char>(byte - 'A' + 'a');
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte >= 0x80) {
      out += c;
    }
  }
  return out;
}

ColumnMeaning MeaningOfColumn(const std::string& name) {
  const std::string canonical = CanonicalName(name);
  for (const Alias& alias : FieldNames) {
    if (canonical == alias.Canonical) return {ColumnMeaning::Kind::Field, alias.Field, 0};
  }
  // Recognised but carrying no field; the KeyName in the result is only a filler, as it is for
  // scores and ratings.
  if (canonical == "recordnumber" || canonical == "recomputedhandicap") {
    return {ColumnMeaning::Kind::Ignored, GolferField::KeyName, 0};
  }
  for (std::string_view prefix : ScoreNames) {
    int round = RoundAfter(canonical, prefix);
    if (round >= 0) return {ColumnMeaning::Kind::Score, GolferField::KeyName, round};
  }
  for (std::string_view prefix : RatingNames) {
    int round = RoundAfter(canonical, prefix);
    if (round >= 0) return {ColumnMeaning::Kind::Rating, GolferField::KeyName, round};
  }
  return {};
}

const char* FieldLabel(GolferField field) {
  switch (field) {
    case GolferField::KeyName:
      return "KeyName";
    case GolferField::Date:
      return "Date";
    case GolferField::DateIso:
      return "DateISO";
    case GolferField::LastName:
      return "LastName";
    case GolferField::FirstName:
      return "FirstName";
    case GolferField::Name:
      return "Name";
    case GolferField::Marked:
      return "Marked";
    case GolferField::TotalScores:
      return "TotalScores";
    case GolferField::Handicap:
      return "Handicap";
    case GolferField::Reserved:
      return "Reserved";
  }
  return "";
}

void UnreadNames::Add(const std::string& name) {
  constexpr size_t Shown = 10;
  constexpr size_t Longest = 40;
  // From the eleventh name on, only the count grows: twelve names are listed as ten "and 2 more".
  if (Named.size() == Shown) {
    ++More;
    return;
  }
  if (name.size() <= Longest) {
    Named.push_back(name);
    return;
  }
  // Cut before a UTF-8 continuation byte, never inside a letter.
  size_t cut = Longest;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  // The limit counts bytes, and the ellipsis comes on top of it.
  Named.push_back(name.substr(0, cut) + "…");
}

std::string UnreadNames::Listed() const {
  std::string listed;
  for (const std::string& name : Named) listed += (listed.empty() ? "" : ", ") + name;
  if (More > 0) listed += " and " + std::to_string(More) + " more";
  return listed;
}
