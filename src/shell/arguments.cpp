/*
 * Describes golf's command line and leaves the parsing to the common reader, passing on only
 * whether the program is to end and with which status.
 */
#include "shell/arguments.h"

#include "command_line/command_line.h"

namespace {

// Adjacent literals join into one string, so each line needs its own \n.
constexpr const char* Help =
    "\n"
    "Keeps the handicap records of a golf club: a full-screen program for one\n"
    "operator at a terminal of at least 80 x 24. It works on GOLF.DAT in the\n"
    "current folder, created empty when missing, one copy at a time.\n"
    "\n"
    "  -C DIR         work in DIR, as if started there\n"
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
    "  0        Esc at the main menu or at the too-small notice; --help, --version\n"
    "  1        a failure report, a refusal at start-up, or the terminal went away\n"
    "  2        a usage error, or --help or --version output it cannot write\n"
    "  128 + n  ended by signal n (SIGTERM, SIGHUP, SIGINT); 130 after Ctrl+C\n"
    "           in an entry\n"
    "\n"
    "See golf(1), golf-export(1) and golf-import(1).\n";

}  // namespace

// The description is built at the first call and lasts until the program ends, so callers may keep
// the reference.
const CommandLine& GolfCommandLine() {
  static const CommandLine line{"golf", "Usage: golf [-C DIR] [--help | --version]\n", Help, {}, 0};
  return line;
}

std::optional<int> HandleArguments(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
  // An empty result lets main go on. A status of 0 still ends the program, because main tests
  // whether a value is present, not what it is.
  return ReadCommandLine(GolfCommandLine(), argc, argv, out, err).Exit;
}
