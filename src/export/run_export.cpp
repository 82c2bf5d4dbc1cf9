#include "export/run_export.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "export/export_formats.h"
#include "files/whole_file.h"
#include "records/golfer_record.h"
#include "records/program_files.h"

namespace {

// The options' ids: format n is FormatOption + n.
constexpr int FormatOption = 1000;
constexpr int BomOption = 2001;
constexpr int TitleOption = 2002;
constexpr int ByOption = 2003;

// The date the page is made: SOURCE_DATE_EPOCH (in UTC) where it is set, as reproducible builds
// have it, else today here.
std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  long long fixed = epoch != nullptr && *epoch != '\0' ? std::strtoll(epoch, &end, 10) : -1;
  if (fixed >= 0 && end != nullptr && *end == '\0') {
    now = static_cast<std::time_t>(fixed);
    gmtime_r(&now, &parts);
  } else {
    localtime_r(&now, &parts);
  }
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::string UsageLine() {
  std::string line = "Usage: golf-export [-C DIR]";
  const char* between = " ";
  for (const ExportFormat& format : ExportFormats()) {
    line += between;
    line += format.Synopsis;
    between = " | ";
  }
  return line + " [FILE]\n";
}

std::string HelpText() {
  std::string text =
      "\n"
      "Reads a golf data file (GOLF.DAT in the current folder unless FILE is given)\n"
      "without changing it or locking it, so golf may be running on it meanwhile.\n"
      "\n";
  for (const ExportFormat& format : ExportFormats()) text += format.Help;
  text +=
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
    CommandLine made{"golf-export", UsageLine(), HelpText(), {}, 1};
    const auto formats = ExportFormats();
    for (size_t n = 0; n < formats.size(); ++n) {
      made.Options.push_back({formats[n].Option, 0, FormatOption + static_cast<int>(n)});
    }
    made.Options.push_back({"bom", 0, BomOption});
    made.Options.push_back({"title", 0, TitleOption, "a value"});
    made.Options.push_back({"by", 0, ByOption, "a value"});
    return made;
  }();
  return line;
}

// What the options ask for: the format and the job; or the usage error they make.
struct ExportRequest {
  const ExportFormat* Format = nullptr;
  ExportJob Job;
  std::string Problem;
};

// One option into the request; false, with the problem, when it cannot be taken.
bool TakeOption(const GivenOption& option, ExportRequest& request, bool& boardOptions) {
  const auto formats = ExportFormats();
  if (option.Id == BomOption) {
    request.Job.ByteOrderMark = true;
  } else if (option.Id == TitleOption) {
    request.Job.Board.Title = option.Value;
    boardOptions = true;
  } else if (option.Id == ByOption) {
    if (option.Value != "name" && option.Value != "handicap") {
      request.Problem = "--by takes name or handicap, not \"" + option.Value + "\"";
      return false;
    }
    request.Job.Board.ByHandicap = option.Value == "handicap";
    boardOptions = true;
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
  }
  request.Job.Path = given.Operands.empty() ? DataFileName : given.Operands[0];
  // The data file is read by name as a regular file; a pipe could not be checked or read again.
  if (request.Problem.empty() && request.Job.Path == "-") {
    request.Problem = "\"-\" is no data file: standard input is not read (a file named - is ./-)";
  }
  return request;
}

// A data file is small; this keeps a wrong file (a disk image) from filling the memory.
constexpr size_t LargestData = 64u << 20;

int Export(const ExportFormat& format, ExportJob& job, std::ostream& out, std::ostream& err) {
  // Read without a lock and never written, so a copy of golf may work on the file meanwhile;
  // a FIFO given by mistake is refused instead of waited on.
  WholeFile file = ReadWholeFile(job.Path, {LargestData, true, true});
  if (file.Problem != ReadProblem::None) {
    err << "golf-export: "
        << (file.Problem == ReadProblem::TooLarge
                ? job.Path + " is too large for a club's data file"
                : ReadProblemText(job.Path, file))
        << "\n";
    return 2;
  }
  job.Out = &out;
  format.Start(job);
  const size_t whole = file.Bytes.size() / GolferRecordLength;
  for (size_t n = 0; n < whole; ++n) {
    RecordBytes bytes{};
    std::copy_n(file.Bytes.begin() + long(n * GolferRecordLength), GolferRecordLength,
                bytes.begin());
    format.Record(job, (long long)(n + 1), DecodeRecord(bytes));
  }
  job.RecordsRead = (long long)whole;
  job.TailBytes = file.Bytes.size() % GolferRecordLength;
  return FinishOutput(ExportCommandLine(), out, err, format.End(job));
}

}  // namespace

int RunExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const CommandLine& line = ExportCommandLine();
  ReadArguments read = ReadCommandLine(line, argc, argv, out, err);
  if (read.Exit) return *read.Exit;
  ExportRequest request = ReadRequest(read.Given);
  if (!request.Problem.empty()) return UsageError(line, err, request.Problem);
  request.Job.Board.MadeOn = Today();
  return Export(*request.Format, request.Job, out, err);
}
