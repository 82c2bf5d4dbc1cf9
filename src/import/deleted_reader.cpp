/*
 * Turns the text of DELETED.DTA back into golfers for the import. ReadDeletedLine splits one line
 * into five texts and 41 numbers, or says why it cannot; ReadDeletedGolfers walks the lines, picks
 * the keys asked for, rebuilds each record and recomputes its handicap. Golfers are first gathered
 * in a local list, because a later line with the same key replaces an earlier one, and only the
 * survivors move to the ImportSource. Lines left out become notes there, while ambiguous lines,
 * texts that do not fit and keys not found become refusals.
 */
#include "import/deleted_reader.h"

#include <algorithm>
#include <map>

#include "handicap/compute_handicap.h"
#include "import/golfer_fields.h"
#include "import/nearest_keys.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

constexpr int TextItems = 5;
// The handicap, then a score and a course rating for each round: 1 + 2 * 20 = 41 numbers, items 6
// to 46.
constexpr int NumberItems = 1 + 2 * RoundCount;
const std::string Separator = "\",\"";

const char* const ItemNames[TextItems] = {"key name", "date", "last name", "first name", "mark"};
// Widths in bytes, in the order of ItemNames; a code-page-437 character is one byte.
constexpr size_t Widths[TextItems] = {30, 8, 15, 10, 1};

std::string Shown(const std::string& bytes) {
  std::string shown = "\"";
  shown += Cp437ToUtf8(bytes);
  return shown + "\"";
}

// Whether the line may be one of the golfers asked for, read from its start alone: a line that
// cannot be read whole is refused only when it may be one of them.
bool MayBe(std::string_view line, const std::vector<std::string>& keys) {
  // With no keys asked for, every golfer is wanted, so any unreadable line matters.
  if (keys.empty()) return true;
  // A 30-character key with its two quotes and comma takes 33 bytes, so 40 are enough to hold it.
  // The keys passed in must already be in upper case, as KeyAsCompared leaves them.
  std::string start = UpperCase(std::string(line.substr(0, 40)));
  for (const std::string& key : keys) {
    if (start.rfind("\"" + key + "\",", 0) == 0) return true;
  }
  return false;
}

}  // namespace

// Shape starts as Broken, so each early return needs to set only Why; Texts and Numbers are filled
// only for a Whole line.
DeletedLine ReadDeletedLine(std::string_view line) {
  DeletedLine read;
  // The numbers from the end: a text may hold commas, a number never.
  size_t end = line.size();
  std::vector<int16_t> numbers(NumberItems);
  for (int k = NumberItems - 1; k >= 0; --k) {
    // The test for 0 keeps end - 1 from wrapping round when the line begins with a comma.
    size_t comma = end == 0 ? std::string_view::npos : line.rfind(',', end - 1);
    if (comma == std::string_view::npos) {
      read.Why = "fewer than 46 items";
      return read;
    }
    std::string token(line.substr(comma + 1, end - comma - 1));
    // WholeNumber alone would also take blanks, a plus sign or "72.0"; this check lets only digits
    // and minus signs through to it.
    bool digits = !token.empty() && token.find_first_not_of("-0123456789") == std::string::npos;
    std::optional<long> number = digits ? WholeNumber(token, -32768, 32767) : std::nullopt;
    if (!number) {
      // k counts the numbers from 0, so the handicap (k = 0) is reported as item 6 and the last
      // rating (k = 40) as item 46.
      read.Why = "item " + std::to_string(TextItems + 1 + k) + " is not a number";
      return read;
    }
    numbers[size_t(k)] = static_cast<int16_t>(*number);
    // The next search begins before this comma; after the loop, end stands at the comma between
    // the mark and the handicap.
    end = comma;
  }
  std::string_view texts = line.substr(0, end);
  if (texts.size() < 2 || texts.front() != '"' || texts.back() != '"') {
    read.Why = "the texts are not between double quotes";
    return read;
  }
  // Without the outermost quotes, the texts are parted by the separator alone.
  std::string_view inner = texts.substr(1, texts.size() - 2);
  // Every place the separator stands, overlapping ones too: exactly four means one reading.
  std::vector<size_t> at;
  // Searching again from p + 1, not past the match, finds overlaps: in A",","B the separator
  // stands at 1 and at 3, though the two share a quote.
  for (size_t p = inner.find(Separator); p != std::string_view::npos;
       p = inner.find(Separator, p + 1)) {
    at.push_back(p);
  }
  if (at.size() > TextItems - 1) {
    read.Shape = DeletedLine::Form::Ambiguous;
    read.Why = "a text holds \",\" (quote, comma, quote), so its items cannot be told apart";
    return read;
  }
  if (at.size() < TextItems - 1) {
    read.Why = "fewer than 5 texts";
    return read;
  }
  size_t from = 0;
  for (size_t p : at) {
    read.Texts.emplace_back(inner.substr(from, p - from));
    from = p + Separator.size();
  }
  read.Texts.emplace_back(inner.substr(from));
  read.Numbers = numbers;
  read.Shape = DeletedLine::Form::Whole;
  return read;
}

