// What golf-import says, as the terminal may be sent it, and the check that it was written.

#include "import/import_report.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "import/golfer_changes.h"
#include "records/program_files.h"

namespace {

// A message as the terminal may be sent it: the input's control bytes (an Esc would start a
// terminal sequence, a line end would split the message), the C1 controls and bytes that are not
// UTF-8 are written as \xNN.
std::string Shown(const std::string& text) {
  std::string out;
  auto escape = [&out](unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
  };
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) {
        escape(lead);
      } else {
        out += static_cast<char>(lead);
      }
      ++i;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    bool sound = length > 0 && lead < 0xF5 && i + length <= text.size();
    for (size_t k = 1; sound && k < length; ++k)
      sound = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // Overlong three- and four-byte forms are caught by their second byte; C1 is U+0080-U+009F.
    if (sound && length == 3 && lead == 0xE0)
      sound = static_cast<unsigned char>(text[i + 1]) >= 0xA0;
    if (sound && length == 4 && lead == 0xF0)
      sound = static_cast<unsigned char>(text[i + 1]) >= 0x90;
    if (sound && length == 2 && lead == 0xC2)
      sound = static_cast<unsigned char>(text[i + 1]) >= 0xA0;
    if (!sound) {
      // A C1 control is two bytes, both shown; anything else that is not UTF-8, byte by byte.
      const size_t bytes = (length == 2 && lead == 0xC2 && i + 1 < text.size()) ? 2 : 1;
      for (size_t k = 0; k < bytes; ++k) escape(static_cast<unsigned char>(text[i + k]));
      i += bytes;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
  return out;
}

}  // namespace

void ImportReport::Finding(const ::Finding& f, bool note) {
  std::string text = "golf-import: " + f.File;
  if (f.Line > 0) text += ':' + std::to_string(f.Line);
  text += note ? ": note: " : ": ";
  if (!f.Golfer.empty()) text += f.Golfer + ": ";
  if (!f.Column.empty()) text += f.Column + ": ";
  Entries.push_back({f.Line, false, text + f.Message});
}

void ImportReport::Print(std::ostream& out, std::ostream& err) {
  // Findings of the file as a whole come last, after the golfers.
  std::stable_sort(Entries.begin(), Entries.end(), [](const Entry& a, const Entry& b) {
    return (a.Line == 0 ? LONG_MAX : a.Line) < (b.Line == 0 ? LONG_MAX : b.Line);
  });
  for (const Entry& entry : Entries) {
    if (entry.ToOut) {
      out << Shown(entry.Text) << "\n";
    } else {
      out.flush();
      err << Shown(entry.Text) << "\n";
    }
  }
  out.flush();
}

namespace {

std::string GolferLine(const ImportSource& source, const GolferOutcome& outcome) {
  std::string text = source.Name + ":" + std::to_string(outcome.Line) + ": ";
  if (!outcome.Key.empty()) text += outcome.Key + ": ";
  return text;
}

std::string Record(int number) {
  return "record " + std::to_string(number);
}

}  // namespace

void Describe(ImportReport& report, const ImportSource& source, const MergeResult& merge,
              const DataRead& data, bool dryRun, bool deleted) {
  if (dryRun) {
    for (const GolferOutcome& outcome : merge.Outcomes) {
      std::string text = GolferLine(source, outcome);
      // The record as it will stand, worked out only for the dry run that says it.
      const bool stored = outcome.RecordNumber > 0 &&
                          size_t(outcome.RecordNumber) <= merge.Records.size() &&
                          outcome.Result != GolferOutcome::Kind::Refused;
      const std::string summary =
          stored ? StoredSummary(merge.Records[size_t(outcome.RecordNumber - 1)]) : "";
      const std::string changes = outcome.Changes.empty() ? "nothing changes" : outcome.Changes;
      switch (outcome.Result) {
        case GolferOutcome::Kind::Added:
          text += std::string(deleted ? "would be restored" : "would be added") + " as " +
                  Record(outcome.RecordNumber) + ": " + summary;
          break;
        case GolferOutcome::Kind::Replaced:
          text += "would replace " + Record(outcome.RecordNumber) + ": " + changes + "; then " +
                  summary;
          break;
        case GolferOutcome::Kind::Updated:
          text +=
              "would update " + Record(outcome.RecordNumber) + ": " + changes + "; then " + summary;
          break;
        case GolferOutcome::Kind::Unchanged:
          text += Record(outcome.RecordNumber) +
                  " would stay as it is: the input gives nothing "
                  "that differs";
          break;
        case GolferOutcome::Kind::Skipped:
          text += "in GOLF.DAT already (" + Record(outcome.RecordNumber) +
                  "), left as it is (--skip-existing)";
          break;
        case GolferOutcome::Kind::Refused:
          text += "refused";
          break;
      }
      report.Entries.push_back({outcome.Line, true, text});
    }
  }
  for (const Finding& f : source.Notes) report.Finding(f, true);
  for (const Finding& f : merge.Notes) report.Finding(f, true);
  for (const Finding& f : source.Refusals) report.Finding(f, false);
  for (const Finding& f : merge.Refusals) report.Finding(f, false);
  if (data.TailBytes > 0) {
    report.Finding({DataFileName, 0, "",
                    "it ends in " + std::to_string(data.TailBytes) +
                        " bytes that are not a whole record; the new file leaves them out"},
                   true);
  }
}

void DescribeChanges(ImportReport& report, const ImportSource& source, const MergeResult& merge) {
  for (const GolferOutcome& outcome : merge.Outcomes) {
    const bool replaced = outcome.Result == GolferOutcome::Kind::Replaced;
    if (!replaced && outcome.Result != GolferOutcome::Kind::Updated) continue;
    report.Entries.push_back({outcome.Line, true,
                              GolferLine(source, outcome) + Record(outcome.RecordNumber) +
                                  (replaced ? " replaced: " : " updated: ") +
                                  (outcome.Changes.empty() ? "nothing changed" : outcome.Changes)});
  }
}
