/*
 * Works out the new GOLF.DAT in memory: a copy of the old records, changed golfer by golfer in
 * input order. Old records keep their numbers and additions go to the end. Records is filled even
 * when golfers are refused, so a caller has to look at Refusals before using it.
 */
#include "import/merge.h"

#include <map>

#include "import/golfer_fields.h"
#include "records/key_index.h"
#include "text/cp437.h"

MergeResult MergeGolfers(const std::vector<GolferRecord>& existing, const ImportSource& source,
                         bool replace) {
  MergeResult result;
  result.Records = existing;
  // A key may stand for several old records; their positions, counted from 0, stay in file order.
  std::map<std::string, std::vector<size_t>> byKey;
  for (size_t i = 0; i < existing.size(); ++i)
    byKey[KeyAsCompared(existing[i].KeyName)].push_back(i);

  for (const ImportGolfer& golfer : source.Golfers) {
    GolferOutcome outcome;
    outcome.Line = golfer.Line;
    outcome.Key = Cp437ToUtf8(golfer.Key);
    auto refuse = [&](const std::string& message) {
      result.Refusals.push_back({source.Name, golfer.Line, "", message});
    };
    // The outcome starts as Refused with record number 0, and the refusing branches below leave it
    // so too.
    if (golfer.Refused) {
      result.Outcomes.push_back(outcome);
      continue;
    }
    auto found = byKey.find(golfer.Key);
    if (found == byKey.end()) {
      result.Records.push_back(golfer.Record);
      outcome.Result = GolferOutcome::Kind::Added;
      outcome.RecordNumber = int(result.Records.size());
      ++result.Added;
    } else if (!replace) {
      refuse("\"" + outcome.Key + "\" is in GOLF.DAT already (record " +
             std::to_string(found->second.front() + 1) + "); --replace puts this one in its place");
    } else if (found->second.size() > 1) {
      refuse("\"" + outcome.Key + "\" is in GOLF.DAT more than once (records " +
             std::to_string(found->second[0] + 1) + " and " + std::to_string(found->second[1] + 1) +
             "); golf-export --check shows the file's faults");
    } else {
      size_t at = found->second.front();
      GolferRecord record = golfer.Record;
      // Has to come before the assignment below, which overwrites the old reserved bytes.
      if (!golfer.HasReserved) record.Reserved = result.Records[at].Reserved;
      result.Records[at] = record;
      outcome.Result = GolferOutcome::Kind::Replaced;
      outcome.RecordNumber = int(at + 1);
      ++result.Replaced;
    }
    result.Outcomes.push_back(outcome);
  }
  if (result.Records.size() > size_t(IndexCapacity)) {
    result.Refusals.push_back({source.Name, 0, "",
                               std::to_string(result.Records.size()) +
                                   " golfers in all, more than the " +
                                   std::to_string(IndexCapacity) + " golf can hold"});
  }
  return result;
}
