/*
 * Turns the argument list into a CommandLine value and builds the texts for help, version and
 * misuse. Parsing goes left to right and stops at the first mistake, which comes back through
 * Misuse as a fresh result, so no half-read options escape. Nothing here prints or exits: the
 * caller acts on the returned action.
 */
#include "app/command_line.h"

#include <charconv>

#ifndef MAROVANE_VERSION
#error "MAROVANE_VERSION must be defined by the build (the project's version)"
#endif

namespace marovane {

namespace {

// The misuse message and HelpText spell this range out as 1 to 4, so a new bound must be changed
// there too.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 4;

CommandLine Misuse(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::Misuse;
  line.error = std::move(error);
  return line;
}

// A whole decimal number in kMinScale..kMaxScale, or 0.
int ScaleValue(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "2x" stops at the x, so ptr falls short of end; a number too big for int sets ec.
  if (text.empty() || ec != std::errc{} || ptr != end) return 0;
  return value >= kMinScale && value <= kMaxScale ? value : 0;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool scaleSeen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help and version stand alone: anything beside them is a mistake, not ignored.
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      if (args.size() != 1) return Misuse("option '" + arg + "' takes no other argument");
      line.action = arg == "--version" ? CommandLine::Action::Version : CommandLine::Action::Help;
      return line;
    }
    std::string value;
    if (arg == "--scale") {
      if (i + 1 == args.size()) return Misuse("option '--scale' needs a value");
      // Takes the next argument whatever it looks like: "--scale --help" ends as a bad scale, not
      // as help.
      value = args[++i];
    } else if (arg.rfind("--scale=", 0) == 0) {
      // 8 is the length of "--scale="; with nothing after it the value is empty and fails as a bad
      // scale.
      value = arg.substr(8);
    } else if (!arg.empty() && arg[0] == '-') {
      return Misuse("unknown option '" + arg + "'");
    } else {
      return Misuse("unexpected argument '" + arg + "'");
    }
    // Tested before the value is judged, so "--scale 2 --scale 9" is reported as a repeat.
    if (scaleSeen) return Misuse("option '--scale' given twice");
    scaleSeen = true;
    line.options.scale = ScaleValue(value);
    if (line.options.scale == 0)
      return Misuse("bad scale '" + value + "' (a whole number from 1 to 4)");
  }
  return line;
}

std::string HelpText() {
  return "Usage: marovane [--scale N]\n"
         "       marovane --help | --version\n"
         "A small arcade game: catch one of the three roaming characters with the spiked\n"
         "ball, carry it, and every step it takes brings back the colours of a hidden\n"
         "painting.\n"
         "\n"
         "Options:\n"
         "  --scale N   window scale factor, 1 to 4 (default: chosen automatically)\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n"
         "\n"
         "Keys: the arrow keys steer, Space lets go of a carried character, A brings the\n"
         "pointer back onto the window. Click the title plate for the manual.\n";
}

std::string VersionText() {
  // The macro must expand to a string literal, as it is joined to its neighbours at compile time.
  return "marovane " MAROVANE_VERSION "\n"
         "Copyright (c) 2026 the Marovane developers. MIT licence: see the LICENSE file.\n";
}

std::string MisuseText(const CommandLine& line) {
  // The error text carries no closing punctuation, because the usage follows it on the same line.
  return "marovane: " + line.error + "; usage: marovane [--scale N] | --help | --version\n";
}

}  // namespace marovane
