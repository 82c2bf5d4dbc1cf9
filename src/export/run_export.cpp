#include "export/run_export.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "export/club_names.h"
#include "export/export_formats.h"
#include "files/whole_file.h"
#include "records/golfer_record.h"
#include "records/journal.h"
#include "records/posting_history.h"
#include "records/program_files.h"
#include "text/cp437.h"

namespace {

// The options' ids: format n is FormatOption + n.
constexpr int FormatOption = 1000;
constexpr int BomOption = 2001;
constexpr int TitleOption = 2002;
constexpr int ByOption = 2003;
constexpr int ClubOption = 2004;
constexpr int CommitteeOption = 2005;

std::string UsageLine() {
  std::string line = "Usage: golf-export [-C DIR]";
  const char* between = " ";
  for (const ExportFormat& format : ExportFormats()) {
    line += between;
    line += format.Synopsis;
    between = " | ";
  }
  return line + " [--club NAME]... [FILE...]\n";
}

std::string HelpText() {
  std::string text =
      "\n"
      "Reads a golf data file (GOLF.DAT in the current folder unless FILE is given)\n"
      "without changing it or locking it, so golf may be running on it meanwhile.\n"
      "Several files (not with --check) make one output with a Club column.\n"
      "\n";
  for (const ExportFormat& format : ExportFormats()) text += format.Help;
  text +=
      "  --club NAME    the club of a file, once for each file in their order\n"
      "                 (default: the name of the file's folder)\n"
      "  -C DIR         work in DIR, as if started there: FILE is taken from it\n"
      "  -h, --help     show this help and end\n"
      "  -V, --version  show the version and end\n"
      "\n"
      "Texts are written in UTF-8 without their trailing blanks. Beside the stored\n"
      "handicap stands the handicap recomputed from the record's scores.\n"
      "\n"
      "Exit status: 0 done (for --check: the file is sound), 1 --check found\n"
      "something, 2 a usage error, a file that cannot be read, or output that\n"
      "cannot be written.\n"
      "\n"
      "See golf-export(1).\n";
  return text;
}

// "--csv, --json and --check" (or "or"): every format's option.
std::string FormatList(const char* lastJoin) {
  std::string list;
  const auto formats = ExportFormats();
  for (size_t n = 0; n < formats.size(); ++n) {
    if (n > 0) list += n + 1 == formats.size() ? lastJoin : ", ";
    list += "--";
    list += formats[n].Option;
  }
  return list;
}

const CommandLine& ExportCommandLine() {
  static const CommandLine line = [] {
    CommandLine made{
        "golf-export", UsageLine(), HelpText(), {}, std::numeric_limits<size_t>::max()};
    const auto formats = ExportFormats();
    for (size_t n = 0; n < formats.size(); ++n) {
      made.Options.push_back({formats[n].Option, 0, FormatOption + static_cast<int>(n)});
    }
    made.Options.push_back({"bom", 0, BomOption});
    made.Options.push_back({"title", 0, TitleOption, "a value"});
    made.Options.push_back({"by", 0, ByOption, "a value"});
    made.Options.push_back({"club", 0, ClubOption, "a value"});
    made.Options.push_back({"committee", 0, CommitteeOption});
    return made;
  }();
  return line;
}

// What the options ask for: the format and the job; or the usage error they make.
struct ExportRequest {
  const ExportFormat* Format = nullptr;
  ExportJob Job;
  std::vector<std::string> Clubs;  // --club, in the order given
  std::string Problem;
};

// One option into the request; false, with the problem, when it cannot be taken.
bool TakeOption(const GivenOption& option, ExportRequest& request, bool& boardOptions) {
  const auto formats = ExportFormats();
  if (option.Id == BomOption) {
    request.Job.ByteOrderMark = true;
  } else if (option.Id == TitleOption) {
    if (!IsShownText(option.Value)) {
      request.Problem = "--title takes UTF-8 text without control characters";
      return false;
    }
    request.Job.Board.Title = option.Value;
    boardOptions = true;
  } else if (option.Id == ByOption) {
    if (option.Value == "name") {
      request.Job.Board.Order = BoardOrder::Name;
    } else if (option.Value == "handicap") {
      request.Job.Board.Order = BoardOrder::Handicap;
    } else if (option.Value == "club") {
      request.Job.Board.Order = BoardOrder::Club;
    } else {
      request.Problem = "--by takes name, handicap or club, not \"" + option.Value + "\"";
      return false;
    }
    boardOptions = true;
  } else if (option.Id == ClubOption) {
    if (option.Value.empty()) {
      request.Problem = "--club needs a name, not an empty text";
      return false;
    }
    if (!IsShownText(option.Value)) {
      request.Problem = "--club takes UTF-8 text without control characters";
      return false;
    }
    request.Clubs.push_back(option.Value);
  } else if (option.Id == CommitteeOption) {
    request.Job.Board.Committee = true;
  } else {
    const ExportFormat* format = &formats[option.Id - FormatOption];
    if (request.Format != nullptr && request.Format != format) {
      request.Problem = FormatList(" and ") + " go one at a time";
      return false;
    }
    request.Format = format;
  }
  return true;
}

ExportRequest ReadRequest(const ParsedArguments& given) {
  ExportRequest request;
  bool boardOptions = false;
  for (const GivenOption& option : given.Options) {
    if (!TakeOption(option, request, boardOptions)) return request;
  }
  const ExportFormat* chosen = request.Format;
  if (chosen == nullptr) {
    request.Problem = "say what to do: " + FormatList(" or ");
  } else if (request.Job.ByteOrderMark && std::string_view(chosen->Option) != "csv") {
    request.Problem = "--bom goes with --csv";
  } else if (boardOptions && std::string_view(chosen->Option) != "html") {
    request.Problem = "--title and --by go with --html";
  } else if (request.Job.Board.Committee && std::string_view(chosen->Option) != "html") {
    request.Problem = "--committee goes with --html";
  }
  if (!request.Problem.empty()) return request;
  ExportJob& job = request.Job;
  job.Paths = given.Operands;
  if (job.Paths.empty()) job.Paths.push_back(DataFileName);
  const std::vector<std::string>& clubs = request.Clubs;
  if (std::string_view(chosen->Option) == "check") {
    if (job.Paths.size() > 1) {
      request.Problem =
          "--check takes one file at a time; \"" + job.Paths[1] + "\" is one too many";
    } else if (!clubs.empty()) {
      request.Problem = "--club does not go with --check";
    }
  } else if (!clubs.empty() && clubs.size() != job.Paths.size()) {
    request.Problem =
        std::to_string(job.Paths.size()) + (job.Paths.size() == 1 ? " file and " : " files and ") +
        std::to_string(clubs.size()) + " --club: one --club for each file, in their order";
  }
  for (const std::string& path : job.Paths) {
    // The data file is read by name as a regular file; a pipe could not be checked or read again.
    if (request.Problem.empty() && path == "-") {
      request.Problem = "\"-\" is no data file: standard input is not read (a file named - is ./-)";
    }
  }
  // One file keeps every output as it was, without a Club column, unless a --club asks for one.
  job.Clubs = clubs;
  if (clubs.empty() && job.Paths.size() > 1) {
    for (const std::string& path : job.Paths) {
      job.Clubs.push_back(FolderName(path));
      if (request.Problem.empty() && !IsShownText(job.Clubs.back())) {
        request.Problem = "the folder of \"" + path +
                          "\" has a name that is not UTF-8 text without control characters; "
                          "name its club with --club";
      }
    }
  }
  return request;
}

// The records of a piece read again until two reads agree: the most that fit in 64 KiB. A write
// of golf's takes far less than a read of a piece, so a few tries suffice while golf works; a
// file that never reads twice alike is being rewritten without pause.
constexpr size_t SteadyPieceRecords = 65536 / GolferRecordLength;
constexpr int SteadyReadTries = 20;

// The record golf's journal names, when it is there and the record lies in the piece read from
// offset: a write caught half done (each sector the old image or the new) is given as it was
// before the write, as golf's next start would put it back were the write cut off.
void SettleRewrite(const std::string& journalName, int64_t offset, std::string& piece) {
  WholeFile journal = ReadWholeFile(journalName, {size_t(JournalLength), true, false});
  if (journal.Problem != ReadProblem::None) return;
  std::optional<JournalEntry> entry =
      ReadJournal(reinterpret_cast<const uint8_t*>(journal.Bytes.data()), journal.Bytes.size());
  if (!entry || !entry->NewImage) return;
  const int64_t recordOffset = int64_t(entry->RecordNumber - 1) * int64_t(GolferRecordLength);
  const int64_t at = recordOffset - offset;
  if (at < 0 || at + int64_t(GolferRecordLength) > int64_t(piece.size())) return;
  RecordBytes record{};
  std::copy_n(piece.begin() + at, GolferRecordLength, record.begin());
  if (record == *entry->NewImage || !WrittenByJournalledWrite(*entry, record, recordOffset)) return;
  std::copy(entry->OldImage.begin(), entry->OldImage.end(), piece.begin() + at);
}

// One file a record at a time, so that a file of any size costs no more memory than a small one;
// false, with the message said, when it cannot be read.
bool ExportFile(const ExportFormat& format, ExportJob& job, std::ostream& out, std::ostream& err) {
  std::string partial;  // a record's first bytes, at the end of one piece
  long long records = 0;
  auto give = [&](const char* at) {
    RecordBytes bytes{};
    std::copy_n(at, GolferRecordLength, bytes.begin());
    ++job.Written;
    format.Record(job, ++records, DecodeRecord(bytes));
  };
  // golf may be rewriting a record meanwhile: each piece of whole records is read until two
  // reads agree, and the record golf's journal names is given old or new, so that every record
  // is given as one version, never half of each.
  const std::string journal = JournalNameFor(job.Path);
  WholeFile file = ReadSteadyPieces(
      job.Path, {0, true, true}, SteadyPieceRecords * GolferRecordLength, SteadyReadTries,
      [&](int64_t offset, std::string& piece) { SettleRewrite(journal, offset, piece); },
      [&](std::string_view piece) {
        while (!piece.empty() && !job.Enough) {
          if (partial.empty() && piece.size() >= GolferRecordLength) {
            give(piece.data());
            piece.remove_prefix(GolferRecordLength);
            continue;
          }
          const size_t wanted = std::min(GolferRecordLength - partial.size(), piece.size());
          partial.append(piece.substr(0, wanted));
          piece.remove_prefix(wanted);
          if (partial.size() == GolferRecordLength) {
            give(partial.data());
            partial.clear();
          }
        }
        return !job.Enough;
      });
  if (file.Problem != ReadProblem::None) {
    out.flush();
    err << "golf-export: " << ReadProblemText(job.Path, file) << "\n";
    return false;
  }
  job.RecordsRead = records;
  job.TailBytes = partial.size();
  return true;
}

// The postings of the club whose data file is at path, from the POSTED.LOG beside it: none where
// there is no log. A log that cannot be read costs the board its changes, not the page.
ClubHistory ReadHistory(const std::string& path, std::ostream& err) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::string log = (folder / PostingLogName).string();
  WholeFile file = ReadWholeFile(log, {LargestPostingLog, true, true});
  if (file.Problem == ReadProblem::Missing) return {};
  if (file.Problem != ReadProblem::None) {
    err << "golf-export: " << ReadProblemText(log, file)
        << "; the board shows no changes of handicap for " << path << "\n";
    return {};
  }
  const PostingHistory history = ReadPostingLog(file.Bytes);
  return {LastHandicapChanges(history, file.Bytes), ListPostings(history)};
}

