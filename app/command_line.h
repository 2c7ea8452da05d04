// The game's few command-line options: --help, --version and --scale N. Parsed before the
// platform starts, so that asking for help needs no display.
#pragma once

#include <string>
#include <vector>

#include "shell/options.h"

namespace marovane {

struct CommandLine {
  enum class Action {
    Run,      // start the game with `options`
    Help,     // print HelpText() on stdout, exit 0
    Version,  // print VersionText() on stdout, exit 0
    Misuse,   // print `error` and UsageLine() on stderr, exit 2
  };
  Action action = Action::Run;
  Options options;
  std::string error;  // for Misuse: what was wrong, e.g. "unknown option '--x'"
};

constexpr int kMisuseStatus = 2;

// The arguments after the program's name. All or nothing: --help and --version stand alone,
// --scale comes at most once, and anything else (an extra or repeated argument) is Misuse.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();     // one screen of lines, each ending in '\n'
std::string VersionText();  // "marovane VERSION\n" and the licence
// For Misuse: the mistake and the usage, on one line ending in '\n'.
std::string MisuseText(const CommandLine& line);

}  // namespace marovane
