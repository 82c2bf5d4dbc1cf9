#include "shell/arguments.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "version.h"

namespace {

constexpr const char* Usage = "Usage: golf [--help | --version]\n";

constexpr const char* Help =
    "\n"
    "Keeps the handicap records of a golf club: a full-screen program for one\n"
    "operator at a terminal of at least 80 x 24. It works on GOLF.DAT in the\n"
    "current folder, which is created empty when missing; one copy at a time\n"
    "works on a folder.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "Environment:\n"
    "  GOLF_PRINTER   where printing goes: a file or device to append to, or\n"
    "                 \"|command\" to give each print job to a command; when unset\n"
    "                 or empty, PRINTER.TXT in the current folder\n"
    "  NO_COLOR       when set and not empty, the screen is drawn without colour\n"
    "\n"
    "Exit status:\n"
    "  0        ended with Esc at the main menu, or after --help or --version\n"
    "  1        a failure report, a refusal at start-up, or the terminal went away\n"
    "  2        an argument golf does not take\n"
    "  128 + n  ended by signal n (SIGTERM, SIGHUP, SIGINT); 130 after Ctrl+C\n"
    "           in an entry\n"
    "\n"
    "See golf(1), golf-export(1) and golf-import(1).\n";

int UsageError(const std::string& argument) {
  std::fprintf(stderr, "golf: unknown argument \"%s\"\n%s", argument.c_str(), Usage);
  std::fprintf(stderr, "Try \"golf --help\" for more.\n");
  return 2;
}

// A full stdout (a closed pipe, a full disk) is an error, not a silent success.
int Answer(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "golf: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> HandleArguments(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  static const option Options[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
  bool help = false;
  bool version = false;
  opterr = 0;  // the usage message below says what was wrong
  // "+": stop at the first operand, so that argv[before] is always the argument being read.
  for (int before = optind;; before = optind) {
    int option = getopt_long(argc, argv, "+hV", Options, nullptr);
    if (option == -1) break;
    if (option == 'h') {
      help = true;
    } else if (option == 'V') {
      version = true;
    } else {
      return UsageError(argv[before]);
    }
  }
  if (optind < argc) return UsageError(argv[optind]);
  if (help) return Answer(std::string(Usage) + Help);
  if (version) return Answer(GolfVersionText("golf"));
  return std::nullopt;  // only "--": the program runs
}
