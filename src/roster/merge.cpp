#include "roster/merge.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "records/key_index.h"
#include "roster/golfer_changes.h"
#include "sheets/golfer_fields.h"
#include "text/cp437.h"

namespace {

// The record there, with only what the input gives changed.
GolferRecord Updated(const GolferRecord& old, const ImportGolfer& golfer) {
  GolferRecord record = old;
  const GolferRecord& given = golfer.Record;
  if (golfer.Given.Date) record.Date = given.Date;
  if (golfer.Given.LastName) record.LastName = given.LastName;
  if (golfer.Given.FirstName) record.FirstName = given.FirstName;
  if (golfer.Given.Marked) record.Mark = given.Mark;
  if (golfer.Given.Rounds) {
    record.Rounds = given.Rounds;
    record.TotalScores = given.TotalScores;
  } else if (golfer.Given.TotalScores) {
    record.TotalScores = given.TotalScores;
  }
  if (golfer.Given.Rounds || golfer.Given.TotalScores) record.Handicap = WorkedOutHandicap(record);
  if (golfer.HasReserved) record.Reserved = given.Reserved;
  return record;
}

// The rounds posted to the golfer since the sheet was made: GOLF.DAT holds the sheet's rounds as
// its older ones, below rounds the sheet does not have (a sheet exported before a posting). 0
// when the stored rounds are not the sheet's with newer ones on top.
int PostedSince(const GolferRecord& stored, const ImportGolfer& golfer) {
  const int sheet = golfer.RoundsHeld;
  const int held = RoundsHeld(stored);
  if (sheet == 0) return 0;
  for (int since = 1; since < held; ++since) {
    // The sheet's oldest rounds may have gone past the twentieth.
    const int kept = std::min(sheet, RoundCount - since);
    if (held != since + kept) continue;
    if (golfer.Given.TotalScores && stored.TotalScores != golfer.Record.TotalScores + since)
      continue;
    bool below = true;
    for (int k = 0; k < kept && below; ++k)
      below = stored.Rounds[size_t(since + k)] == golfer.Record.Rounds[size_t(k)];
    if (below) return since;
  }
  return 0;
}

// A Handicap the input gives is only remarked on: golf works it out from the rounds.
void NoteHandicap(MergeResult& result, const ImportSource& source, const ImportGolfer& golfer,
                  const GolferRecord& stored, const std::string& name, bool roundsKept) {
  if (!golfer.Handicap) return;
  const FieldValue& given = *golfer.Handicap;
  NumberRead number = ReadCellNumber(given.Text, -32768, 32767);
  if (number.Number && number.Number->Value == stored.Handicap) return;
  const std::string handicap = std::to_string(stored.Handicap);
  std::string message = TrimmedCell(given.Text) + " in the file: golf works the handicap out from ";
  if (RoundsHeld(stored) == 0) {
    message += "rounds; " + name + " has none, so 0 is stored until scores are added";
  } else if (roundsKept) {
    message += "the rounds GOLF.DAT holds, which give " + handicap + "; " + handicap + " is kept";
  } else {
    message += "the rounds, which give " + handicap + "; " + handicap + " is stored";
  }
  result.Notes.push_back({source.Name, given.Line, given.Label, message, name});
}

// A golfer of the input whose key is in GOLF.DAT once, at record at + 1, replaced or updated.
void MergeExisting(MergeResult& result, const ImportSource& source, const ImportGolfer& golfer,
                   size_t at, ExistingGolfer existingGolfer, GolferOutcome& outcome) {
  const GolferRecord& old = result.Records[at];
  GolferRecord record;
  if (existingGolfer == ExistingGolfer::Update) {
    record = Updated(old, golfer);
  } else {
    record = golfer.Record;
    if (!golfer.HasReserved) record.Reserved = old.Reserved;
  }
  outcome.Changes = Changes(old, record);
  const bool roundsKept = existingGolfer == ExistingGolfer::Update && !golfer.Given.Rounds;
  NoteHandicap(result, source, golfer, record, outcome.Key, roundsKept);
  // A golfer replaced by the same record is not said to be replaced.
  if (record == old) {
    outcome.Result = GolferOutcome::Kind::Unchanged;
    ++result.Unchanged;
  } else if (existingGolfer == ExistingGolfer::Replace) {
    outcome.Result = GolferOutcome::Kind::Replaced;
    ++result.Replaced;
  } else {
    outcome.Result = GolferOutcome::Kind::Updated;
    ++result.Updated;
  }
  result.Records[at] = std::move(record);
}

// The refusals of names a golfer was found by only as written: said when that finds no golfer
// (a new golfer's names are stored as the command line asks), or one stored by other names.
void RefuseUnwritten(MergeResult& result, const ImportGolfer& golfer, const std::string& why) {
  for (const Finding& unwritten : golfer.Unwritten) {
    result.Refusals.push_back(unwritten);
    result.Refusals.back().Message += why;
  }
}

// Whether the names a golfer was found by as written are the ones stored, as keys compare.
bool StoredByTheseNames(const GolferRecord& stored, const ImportGolfer& golfer) {
  const GolferRecord& given = golfer.Record;
  return (!golfer.Given.LastName ||
          KeyAsCompared(stored.LastName) == KeyAsCompared(given.LastName)) &&
         (!golfer.Given.FirstName ||
          KeyAsCompared(stored.FirstName) == KeyAsCompared(given.FirstName));
}

// A golfer of the input whose key is in GOLF.DAT at the records found, as existingGolfer says.
void MergeFound(MergeResult& result, const ImportSource& source, const ImportGolfer& golfer,
                const std::vector<size_t>& found, ExistingGolfer existingGolfer,
                GolferOutcome& outcome) {
  auto refuse = [&](const std::string& message) {
    result.Refusals.push_back({source.Name, golfer.Line, "", message, outcome.Key});
  };
  const size_t at = found.front();
  outcome.RecordNumber = int(at + 1);
  if (existingGolfer == ExistingGolfer::Refuse) {
    refuse("in GOLF.DAT already (record " + std::to_string(at + 1) +
           "); --update changes only the fields the input gives, --replace puts this one in "
           "its place, --skip-existing leaves it as it is");
  } else if (existingGolfer == ExistingGolfer::Skip) {
    outcome.Result = GolferOutcome::Kind::Skipped;
    ++result.Skipped;
  } else if (found.size() > 1) {
    refuse("in GOLF.DAT more than once (records " + std::to_string(found[0] + 1) + " and " +
           std::to_string(found[1] + 1) + "); golf-export --check shows the file's faults");
  } else if (const int since = existingGolfer == ExistingGolfer::Update && golfer.Given.Rounds
                                   ? PostedSince(result.Records[at], golfer)
                                   : 0) {
    refuse("the sheet is older than GOLF.DAT: " + std::to_string(since) +
           (since == 1 ? " round was" : " rounds were") + " posted since, above the sheet's " +
           std::to_string(golfer.RoundsHeld) + "; --update would drop " +
           (since == 1 ? "it" : "them") + ", --replace puts the sheet's back");
  } else if (!golfer.Unwritten.empty() && !StoredByTheseNames(result.Records[at], golfer)) {
    RefuseUnwritten(result, golfer,
                    " (record " + std::to_string(at + 1) + " has this key by other names)");
  } else if (!golfer.Unwritten.empty()) {
    // Found by its names as written, the golfer keeps them as stored.
    ImportGolfer found = golfer;
    found.Given.LastName = found.Given.FirstName = false;
    MergeExisting(result, source, found, at, existingGolfer, outcome);
  } else {
    MergeExisting(result, source, golfer, at, existingGolfer, outcome);
  }
}

}  // namespace