// Every file is opened before anything is written, so that a file missing from a county's list
// gives no output at all; then each is read as it is written.
int Export(const ExportFormat& format, ExportJob& job, bool named, std::ostream& out,
           std::ostream& err) {
  for (const std::string& path : job.Paths) {
    // Read without a lock and never written, so a copy of golf may work on the file meanwhile;
    // a FIFO given by mistake is refused instead of waited on.
    WholeFile file =
        ReadFileInPieces(path, {0, true, true}, [](std::string_view) { return false; });
    if (file.Problem == ReadProblem::Missing && !named) {
      std::error_code error;
      const std::filesystem::path here = std::filesystem::current_path(error);
      err << "golf-export: no " << DataFileName << " in " << (error ? "." : here.string())
          << "; name the club's folder with -C DIR, or its data file as FILE\n";
      return ExitFileProblem;
    }
    if (file.Problem != ReadProblem::None) {
      err << "golf-export: " << ReadProblemText(path, file) << "\n";
      return ExitFileProblem;
    }
  }
  if (std::string_view(format.Option) == "html") {
    for (const std::string& path : job.Paths) job.History.push_back(ReadHistory(path, err));
  }
  job.Out = &out;
  job.Err = &err;
  format.Start(job);
  for (size_t club = 0; club < job.Paths.size() && !job.Enough; ++club) {
    job.Club = static_cast<int>(club);
    job.Path = job.Paths[club];
    if (!ExportFile(format, job, out, err)) return ExitFileProblem;
  }
  return FinishOutput(ExportCommandLine(), out, err, format.End(job));
}

}  // namespace

int RunExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const CommandLine& line = ExportCommandLine();
  ReadArguments read = ReadCommandLine(line, argc, argv, out, err);
  if (read.Exit) return *read.Exit;
  ExportRequest request = ReadRequest(read.Given);
  if (!request.Problem.empty()) return UsageError(line, err, request.Problem);
  std::string clockNote;
  request.Job.Board.Made = MadeAtNow(clockNote);
  if (!clockNote.empty()) err << "golf-export: " << clockNote << "\n";
  return Export(*request.Format, request.Job, !read.Given.Operands.empty(), out, err);
}
