#include "import/run_import.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "import/csv_reader.h"
#include "import/data_swap.h"
#include "import/deleted_reader.h"
#include "import/golfer_fields.h"
#include "import/json_reader.h"
#include "import/merge.h"
#include "text/failure.h"
#include "version.h"

namespace {

constexpr const char* Usage =
    "Usage: golf-import [--dry-run] [--replace] FILE\n"
    "       golf-import --deleted [--key KEY]... [--dry-run] [--replace] [FILE]\n";

constexpr const char* Help =
    "\n"
    "Adds golfers to GOLF.DAT in the current folder: from a CSV file with a header\n"
    "row or a JSON file as golf-export writes them (FILE, or - for standard input),\n"
    "or, with --deleted, golfers a purge removed, from DELETED.DTA (or FILE).\n"
    "Everything is checked first: with any refusal nothing is written, and every\n"
    "refusal is listed with its file, line and column.\n"
    "\n"
    "  --dry-run      check and say what would be done, one line a golfer; write\n"
    "                 nothing\n"
    "  --replace      a golfer whose key name is in GOLF.DAT already takes that\n"
    "                 record's place (otherwise it is refused)\n"
    "  --deleted      restore purged golfers from DELETED.DTA\n"
    "  --key KEY      with --deleted: only this golfer (may be given again)\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "CSV columns are found by name: KeyName, Date, LastName, FirstName, Marked,\n"
    "TotalScores, Score1 and CourseRating1 to Score20 and CourseRating20; KeyName,\n"
    "or LastName and FirstName, are needed. The handicap is worked out by golf's\n"
    "own calculation. golf must not be running on the folder.\n"
    "\n"
    "Exit status: 0 done, 1 refused (nothing written), 2 a usage error or a file\n"
    "that cannot be read or written.\n"
    "\n"
    "See golf-import(1).\n";

constexpr int DryRunOption = 1001;
constexpr int ReplaceOption = 1002;
constexpr int DeletedOption = 1003;
constexpr int KeyOption = 1004;

// A club's file is small; this keeps a wrong file (a disk image) from filling the memory.
constexpr size_t LargestInput = 64u << 20;

struct Request {
  bool DryRun = false;
  bool Replace = false;
  bool Deleted = false;
  std::vector<std::string> Keys;
  std::string Path;
};

int UsageError(std::ostream& err, const std::string& message) {
  err << "golf-import: " << message << "\n" << Usage << "Try \"golf-import --help\" for more.\n";
  return 2;
}

std::string RefusedArgument(char** argv) {
  if (optopt == 0 || optopt == 'h' || optopt == 'V' || optopt > 255) return argv[optind - 1];
  return std::string("-") + static_cast<char>(optopt);
}

// The whole input; nothing, with the reason, when it cannot be read.
std::optional<std::string> ReadInput(const std::string& path, std::istream& in, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::string("cannot read standard input");
    if (text.size() > LargestInput) return std::string("standard input is too large for a club");
    return std::nullopt;
  }
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return path + " is a folder, not a file";
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char chunk[65536];
  while (true) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      return "cannot read " + path + ": " + std::strerror(error);
    }
    if (n == 0) break;
    text.append(chunk, size_t(n));
    if (text.size() > LargestInput) {
      close(fd);
      return path + " is too large for a club's golfers";
    }
  }
  close(fd);
  return std::nullopt;
}

bool LooksLikeJson(const std::string& text) {
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  at = text.find_first_not_of(" \t\r\n", at);
  return at != std::string::npos && text[at] == '[';
}

ImportSource ReadSource(const Request& request, const std::string& text) {
  ImportSource source;
  source.Name = request.Path == "-" ? "(standard input)" : request.Path;
  if (request.Deleted) {
    ReadDeletedGolfers(text, request.Keys, source);
  } else if (LooksLikeJson(text)) {
    ReadJsonGolfers(text, source);
  } else {
    ReadCsvGolfers(text, source);
  }
  return source;
}

