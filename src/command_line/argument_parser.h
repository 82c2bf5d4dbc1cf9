#pragma once

#include <string>
#include <vector>

// The arguments as the three programs read them, in GNU's way: long options (--name, --name=VALUE,
// --name VALUE, or any unambiguous start of the name), short ones alone or together (-hV, -CDIR,
// -C DIR), operands anywhere, "-" an operand, "--" the end of the options: glibc's getopt_long,
// with the refusals in the programs' words.
// One option a program takes, as its --help and its refusals name it.
struct OptionForm {
  const char* Long = nullptr;   // without the dashes; nullptr for a short option only
  char Short = 0;               // 0 for a long option only
  int Id = 0;                   // what the program is given back
  const char* Value = nullptr;  // what the value is, when the option takes one: "a key name"
};

struct GivenOption {
  int Id = 0;
  std::string Value;
};

struct ParsedArguments {
  std::vector<GivenOption> Options;  // in the order given
  std::vector<std::string> Operands;
  std::string Problem;  // not empty: the usage error, the first the arguments hold
};

ParsedArguments ParseArguments(const std::vector<OptionForm>& options, int argc,
                               const char* const* argv);