void ReadDeletedGolfers(std::string_view text, const std::vector<std::string>& keys,
                        ImportSource& source) {
  std::vector<std::string> wanted;
  // Both sides of every key comparison go through KeyAsCompared, so case and trailing blanks do
  // not matter.
  for (const std::string& key : keys) wanted.push_back(KeyAsCompared(key));

  std::vector<ImportGolfer> golfers;  // in the order of their lines
  std::vector<Finding> countNotes;    // one a golfer, beside it
  std::map<std::string, size_t> byKey;
  std::vector<std::string> held;  // every key of a whole line, for a key asked for and not there
  long number = 0;
  for (size_t start = 0; start < text.size();) {
    // Empty lines are counted too, so the numbers in findings match those of an editor.
    ++number;
    size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    std::string_view line = text.substr(start, (ended ? end : text.size()) - start);
    start = ended ? end + 1 : text.size();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (!ended) {
      // golf ends every line it writes; a last line without its end was cut short by a purge
      // that did not finish, and that golfer was never taken out of GOLF.DAT.
      source.Notes.push_back({source.Name, number, "",
                              "left out: the line has no line end (a purge cut short wrote it, "
                              "and its golfer stayed in GOLF.DAT)"});
      continue;
    }
    DeletedLine read = ReadDeletedLine(line);
    if (read.Shape == DeletedLine::Form::Ambiguous) {
      if (MayBe(line, wanted)) source.Refusals.push_back({source.Name, number, "", read.Why});
      continue;
    }
    if (read.Shape == DeletedLine::Form::Broken) {
      if (MayBe(line, wanted)) {
        source.Notes.push_back(
            {source.Name, number, "", "left out: not a line a purge writes (" + read.Why + ")"});
      }
      continue;
    }
    const std::string key = KeyAsCompared(read.Texts[0]);
    // Recorded before the filter, so that nearest keys can be offered from golfers that were not
    // asked for.
    held.push_back(key);
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), key) == wanted.end()) continue;

    ImportGolfer golfer;
    golfer.Line = number;
    golfer.Key = key;
    for (int k = 0; k < TextItems; ++k) {
      // Trailing blanks do not count towards the width: a last name padded beyond 15 bytes is
      // accepted if its text fits.
      std::string kept = TrimTrailingBlanks(read.Texts[size_t(k)]);
      if (kept.size() > Widths[k]) {
        source.Refusals.push_back({source.Name, number, ItemNames[k],
                                   Shown(kept) + " is longer than the " +
                                       std::to_string(Widths[k]) + " characters golf keeps"});
        golfer.Refused = true;
      }
    }
    if (key.empty()) {
      source.Refusals.push_back({source.Name, number, "key name", "empty"});
      golfer.Refused = true;
    }
    GolferRecord& record = golfer.Record;
    record.KeyName = FitField(UpperCase(read.Texts[0]), 30);
    record.Date = FitField(read.Texts[1], 8);
    record.LastName = FitField(read.Texts[2], 15);
    record.FirstName = FitField(read.Texts[3], 10);
    record.Mark = ' ';
    WorkLists lists;
    int held = 0;
    for (int k = 1; k <= RoundCount; ++k) {
      // Numbers[0] is the handicap, so round 1 is at 1 and 2, and round 20 at 39 and 40.
      Round round{read.Numbers[size_t(2 * k - 1)], read.Numbers[size_t(2 * k)]};
      record.Rounds[size_t(k - 1)] = round;
      // The work lists are filled from index 1, while the record's rounds start at index 0.
      lists.ScoreList[size_t(k)] = round.Score;
      lists.RatingList[size_t(k)] = round.CourseRating;
      // The last round that is not 0 and 0 sets the count, gaps included: rounds 1 and 3 filled
      // and 2 empty give 3.
      if (round.Score != 0 || round.CourseRating != 0) held = k;
    }
    record.TotalScores = static_cast<int16_t>(held);
    ComputeHandicap(lists, record);
    std::string count = "scores to date set to " + std::to_string(held) +
                        ", the rounds the line holds (DELETED.DTA keeps no count)";
    // The line's own handicap serves only for this comparison; the one worked out from the rounds
    // is kept.
    if (record.Handicap != read.Numbers[0]) {
      count += "; handicap " + std::to_string(record.Handicap) + " worked out from them, " +
               std::to_string(read.Numbers[0]) + " on the line";
    }
    // Added once for every golfer added below, so the same index serves both lists; a skip between
    // the two would pair notes with the wrong golfers.
    countNotes.push_back({source.Name, number, Cp437ToUtf8(key), count});

    auto found = byKey.find(key);
    if (found != byKey.end()) {
      // Purged more than once: the last line is the one that counts.
      golfers[found->second].Refused = true;
      // An empty key marks the entry as dropped. It is not erased, because byKey and countNotes
      // refer to golfers by position.
      golfers[found->second].Key.clear();
    }
    byKey[key] = golfers.size();
    golfers.push_back(std::move(golfer));
  }
  for (size_t i = 0; i < golfers.size(); ++i) {
    // Drops superseded golfers and those whose key name was empty; the latter already have a
    // refusal in the source.
    if (golfers[i].Key.empty()) continue;
    source.Notes.push_back(countNotes[i]);
    source.Golfers.push_back(std::move(golfers[i]));
  }
  for (const std::string& key : wanted) {
    // byKey holds only golfers rebuilt from whole lines, so a key found solely on a broken or
    // ambiguous line is refused here as well.
    if (!byKey.count(key)) {
      std::string nearest;
      for (const std::string& near : NearestKeys(key, held, 5))
        nearest += (nearest.empty() ? "" : ", ") + Shown(near);
      source.Refusals.push_back(
          {source.Name, 0, "",
           "no golfer " + Shown(key) + " in it (--key " + key + ")" +
               (nearest.empty() ? "" : "; the nearest keys it holds: " + nearest) +
               "; golf-import --deleted --dry-run lists every golfer it holds"});
    }
  }
}