std::string Golfers(int n) {
  return std::to_string(n) + (n == 1 ? " golfer" : " golfers");
}

// Every line the run has to say, in the order of the input.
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

struct Report {
  struct Entry {
    long Line;
    bool ToOut;
    std::string Text;
  };
  std::vector<Entry> Entries;

  void Finding(const ::Finding& f, bool note) {
    std::string text = "golf-import: " + f.File;
    if (f.Line > 0) text += ':' + std::to_string(f.Line);
    text += note ? ": note: " : ": ";
    if (!f.Column.empty()) text += f.Column + ": ";
    Entries.push_back({f.Line, false, text + f.Message});
  }

  void Print(std::ostream& out, std::ostream& err) {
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
};

void Describe(Report& report, const ImportSource& source, const MergeResult& merge,
              const DataRead& data, bool dryRun, bool deleted) {
  if (dryRun) {
    for (const GolferOutcome& outcome : merge.Outcomes) {
      std::string text = source.Name + ":" + std::to_string(outcome.Line) + ": ";
      if (!outcome.Key.empty()) text += outcome.Key + ": ";
      switch (outcome.Result) {
        case GolferOutcome::Kind::Added:
          text += std::string(deleted ? "would be restored" : "would be added") + " as record " +
                  std::to_string(outcome.RecordNumber);
          break;
        case GolferOutcome::Kind::Replaced:
          text += "would replace record " + std::to_string(outcome.RecordNumber);
          break;
        case GolferOutcome::Kind::Refused:
          text += "refused";
          break;
      }
      report.Entries.push_back({outcome.Line, true, text});
    }
  }
  for (const Finding& f : source.Notes) report.Finding(f, true);
  for (const Finding& f : source.Refusals) report.Finding(f, false);
  for (const Finding& f : merge.Refusals) report.Finding(f, false);
  if (data.TailBytes > 0) {
    report.Finding({"GOLF.DAT", 0, "",
                    "it ends in " + std::to_string(data.TailBytes) +
                        " bytes that are not a whole record; the new file leaves them out"},
                   true);
  }
}

size_t RefusalCount(const ImportSource& source, const MergeResult& merge) {
  return source.Refusals.size() + merge.Refusals.size();
}

// Output that could not be written (a full disk, a closed pipe) must not pass for success.
int Finish(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (!out) {
    err << "golf-import: cannot write the output\n";
    return 2;
  }
  return status;
}

int Refused(std::ostream& err, size_t refusals, size_t held) {
  err << "golf-import: " << refusals << (refusals == 1 ? " refusal" : " refusals")
      << "; nothing was written (GOLF.DAT holds " << held << ")\n";
  return 1;
}

int ImportGolfers(const Request& request, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string text;
  if (auto problem = ReadInput(request.Path, in, text)) {
    err << "golf-import: " << *problem << "\n";
    return 2;
  }
  ImportSource source = ReadSource(request, text);

  DataRead data = LookAtDataFile();
  if (data.Problem != DataProblem::None) {
    err << "golf-import: " << data.Message << "\n";
    return data.Problem == DataProblem::TooMany ? 1 : 2;
  }
  MergeResult merge = MergeGolfers(data.Records, source, request.Replace);
  const char* added = request.Deleted ? " restored, " : " added, ";
  Report report;
  Describe(report, source, merge, data, request.DryRun, request.Deleted);
  report.Print(out, err);
  if (RefusalCount(source, merge) > 0) {
    return Refused(err, RefusalCount(source, merge), data.Records.size());
  }
  if (request.DryRun) {
    err << "golf-import: dry run: " << Golfers(merge.Added) << " would be" << added
        << merge.Replaced << " replaced; GOLF.DAT would hold " << merge.Records.size()
        << "; nothing was written\n";
    return Finish(out, err, 0);
  }
  if (merge.Added == 0 && merge.Replaced == 0) {
    err << "golf-import: " << Golfers(0) << added << "0 replaced; GOLF.DAT unchanged, holds "
        << data.Records.size() << "\n";
    return 0;
  }

  // Again under the lock: golf may have changed the file since it was looked at.
  LockedData locked;
  DataRead current = LockDataFile(locked);
  if (current.JournalNotice) err << "golf-import: " << *current.JournalNotice << "\n";
  if (current.Problem != DataProblem::None) {
    ReleaseDataFile(locked);
    if (current.Problem == DataProblem::InUse) {
      // A reader's lock is not golf's: the user waits for whatever holds it.
      const bool golf = current.Message.find("copy of golf") != std::string::npos;
      err << "golf-import: " << current.Message
          << " Nothing was imported; run golf-import again once "
          << (golf ? "golf" : "that program") << " has ended.\n";
      return 1;
    }
    err << "golf-import: " << current.Message << "\n";
    return current.Problem == DataProblem::TooMany ? 1 : 2;
  }
  if (current.Records != data.Records) {
    merge = MergeGolfers(current.Records, source, request.Replace);
    if (!merge.Refusals.empty()) {
      Report again;
      for (const Finding& f : merge.Refusals) again.Finding(f, false);
      again.Print(out, err);
      ReleaseDataFile(locked);
      return Refused(err, merge.Refusals.size(), current.Records.size());
    }
  }
  try {
    ReplaceDataFile(locked, merge.Records);
  } catch (const Failure& failure) {
    ReleaseDataFile(locked);
    const bool done = failure.Place.find("after the rename") != std::string::npos;
    err << "golf-import: " << failure.Message << " " << failure.Place
        << (done ? "; the new GOLF.DAT is in place" : "; GOLF.DAT has not been changed") << "\n";
    return 2;
  }
  ReleaseDataFile(locked);
  err << "golf-import: " << Golfers(merge.Added) << added << merge.Replaced
      << " replaced; GOLF.DAT now holds " << merge.Records.size() << "\n";
  return 0;
}

}  // namespace