MergeResult MergeGolfers(const std::vector<GolferRecord>& existing, const ImportSource& source,
                         ExistingGolfer existingGolfer) {
  MergeResult result;
  result.Records.reserve(existing.size() + source.Golfers.size());
  result.Records = existing;
  result.Outcomes.reserve(source.Golfers.size());
  std::unordered_map<std::string, std::vector<size_t>> byKey;
  for (size_t i = 0; i < existing.size(); ++i)
    byKey[KeyAsCompared(existing[i].KeyName)].push_back(i);

  for (const ImportGolfer& golfer : source.Golfers) {
    GolferOutcome outcome;
    outcome.Line = golfer.Line;
    outcome.Key = golfer.Key.empty() ? golfer.Shown : Cp437ToUtf8(golfer.Key);
    const auto found = byKey.find(golfer.Key);
    if (golfer.Refused) {
      // Its findings say why; a new golfer's names too.
      if (found == byKey.end()) RefuseUnwritten(result, golfer, "");
    } else if (found != byKey.end()) {
      MergeFound(result, source, golfer, found->second, existingGolfer, outcome);
    } else if (!golfer.Unwritten.empty()) {
      RefuseUnwritten(result, golfer, "");
    } else {
      result.Records.push_back(golfer.Record);
      outcome.Result = GolferOutcome::Kind::Added;
      outcome.RecordNumber = int(result.Records.size());
      NoteHandicap(result, source, golfer, golfer.Record, outcome.Key, false);
      ++result.Added;
    }
    result.Outcomes.push_back(std::move(outcome));
  }
  if (result.Records.size() > size_t(IndexCapacity)) {
    result.Refusals.push_back({source.Name, 0, "",
                               std::to_string(result.Records.size()) +
                                   " golfers in all, more than the " +
                                   std::to_string(IndexCapacity) + " golf can hold"});
  }
  return result;
}

int RefusedGolfers(const MergeResult& merge) {
  int refused = 0;
  for (const GolferOutcome& outcome : merge.Outcomes)
    refused += outcome.Result == GolferOutcome::Kind::Refused ? 1 : 0;
  return refused;
}
