/*
 * Runs the command line: arguments are parsed into an Invocation, turned once into
 * ConversionOptions, and then applied to each file in turn. Parse checks the whole command line
 * and throws UsageError or HelpRequested, which RunCommandLine turns into text and an exit code
 * before any file is touched. Later failures concern a single argument or file: they print a line,
 * make the final exit code kExitNotConverted and let the remaining files go on.
 */
#include "CommandLine.h"

#include <exception>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "ConversionOptions.h"
#include "InfoCommand.h"
#include "tarvo/AddHeader.h"
#include "tarvo/AddHeaderPlan.h"
#include "tarvo/FormDefaults.h"
#include "tarvo/RemoveHeader.h"
#include "texts/CommandLineText.h"
#include "texts/FailureText.h"
#include "texts/SizeGuessText.h"
#include "texts/StatusText.h"

#ifndef TARVO_VERSION
// Must stay a string literal, because the --version output joins it to its neighbours at compile
// time.
#define TARVO_VERSION "0.0.0"
#endif

namespace tarvo {
namespace {

// The option names a command takes, and whether each takes a value.
struct CommandOptions {
  std::map<std::string, bool, std::less<>> takesValue;
};

// Parse rejects whatever is not listed here. The info entry holds the options of both conversions,
// so an option added to either belongs there too.
const std::map<std::string, CommandOptions, std::less<>>& Commands() {
  static const std::map<std::string, CommandOptions, std::less<>> commands = {
      {"add-header", {{{"width", true}, {"height", true}, {"size", true}, {"format", true}, {"output-dir", true}}}},
      {"remove-header",
       {{{"recolour", false}, {"find", true}, {"replace", true}, {"fourth-byte", true}, {"output-dir", true}}}},
      // What each conversion would do, with the options it would run with.
      {"info",
       {{{"width", true},
         {"height", true},
         {"size", true},
         {"format", true},
         {"recolour", false},
         {"find", true},
         {"replace", true},
         {"fourth-byte", true},
         {"output-dir", true}}}},
  };
  return commands;
}

// The arguments after Parse has checked them: values holds options that take a value, flags those
// that don't, and files keeps the order given.
struct Invocation {
  std::string command;
  std::map<std::string, std::string, std::less<>> values;  // option name -> text
  std::set<std::string, std::less<>> flags;
  std::vector<std::string> files;
};

// Thrown by Parse and RunCommandLine. The two texts default to empty, so a throw names only what
// its problem needs.
struct UsageError {
  UsageProblem problem;
  std::string name = {};
  std::string command = {};
};
struct HelpRequested {};

std::string ValueOr(const Invocation& call, std::string_view name, std::string_view fallback) {
  const auto found = call.values.find(name);
  return found == call.values.end() ? std::string(fallback) : found->second;
}

constexpr std::string_view kGuessSize = "auto";

// --size WxH as the width and height texts, split at the first x after the
// first character (a width may be written x1A); none for "auto" or a text
// without such an x.
std::optional<std::pair<std::string, std::string>> SizeTexts(std::string_view size) {
  // Starting at index 1 makes "x1Ax20" split into "x1A" and "20". "640x" gives none because
  // nothing follows the x.
  const std::size_t x = size.find_first_of("xX", 1);
  if (x == std::string_view::npos || x + 1 == size.size()) return std::nullopt;
  return std::pair<std::string, std::string>(size.substr(0, x), size.substr(x + 1));
}

// The --fourth-byte value: two hexadecimal digits.
std::optional<std::uint8_t> FourthByte(const Invocation& call) {
  // None means either not given or malformed. Parse tells the two apart and rejects the second, so
  // in OptionsOf none means not given.
  const auto found = call.values.find("fourth-byte");
  if (found == call.values.end()) return std::nullopt;
  const std::string& text = found->second;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The length is tested first, so both characters exist when they are read. "A0" gives 10 * 16 +
  // 0 = 160.
  if (text.size() != 2 || digit(text[0]) < 0 || digit(text[1]) < 0) return std::nullopt;
  return static_cast<std::uint8_t>(digit(text[0]) * 16 + digit(text[1]));
}

// Expects at least one argument, since it reads args.front() unchecked; RunCommandLine rules out
// the empty list first.
Invocation Parse(const std::vector<std::string>& args) {
  Invocation call;
  call.command = args.front();
  const auto command = Commands().find(call.command);
  if (command == Commands().end()) throw UsageError{UsageProblem::kUnknownCommand, call.command};

  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {  // "-" and "" are files too
      call.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help") throw HelpRequested{};
    if (arg.rfind("--", 0) != 0) throw UsageError{UsageProblem::kNotAnOption, arg};
    // Only the first = separates, so a value may contain more: "--output-dir=a=b" gives the name
    // "output-dir" and the value "a=b".
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const auto option = command->second.takesValue.find(name);
    if (option == command->second.takesValue.end()) {
      throw UsageError{UsageProblem::kUnknownOption, name, call.command};
    }
    if (!option->second) {
      if (equals != std::string::npos) throw UsageError{UsageProblem::kTakesNoValue, name};
      call.flags.insert(name);
    } else if (equals != std::string::npos) {
      call.values[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument as the value whatever it looks like, even "--help", and steps over
      // it. A repeated option keeps its last value.
      call.values[name] = args[++i];
    } else {
      throw UsageError{UsageProblem::kNeedsValue, name};
    }
  }
  // These checks wait until the loop is done because files and options may come in any order.
  if (call.files.empty()) throw UsageError{UsageProblem::kNoFile};
  if (const auto size = call.values.find("size"); size != call.values.end()) {
    // Refused here because OptionsOf would otherwise let the size silently win over the width or
    // height.
    if (call.values.contains("width") || call.values.contains("height")) {
      throw UsageError{UsageProblem::kSizeBesideWidthOrHeight};
    }
    if (size->second != kGuessSize && !SizeTexts(size->second)) {
      throw UsageError{UsageProblem::kSizeNotAutoOrWidthByHeight};
    }
  }
  if (call.values.contains("fourth-byte") && !FourthByte(call)) {
    throw UsageError{UsageProblem::kFourthByteNotTwoHexDigits};
  }
  // The fallback "bmp" lets commands pass that have no format option.
  if (const std::string format = ValueOr(call, "format", "bmp"); format != "bmp" && format != "png") {
    throw UsageError{UsageProblem::kFormatNotBmpOrPng};
  }
  return call;
}

// The options as the conversions take them, the window's presets where none is given.
ConversionOptions OptionsOf(const Invocation& call) {
  // The fields are filled by position. "640x480" supplies both texts; "auto" has no x, so it sets
  // the third field and leaves the preset width and height in place.
  const std::string size = ValueOr(call, "size", "");
  const auto sizeTexts = SizeTexts(size);
  return {sizeTexts ? sizeTexts->first : ValueOr(call, "width", kDefaultWidth),
          sizeTexts ? sizeTexts->second : ValueOr(call, "height", kDefaultHeight),
          size == kGuessSize,
          call.flags.contains("recolour"),
          ValueOr(call, "find", kDefaultFindColour),
          ValueOr(call, "replace", kDefaultReplacementColour),
          FourthByte(call),
          ValueOr(call, "output-dir", ""),
          ValueOr(call, "format", "bmp") == "png" ? PictureFormat::kPng : PictureFormat::kBmp};
}

// Converts one file; returns whether it was converted, after printing its line.
bool ConvertOne(const Invocation& call, const ConversionOptions& options, const std::string& file, std::ostream& out,
                std::ostream& err) {
  // Only AddHeader is handed the plan, which is where a guessed size for the status line comes
  // from; for remove-header it stays as constructed.
  Outcome outcome;
  AddHeaderPlan plan;
  try {
    outcome = call.command == "add-header" ? AddHeader(options.ForAddHeader(file), options.outputFolder, &plan)
                                           : RemoveHeader(options.ForRemoveHeader(file), options.outputFolder);
  } catch (...) {
    err << file << ": " << CurrentExceptionText(Audience::kCommandLine) << std::endl;
    return false;
  }
  // A size mismatch comes back as an outcome, not an exception, yet counts as a failure: its line
  // goes to err and the result is false.
  const bool converted = outcome != Outcome::kSizeMismatch;
  (converted ? out : err) << file << ": "
                          << (converted && plan.guess ? GuessedStatusText(StatusText(outcome), plan.guess->size)
                                                      : std::string(StatusText(outcome)))
                          << std::endl;
  return converted;
}

}  // namespace

// An empty expand is allowed; each argument then stands for itself as one file.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const FileExpansion& expand) {
  // Holds only as the sole argument. With anything after it, "--version" reaches Parse and is
  // reported as an unknown command.
  if (args.size() == 1 && args.front() == "--version") {
    out << "tarvo-bmp-cli " TARVO_VERSION "\n";
    return kExitConverted;
  }

