/*
 * Walks the arguments once, left to right, and sorts them into options, values and operands.
 * Reader holds the position and the growing result: Read tells the form of an argument and hands
 * it to ReadLong or ReadShorts, and both call TakeNext when a value stands in the following
 * argument, which moves the shared position past it. The first problem stops the walk.
 */
#include "command_line/argument_parser.h"

#include <string_view>

namespace {

std::string Unknown(std::string_view asTyped) {
  return "unknown argument \"" + std::string(asTyped) + "\"";
}

// The option a long name (without its dashes and value) names: the exact name, else the only one
// it begins; nullptr for none or several.
const OptionSpec* FindLong(const std::vector<OptionSpec>& options, std::string_view name) {
  const OptionSpec* begun = nullptr;
  int begunCount = 0;
  for (const OptionSpec& option : options) {
    if (option.Long == nullptr) continue;
    std::string_view full = option.Long;
    // An exact name wins at once, even when longer names begin with it too: with "score" and
    // "scores" both in the table, --score is not ambiguous.
    if (full == name) return &option;
    // An empty name begins every long name, so without this test "--=x" would pick the option of a
    // table that has just one.
    if (!name.empty() && full.starts_with(name)) {
      begun = &option;
      ++begunCount;
    }
  }
  return begunCount == 1 ? begun : nullptr;
}

const OptionSpec* FindShort(const std::vector<OptionSpec>& options, char letter) {
  for (const OptionSpec& option : options) {
    if (option.Short != 0 && option.Short == letter) return &option;
  }
  return nullptr;
}

struct Reader {
  const std::vector<OptionSpec>& Options;
  int Count;
  const char* const* Argv;
  int Next = 1;
  ParsedArguments Result;

  // The value of an option not given in its own argument: the next argument, whatever it holds.
  bool TakeNext(const OptionSpec& option, const std::string& named, std::string& value) {
    // Next already stands past the option itself, so reaching Count means that the option was the
    // last argument.
    if (Next >= Count) {
      Result.Problem = named + " needs " + option.Value;
      return false;
    }
    value = Argv[Next++];
    return true;
  }

  bool ReadLong(std::string_view argument) {
    std::string_view body = argument.substr(2);
    size_t equals = body.find('=');
    const OptionSpec* option = FindLong(Options, body.substr(0, equals));
    // A value given to an option that takes none is refused as a whole, so "--help=x" is reported
    // as typed and not read as --help.
    if (option == nullptr || (option->Value == nullptr && equals != std::string_view::npos)) {
      Result.Problem = Unknown(argument);
      return false;
    }
    GivenOption given{option->Id, ""};
    if (option->Value != nullptr) {
      if (equals != std::string_view::npos) {
        given.Value = body.substr(equals + 1);
      } else if (!TakeNext(*option, std::string(argument), given.Value)) {
        return false;
      }
    }
    Result.Options.push_back(std::move(given));
    return true;
  }

  bool ReadShorts(std::string_view argument) {
    for (size_t at = 1; at < argument.size(); ++at) {
      const OptionSpec* option = FindShort(Options, argument[at]);
      if (option == nullptr) {
        Result.Problem = Unknown(argument);  // as typed: "-hx", not "-x"
        return false;
      }
      GivenOption given{option->Id, ""};
      if (option->Value != nullptr) {
        if (at + 1 < argument.size()) {
          // The rest of the argument is the value, whatever letters it holds: if C takes a value
          // and h does not, "-hCdir" gives h, then C with "dir". An equals sign is not dropped
          // here, so "-C=dir" gives "=dir".
          given.Value = argument.substr(at + 1);
        } else if (!TakeNext(*option, std::string("-") + option->Short, given.Value)) {
          return false;
        }
        Result.Options.push_back(std::move(given));
        return true;
      }
      Result.Options.push_back(std::move(given));
    }
    return true;
  }

  void Read() {
    while (Next < Count) {
      std::string_view argument = Argv[Next++];
      if (argument == "--") {
        while (Next < Count) Result.Operands.emplace_back(Argv[Next++]);
        return;
      }
      bool read = true;
      if (argument.starts_with("--")) {
        read = ReadLong(argument);
      } else if (argument.size() > 1 && argument[0] == '-') {
        // A lone "-" fails the size test and goes on to the operands.
        read = ReadShorts(argument);
      } else {
        Result.Operands.emplace_back(argument);
      }
      // Options and operands read before the problem stay in the result, so a caller looks at
      // Problem first.
      if (!read) return;
    }
  }
};

}  // namespace

ParsedArguments ParseArguments(const std::vector<OptionSpec>& options, int argc,
                               const char* const* argv) {
  // Reading starts at 1 because argv[0] is the program's own name.
  Reader reader{options, argc, argv, 1, {}};
  reader.Read();
  return std::move(reader.Result);
}
