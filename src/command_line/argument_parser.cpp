// glibc's getopt_long, in the order the arguments are given ("-" first in its option string:
// each operand comes back as option 1) and without its own messages (":" next: a missing value
// comes back as ':'), so that the refusal names the argument as it was typed.

#include "command_line/argument_parser.h"

#include <getopt.h>

#include <string_view>

namespace {

// The ids getopt_long gives back for the options of the table: past every character.
constexpr int FirstLongId = 0x10000;
constexpr int OperandId = 1;

std::string Unknown(std::string_view asTyped) {
  return "unknown argument \"" + std::string(asTyped) + "\"";
}

// The option of the table an id from getopt_long stands for.
const OptionForm& FormOf(const std::vector<OptionForm>& options, int id) {
  if (id >= FirstLongId) return options[size_t(id - FirstLongId)];
  size_t k = 0;
  while (options[k].Short != id) ++k;  // it gives back only the letters it was given
  return options[k];
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<OptionForm>& options, int argc,
                               const char* const* argv) {
  std::string shorts = "-:";
  std::vector<option> longs;
  for (size_t k = 0; k < options.size(); ++k) {
    const OptionForm& form = options[k];
    const int hasArg = form.Value != nullptr ? required_argument : no_argument;
    if (form.Short != 0) {
      shorts += form.Short;
      if (hasArg == required_argument) shorts += ':';
    }
    if (form.Long != nullptr) longs.push_back({form.Long, hasArg, nullptr, FirstLongId + int(k)});
  }
  longs.push_back({nullptr, 0, nullptr, 0});
  // getopt_long takes the arguments as its own to move about; these copies are.
  std::vector<std::string> copies(argv, argv + argc);
  std::vector<char*> args;
  for (std::string& copy : copies) args.push_back(copy.data());
  args.push_back(nullptr);

  ParsedArguments result;
  optind = 0;  // afresh: glibc's getopt_long keeps where it was between calls
  opterr = 0;
  while (true) {
    // The argument being read; an option's value may be the one after it.
    const int at = optind == 0 ? 1 : optind;
    const int got = getopt_long(argc, args.data(), shorts.c_str(), longs.data(), nullptr);
    if (got == -1) break;
    const std::string_view typed = at < argc ? argv[at] : "";
    if (got == OperandId) {
      result.Operands.emplace_back(optarg);
    } else if (got == '?') {
      result.Problem = Unknown(typed);  // as typed: "-hx", not "-x"
      return result;
    } else if (got == ':') {
      const OptionForm& form = FormOf(options, optopt);
      result.Problem =
          (typed.starts_with("--") ? std::string(typed) : std::string("-") + form.Short) +
          " needs " + form.Value;
      return result;
    } else {
      const OptionForm& form = FormOf(options, got);
      result.Options.push_back({form.Id, form.Value != nullptr ? optarg : ""});
    }
  }
  for (int k = optind; k < argc; ++k) result.Operands.emplace_back(argv[k]);
  return result;
}