  Invocation call;
  try {
    if (args.empty()) throw UsageError{UsageProblem::kNoCommand};
    if (args.front() == "--help") throw HelpRequested{};
    call = Parse(args);
  } catch (const HelpRequested&) {
    out << HelpText();
    return kExitConverted;
  } catch (const UsageError& usage) {
    err << "tarvo-bmp-cli: " << UsageProblemText(usage.problem, usage.name, usage.command) << "\n"
        << ShortUsageText();
    return kExitUsage;
  }
  const ConversionOptions options = OptionsOf(call);

  bool allConverted = true;
  for (const std::string& argument : call.files) {
    std::vector<std::string> files{argument};
    if (expand) {
      try {
        files = expand(argument);
      } catch (...) {
        // An argument that can't be expanded counts as a failure, but the ones after it are still
        // handled.
        err << argument << ": " << CurrentExceptionText(Audience::kCommandLine) << std::endl;
        allConverted = false;
        continue;
      }
    }
    if (call.command == "info") {
      // The call stands left of &&, so it runs even after an earlier failure; swapped round, the
      // first failure would skip every later file. The same goes for ConvertOne below.
      allConverted = RunInfo(files, options, out, err) == kExitConverted && allConverted;
      continue;
    }
    for (const std::string& file : files) allConverted = ConvertOne(call, options, file, out, err) && allConverted;
  }
  return allConverted ? kExitConverted : kExitNotConverted;
}

}  // namespace tarvo
