// Any bytes as POSTED.LOG (and as POSTED.REC): reading never fails; a line is read the same
// whether its golfers are kept or only counted; and the listing and the board's changes come
// from the postings read.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/posting_history.h"
#include "records/posting_log.h"

namespace {

void Check(bool sound) {
  if (!sound) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PostingHistory history = ReadPostingLog(text);
  size_t postings = 0;
  for (const LoggedPosting& posting : history.Postings) {
    Check(posting.At + posting.Length <= text.size());
    const std::optional<PostingLine> whole =
        ReadPostingLine(text.substr(posting.At, posting.Length));
    Check(whole.has_value());
    Check(int(whole->Golfers.size() + whole->OldGolfers.size()) == posting.Entry.GolferCount);
    Check(whole->RoundCount == posting.Entry.RoundCount);
    // A line written again from what was read reads back the same.
    if (whole->KeepsRecords || whole->Does == PostingLine::Job::TakeBack) {
      const std::optional<PostingLine> again = ReadPostingLine(PostingLineText(*whole));
      Check(again && again->Golfers == whole->Golfers && again->FileName == whole->FileName);
    }
    // The input as POSTED.REC too: records joined or not, never a crash, and once joined each
    // golfer is the one the line names.
    PostingLine joined = *whole;
    if (!JoinKeptRecords(joined, text)) {
      Check(!joined.RecordsApart && joined.Golfers.size() == whole->Golfers.size());
      for (size_t g = 0; g < joined.Golfers.size(); ++g) {
        Check(joined.Golfers[g].Now.KeyName == whole->Golfers[g].Now.KeyName);
        Check(joined.Golfers[g].Added == whole->Golfers[g].Added);
      }
    }
    postings += posting.Entry.Does != PostingLine::Job::TakeBack;
    Check(posting.Target < int(history.Postings.size()));
  }
  Check(ListPostings(text).size() == postings);
  LastHandicapChanges(text);
  return 0;
}