int RunImport(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  static const option Options[] = {{"dry-run", no_argument, nullptr, DryRunOption},
                                   {"replace", no_argument, nullptr, ReplaceOption},
                                   {"deleted", no_argument, nullptr, DeletedOption},
                                   {"key", required_argument, nullptr, KeyOption},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
  Request request;
  bool help = false;
  bool version = false;
  opterr = 0;
  optind = 0;
  while (true) {
    int option = getopt_long(argc, argv, "hV", Options, nullptr);
    if (option == -1) break;
    if (option == 'h') {
      help = true;
    } else if (option == 'V') {
      version = true;
    } else if (option == DryRunOption) {
      request.DryRun = true;
    } else if (option == ReplaceOption) {
      request.Replace = true;
    } else if (option == DeletedOption) {
      request.Deleted = true;
    } else if (option == KeyOption) {
      request.Keys.push_back(optarg);
    } else if (option == '?' && optopt == KeyOption) {
      return UsageError(err, "--key needs a key name");
    } else {
      return UsageError(err, "unknown argument \"" + RefusedArgument(argv) + "\"");
    }
  }
  if (help) {
    out << Usage << Help;
    return Finish(out, err, 0);
  }
  if (version) {
    out << GolfVersionText("golf-import");
    return Finish(out, err, 0);
  }
  if (argc - optind > 1) {
    return UsageError(
        err, std::string("one file at a time; \"") + argv[optind + 1] + "\" is one too many");
  }
  if (!request.Keys.empty() && !request.Deleted)
    return UsageError(err, "--key goes with --deleted");
  for (const std::string& key : request.Keys) {
    if (KeyAsCompared(key).empty()) return UsageError(err, "--key needs a key name");
  }
  if (optind < argc) {
    request.Path = argv[optind];
  } else if (request.Deleted) {
    request.Path = "DELETED.DTA";
  } else {
    return UsageError(err, "say which file to import (- for standard input)");
  }
  return ImportGolfers(request, in, out, err);
}
