// The command line: which arguments run the game, print help or the version, or are refused.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace marovane {
namespace {

using Action = CommandLine::Action;

// One row of the table. The scale is compared only for Run and the error only for Misuse, so the 0
// and "" in other rows are fillers that no check reads.
struct Case {
  std::vector<std::string> args;
  Action action;
  int scale;          // for Run
  const char* error;  // for Misuse: a part of the message
};

// The arguments as a command line would show them, for the test's messages.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "marovane";
  for (const std::string& arg : c.args) *os << " '" << arg << "'";
}

class ParseCommandLineTest : public ::testing::TestWithParam<Case> {};

// A test's name from its arguments, the same in every build: its place in the table, then
// each argument's letters and digits ("07_scale_3", "15_empty", "00_none").
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about "_" + word at -O2.
  std::string name;
  if (info.index < 10) name.push_back('0');
  name.append(std::to_string(info.index));
  if (info.param.args.empty()) name.append("_none");
  for (const std::string& arg : info.param.args) {
    std::string word;
    for (char ch : arg) {
      if (std::isalnum(static_cast<unsigned char>(ch)) != 0)
        word.push_back(ch);
      else if (!word.empty() && word.back() != '_')
        word.push_back('_');
    }
    while (!word.empty() && word.back() == '_') word.pop_back();
    name.push_back('_');
    name.append(!word.empty() ? word : arg.empty() ? "empty" : "sign");
  }
  return name;
}

TEST_P(ParseCommandLineTest, ActionScaleAndMessage) {
  const Case& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action);
  if (c.action == Action::Run) {
    EXPECT_EQ(line.options.scale, c.scale);
  }
  if (c.action == Action::Misuse) {
    // A substring match, so the rest of the message may change freely; the row with the 20-digit
    // scale relies on this and gives only "bad scale".
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
  } else {
    // Run, Help and Version must leave the error empty even when a bad argument follows, as in
    // "--version --bogus".
    EXPECT_TRUE(line.error.empty()) << line.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseCommandLineTest,
    ::testing::Values(
        // No option: the game as always, scale chosen automatically.
        Case{{}, Action::Run, 0, ""},
        Case{{"--scale", "1"}, Action::Run, 1, ""},
        Case{{"--scale", "4"}, Action::Run, 4, ""},
        Case{{"--scale=3"}, Action::Run, 3, ""},
        Case{{"--help"}, Action::Help, 0, ""},
        Case{{"-h"}, Action::Help, 0, ""},
        Case{{"--version"}, Action::Version, 0, ""},
        // All or nothing: help and version stand alone, the scale is given once.
        Case{{"--version", "extra"}, Action::Misuse, 0, "'--version' takes no other argument"},
        Case{{"--version", "--bogus"}, Action::Misuse, 0, "'--version' takes no other argument"},
        Case{{"--version", "--version"}, Action::Misuse, 0, "'--version' takes no other"},
        Case{{"--help", "--version"}, Action::Misuse, 0, "'--help' takes no other argument"},
        Case{{"--scale", "2", "--help"}, Action::Misuse, 0, "'--help' takes no other argument"},
        Case{{"-h", "x"}, Action::Misuse, 0, "'-h' takes no other argument"},
        Case{{"--scale", "2", "--scale", "3"}, Action::Misuse, 0, "'--scale' given twice"},
        Case{{"--scale=2", "--scale", "2"}, Action::Misuse, 0, "'--scale' given twice"},
        Case{{"--scale", "2", "extra"}, Action::Misuse, 0, "unexpected argument 'extra'"},
        Case{{"--bogus", "--help"}, Action::Misuse, 0, "unknown option '--bogus'"},
        Case{{"-x"}, Action::Misuse, 0, "unknown option '-x'"},
        Case{{"--Help"}, Action::Misuse, 0, "unknown option '--Help'"},
        Case{{"--scal", "2"}, Action::Misuse, 0, "unknown option '--scal'"},
        Case{{"game.ini"}, Action::Misuse, 0, "unexpected argument 'game.ini'"},
        Case{{""}, Action::Misuse, 0, "unexpected argument ''"},
        // Scale values outside 1..4 or not whole numbers.
        Case{{"--scale"}, Action::Misuse, 0, "'--scale' needs a value"},
        Case{{"--scale", "0"}, Action::Misuse, 0, "bad scale '0'"},
        Case{{"--scale", "5"}, Action::Misuse, 0, "bad scale '5'"},
        Case{{"--scale", "-1"}, Action::Misuse, 0, "bad scale '-1'"},
        Case{{"--scale", "2x"}, Action::Misuse, 0, "bad scale '2x'"},
        Case{{"--scale", " 2"}, Action::Misuse, 0, "bad scale ' 2'"},
        Case{{"--scale", "1.5"}, Action::Misuse, 0, "bad scale '1.5'"},
        Case{{"--scale", "99999999999999999999"}, Action::Misuse, 0, "bad scale"},
        Case{{"--scale="}, Action::Misuse, 0, "bad scale ''"},
        Case{{"--scale", "--help"}, Action::Misuse, 0, "bad scale '--help'"},
        Case{{"--scale", "9", "--scale", "2"}, Action::Misuse, 0, "bad scale '9'"}),
    CaseName);

// One screen: at most 24 lines of at most 80 columns, every line ended.
void ExpectOneScreen(const std::string& text) {
  // Must stop here on empty text, since back() on an empty string is undefined. The ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_FALSE(text.empty());
  // The loop below can't notice a missing final newline, because getline returns an unended last
  // row just the same.
  EXPECT_EQ(text.back(), '\n');
  std::istringstream in(text);
  std::string row;
  int rows = 0;
  while (std::getline(in, row)) {
    ++rows;
    // size() counts bytes, so a character outside ASCII would use up more than one of the 80.
    EXPECT_LE(row.size(), 80u) << row;
  }
  EXPECT_LE(rows, 24);
}

TEST(CommandLineText, HelpNamesEveryOptionOnOneScreen) {
  const std::string help = HelpText();
  ExpectOneScreen(help);
  // The list is kept by hand: a new option is checked only once it is added here.
  for (const char* option : {"--scale N", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(CommandLineText, VersionStartsWithTheBuildsVersion) {
  const std::string version = VersionText();
  ExpectOneScreen(version);
  // Only the first line is compared. The two literals are joined at compile time, so
  // MAROVANE_VERSION has to be a string literal.
  EXPECT_EQ(version.substr(0, version.find('\n')), "marovane " MAROVANE_VERSION);
}

TEST(CommandLineText, MisuseIsOneLineWithTheMistakeAndTheUsage) {
  const std::string text = MisuseText(ParseCommandLine({"--bogus"}));
  // The first newline must be the last character, hence exactly one line. Empty text would pass,
  // as both sides become npos, but the prefix check below rejects it.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(text.rfind("marovane: unknown option '--bogus'", 0), 0u) << text;
  EXPECT_NE(text.find("usage: marovane [--scale N]"), std::string::npos) << text;
}

}  // namespace
}  // namespace marovane
