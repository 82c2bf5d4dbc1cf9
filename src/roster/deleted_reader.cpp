#include "roster/deleted_reader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "handicap/handicap_of_rounds.h"
#include "records/deleted_line.h"
#include "records/key_index.h"
#include "sheets/golfer_fields.h"
#include "sheets/nearest_keys.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

const char* const ItemNames[DeletedTextItems] = {"key name", "date", "last name", "first name",
                                                 "mark"};
constexpr size_t Widths[DeletedTextItems] = {KeyNameWidth, DateWidth, LastNameWidth, FirstNameWidth,
                                             1};

std::string Shown(const std::string& bytes) {
  std::string shown = "\"";
  shown += Cp437ToUtf8(bytes);
  return shown + "\"";
}

// A text's first control byte, which golf does not keep (the sheet import refuses it too). The
// line's bytes are code page 437, where 0x80 to 0x9F are letters.
std::optional<unsigned char> ControlByte(const std::string& bytes) {
  for (unsigned char c : bytes) {
    if (c < 0x80 && IsControlCharacter(c)) return c;
  }
  return std::nullopt;
}

// The text with its control bytes as they are, for the report to show them escaped.
std::string ShownWithControls(const std::string& bytes) {
  std::string shown = "\"";
  for (char c : bytes) {
    const std::string one(1, c);
    shown += ControlByte(one) ? one : Cp437ToUtf8(one);
  }
  return shown + "\"";
}

// Whether the line may be one of the golfers asked for, read from its start alone: a line that
// cannot be read whole is refused only when it may be one of them.
bool MayBe(std::string_view line, const std::vector<std::string>& keys) {
  if (keys.empty()) return true;
  std::string start = UpperCase(std::string(line.substr(0, 40)));
  for (const std::string& key : keys) {
    if (start.rfind("\"" + key + "\",", 0) == 0) return true;
  }
  return false;
}

struct TextLine {
  long Number = 0;        // from 1, empty lines counted
  std::string_view Text;  // without its line end
  bool Ended = false;
};

// Each line that holds anything, in turn, read where it lies rather than split up first.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  long number = 0;
  for (size_t start = 0; start < text.size();) {
    ++number;
    size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    std::string_view line = text.substr(start, (ended ? end : text.size()) - start);
    start = ended ? end + 1 : text.size();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && !each(TextLine{number, line, ended})) return;
  }
}

// The lines left out or refused past the first few of each kind are counted, not kept: a file of
// junk would otherwise fill the memory with messages.
struct UnreadLines {
  FindingsOfAKind LeftOut;
  FindingsOfAKind Refused;
  FindingsOfAKind Texts;  // a text of a whole line that golf cannot keep
};

// The line read whole; for any other, a note or a refusal when it may be a golfer asked for.
std::optional<DeletedLine> WholeLine(const TextLine& line, const std::vector<std::string>& wanted,
                                     ImportSource& source, UnreadLines& unread) {
  if (!line.Ended) {
    // golf ends every line it writes; a last line without its end was cut short by a purge
    // that did not finish, and that golfer was never taken out of GOLF.DAT.
    source.Notes.push_back({source.Name, line.Number, "",
                            "left out: the line has no line end (a purge cut short wrote it, "
                            "and its golfer stayed in GOLF.DAT)"});
    return std::nullopt;
  }
  DeletedLine read = ReadDeletedLine(line.Text);
  if (read.Shape == DeletedLine::Form::Whole) return read;
  if (!MayBe(line.Text, wanted)) return std::nullopt;
  if (read.Shape == DeletedLine::Form::Ambiguous) {
    if (unread.Refused.Keep()) source.Refusals.push_back({source.Name, line.Number, "", read.Why});
  } else if (unread.LeftOut.Keep()) {
    source.Notes.push_back(
        {source.Name, line.Number, "", "left out: not a line a purge writes (" + read.Why + ")"});
  }
  return std::nullopt;
}

// The golfer the line gives back: unmarked, his count of scores the rounds the line holds, his
// handicap worked out from them. Refused for a text golf cannot keep or an empty key.
ImportGolfer RestoredGolfer(const DeletedLine& read, long number, const std::string& key,
                            ImportSource& source, UnreadLines& unread) {
  ImportGolfer golfer;
  golfer.Line = number;
  golfer.Key = key;
  auto refuse = [&](const char* item, const std::string& message) {
    if (unread.Texts.Keep()) source.Refusals.push_back({source.Name, number, item, message});
    golfer.Refused = true;
  };
  for (int k = 0; k < DeletedTextItems; ++k) {
    std::string kept = TrimTrailingBlanks(read.Texts[size_t(k)]);
    if (auto control = ControlByte(kept)) {
      refuse(ItemNames[k], ShownWithControls(kept) + " " + ControlCharacterProblem(*control));
    } else if (kept.size() > Widths[k]) {
      refuse(ItemNames[k], Shown(kept) + " is longer than the " + std::to_string(Widths[k]) +
                               " characters golf keeps");
    }
  }
  if (key.empty()) refuse("key name", "empty");
  GolferRecord& record = golfer.Record;
  record.KeyName = FitField(UpperCase(read.Texts[0]), KeyNameWidth);
  record.Date = FitField(read.Texts[1], DateWidth);
  record.LastName = FitField(read.Texts[2], LastNameWidth);
  record.FirstName = FitField(read.Texts[3], FirstNameWidth);
  record.Mark = ' ';
  int held = 0;
  for (int k = 1; k <= RoundCount; ++k) {
    record.Rounds[size_t(k - 1)] = LineRound(read, k);
    if (record.Rounds[size_t(k - 1)] != Round{}) held = k;
  }
  record.TotalScores = static_cast<int16_t>(held);
  record.Handicap = HandicapOfRounds(record.Rounds, record.TotalScores).Handicap;
  return golfer;
}

