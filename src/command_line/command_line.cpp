#include "command_line/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "command_line/standard_output.h"
#include "version.h"

namespace {

constexpr int HelpOption = -1;
constexpr int VersionOption = -2;
constexpr int FolderOption = -3;

std::vector<OptionForm> AllOptions(const CommandLine& line) {
  std::vector<OptionForm> options = line.Options;
  options.push_back({"help", 'h', HelpOption});
  options.push_back({"version", 'V', VersionOption});
  options.push_back({nullptr, 'C', FolderOption, "a folder"});
  return options;
}

int CannotWrite(const CommandLine& line, std::ostream& err, int error) {
  err << line.Program << ": cannot write to standard output";
  if (error != 0) err << ": " << std::strerror(error);
  err << "\n";
  return ExitUsage;
}

// Why out failed: the output's own record of its failed write, wherever it came; else error,
// what errno said just after the step that failed.
int WhyFailed(const std::ostream& out, int error) {
  const int kept = WriteError(out);
  return kept != 0 ? kept : error;
}

// The answer to --help or --version.
int Answer(const CommandLine& line, std::ostream& out, std::ostream& err, const std::string& text) {
  errno = 0;  // what the failing write leaves says why
  out << text;
  if (out) out.flush();
  const int error = errno;
  return out ? ExitDone : CannotWrite(line, err, WhyFailed(out, error));
}

// "one file at a time; "b" is one too many", or for a program without operands the first one.
std::string TooManyOperands(const CommandLine& line, const std::vector<std::string>& operands) {
  const std::string& extra = operands[line.MostOperands];
  if (line.MostOperands == 0) return "unknown argument \"" + extra + "\"";
  std::string most =
      line.MostOperands == 1 ? "one file" : std::to_string(line.MostOperands) + " files";
  return most + " at a time; \"" + extra + "\" is one too many";
}

// Each -C in turn, as git and make take it: a relative DIR from the one before, and every
// relative path the program then uses from the last. An empty DIR leaves the folder as it is.
std::string EnterFolders(const std::vector<GivenOption>& options) {
  for (const GivenOption& option : options) {
    if (option.Id != FolderOption || option.Value.empty()) continue;
    if (chdir(option.Value.c_str()) != 0) {
      return "cannot enter the folder \"" + option.Value + "\": " + std::strerror(errno);
    }
  }
  return "";
}

}  // namespace

int UsageError(const CommandLine& line, std::ostream& err, const std::string& message) {
  err << line.Program << ": " << message << "\n"
      << line.Usage << "Try \"" << line.Program << " --help\" for more.\n";
  return ExitUsage;
}

int FinishOutput(const CommandLine& line, std::ostream& out, std::ostream& err, int status) {
  const bool failedEarlier = !out;
  errno = 0;  // what a failing flush leaves says why
  if (!failedEarlier) out.flush();
  const int error = failedEarlier ? 0 : errno;  // errno says why only when the flush failed
  return out ? status : CannotWrite(line, err, WhyFailed(out, error));
}

ReadArguments ReadCommandLine(const CommandLine& line, int argc, const char* const* argv,
                              std::ostream& out, std::ostream& err) {
  ReadArguments read;
  read.Given = ParseArguments(AllOptions(line), argc, argv);
  ParsedArguments& given = read.Given;
  if (given.Problem.empty() && given.Operands.size() > line.MostOperands) {
    given.Problem = TooManyOperands(line, given.Operands);
  }
  if (given.Problem.empty()) given.Problem = EnterFolders(given.Options);
  if (!given.Problem.empty()) {
    read.Exit = UsageError(line, err, given.Problem);
    return read;
  }
  bool help = false;
  bool version = false;
  for (const GivenOption& option : given.Options) {
    help = help || option.Id == HelpOption;
    version = version || option.Id == VersionOption;
  }
  std::erase_if(given.Options, [](const GivenOption& option) { return option.Id < 0; });
  if (help) {
    read.Exit = Answer(line, out, err, line.Usage + line.Help);
  } else if (version) {
    read.Exit = Answer(line, out, err, GolfVersionText(line.Program));
  }
  return read;
}
