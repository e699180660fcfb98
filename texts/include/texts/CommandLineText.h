// The command line's own words: its help, its usage, and what is wrong
// with a command line it cannot run.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The --help text, in the layout of GNU programs' --help, from which
// help2man makes the manual page (packaging/debian): "Usage:" and "or:"
// lines, sections ending in a colon, items indented with their text in one
// column.
std::string HelpText();

// The synopsis and a pointer to --help, shown after a usage error.
std::string ShortUsageText();

// What is wrong with a command line; `name` is the command or option
// concerned, `command` the command it was given to.
enum class UsageProblem {
  kNoCommand,
  kUnknownCommand,       // name: the command
  kNotAnOption,          // name: the argument, which has one dash
  kUnknownOption,        // name: the option, without its dashes
  kTakesNoValue,         // name: the option
  kNeedsValue,           // name: the option
  kNoFile,
  kFourthByteNotTwoHexDigits,
  kSizeNotAutoOrWidthByHeight,
  kSizeBesideWidthOrHeight,
  kFormatNotBmpOrPng,
};
std::string UsageProblemText(UsageProblem problem, std::string_view name = {}, std::string_view command = {});

}  // namespace tarvo