// What the restore says of the golfer's count and handicap.
Finding CountNote(const ImportGolfer& golfer, const DeletedLine& read, ImportSource& source) {
  const GolferRecord& record = golfer.Record;
  std::string count = "scores to date set to " + std::to_string(record.TotalScores) +
                      ", the rounds the line holds (DELETED.DTA keeps no count)";
  if (record.Handicap != LineHandicap(read)) {
    count += "; handicap " + std::to_string(record.Handicap) + " worked out from them, " +
             std::to_string(LineHandicap(read)) + " on the line";
  }
  return {source.Name, golfer.Line, Cp437ToUtf8(golfer.Key), count};
}

}  // namespace

void ReadDeletedGolfers(std::string_view text, const std::vector<std::string>& keys,
                        ImportSource& source) {
  std::vector<std::string> wanted;
  for (const std::string& key : keys) wanted.push_back(KeyAsCompared(key));

  // The last line of a golfer counts: each key keeps one golfer, the one of its latest line.
  struct Restored {
    ImportGolfer Golfer;
    Finding CountNote;
  };
  std::map<std::string, Restored> byKey;
  std::set<std::string> held;  // the keys of whole lines, for a key asked for and not there
  UnreadLines unread;
  bool tooMany = false;
  ForEachLine(text, [&](const TextLine& line) {
    std::optional<DeletedLine> read = WholeLine(line, wanted, source, unread);
    if (!read) return true;
    const std::string key = KeyAsCompared(read->Texts[0]);
    if (!wanted.empty()) {
      held.insert(key);
      if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) return true;
    }
    ImportGolfer golfer = RestoredGolfer(*read, line.Number, key, source, unread);
    // A line holds every field: --update brings them all back, marked or not.
    golfer.Given = GivenFields{true, true, true, true, true, true, true};
    Finding note = CountNote(golfer, *read, source);
    if (byKey.size() == size_t(IndexCapacity) && !byKey.count(key)) {
      // More golfers than golf holds cannot come back: reading on would only fill the memory.
      source.Refusals.push_back(
          {source.Name, line.Number, "",
           "more than " + std::to_string(IndexCapacity) + " golfers, and golf holds at most " +
               std::to_string(IndexCapacity) + "; nothing after this line was read"});
      tooMany = true;
      return false;
    }
    byKey.insert_or_assign(key, Restored{std::move(golfer), std::move(note)});
    return true;
  });
  if (unread.LeftOut.More() > 0) {
    source.Notes.push_back({source.Name, 0, "",
                            std::to_string(unread.LeftOut.More()) +
                                " more lines left out, not lines a purge writes (the first " +
                                std::to_string(FindingsOfAKind::Kept) + " are named)"});
  }
  if (unread.Refused.More() > 0) {
    source.Refusals.push_back({source.Name, 0, "",
                               std::to_string(unread.Refused.More()) +
                                   " more lines that cannot be read one way (the first " +
                                   std::to_string(FindingsOfAKind::Kept) + " are named)"});
  }
  if (unread.Texts.More() > 0) {
    source.Refusals.push_back({source.Name, 0, "",
                               std::to_string(unread.Texts.More()) +
                                   " more texts golf cannot keep (the first " +
                                   std::to_string(FindingsOfAKind::Kept) + " are named)"});
  }
  if (tooMany) return;
  // In the order of their lines.
  std::vector<Restored*> inOrder;
  for (auto& [key, restored] : byKey) inOrder.push_back(&restored);
  std::sort(inOrder.begin(), inOrder.end(),
            [](const Restored* a, const Restored* b) { return a->Golfer.Line < b->Golfer.Line; });
  for (Restored* restored : inOrder) {
    source.Notes.push_back(std::move(restored->CountNote));
    source.Golfers.push_back(std::move(restored->Golfer));
  }
  for (const std::string& key : wanted) {
    if (!byKey.count(key)) {
      std::string nearest;
      for (const std::string& near :
           NearestKeys(key, std::vector<std::string>(held.begin(), held.end()), 5))
        nearest += (nearest.empty() ? "" : ", ") + Shown(near);
      source.Refusals.push_back(
          {source.Name, 0, "",
           "no golfer " + Shown(key) + " in it (--key " + key + ")" +
               (nearest.empty() ? "" : "; the nearest keys it holds: " + nearest) +
               "; golf-import --deleted --dry-run lists every golfer it holds"});
    }
  }
}
