#include "CommandLine.h"

#include <exception>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <string_view>

#include "InfoCommand.h"
#include "tarvo/AddHeader.h"
#include "tarvo/RemoveHeader.h"
#include "tarvo/SizeGuess.h"
#include "texts/FailureText.h"
#include "texts/SizeGuessText.h"
#include "texts/StatusText.h"

#ifndef TARVO_VERSION
#define TARVO_VERSION "0.0.0"
#endif

namespace tarvo {
namespace {

// The usage in the layout of GNU programs' --help, from which help2man makes
// the manual page (packaging/debian): "Usage:" and "or:" lines, sections
// ending in a colon, items indented with their text in one column.
#define TARVO_SYNOPSIS                                                                          \
  "Usage: tarvo-bmp-cli add-header [--width TEXT] [--height TEXT] [--size auto|WxH] [--output-dir DIR]\n" \
  "                                FILE...\n"                                                     \
  "  or:  tarvo-bmp-cli remove-header [--recolour] [--find TEXT] [--replace TEXT] [--fourth-byte HEX]\n" \
  "                                   [--output-dir DIR] FILE...\n"                            \
  "  or:  tarvo-bmp-cli info FILE...\n"                                                         \
  "  or:  tarvo-bmp-cli --help | --version\n"

constexpr std::string_view kShortUsage = TARVO_SYNOPSIS "Try 'tarvo-bmp-cli --help' for more.\n";
constexpr std::string_view kUsage =
    TARVO_SYNOPSIS
    "Converts the interface pictures of the Tarvo firmware between the raw pixel\n"
    "files that its resource editor exports and imports, and 32-bit BMP files\n"
    "that image editors open.\n"
    "\n"
    "Commands:\n"
    "  add-header          raw pixel file (4 bytes a pixel) -> 32-bit BMP named\n"
    "                      *.bmp\n"
    "  remove-header       BMP -> raw pixel file named *.bin: rows top to bottom,\n"
    "                      blue, green, red, fourth byte; add header's own files\n"
    "                      give their pixel bytes back unchanged; 32, 24, 16, 8, 4\n"
    "                      and 1-bit files, run-length ones too, are decoded;\n"
    "                      other files are refused\n"
    "  info                say what each FILE is and what the conversions would do\n"
    "                      with it: a BMP file's header, layout and verdict; for\n"
    "                      any other file its size and the width x height pairs it\n"
    "                      could be\n"
    "\n"
    "Each output is named after its FILE, with the last three characters replaced\n"
    "by bmp or bin. An output replaces an earlier file of its name only when the\n"
    "conversion succeeds. Each FILE gets one line \"FILE: result\", on stdout when\n"
    "it was converted, on stderr otherwise.\n"
    "\n"
    "Exit status:\n"
    "  0                   every FILE converted (info: read)\n"
    "  1                   some FILE not\n"
    "  2                   usage error\n"
    "\n"
    "Options:\n"
    "  --width TEXT, --height TEXT\n"
    "                      add-header: the picture's size in pixels (default 293\n"
    "                      and 60)\n"
    "  --size WxH          add-header: the same as --width W --height H\n"
    "  --size auto         add-header: guess each FILE's size from its pixels; a\n"
    "                      FILE whose size the pixels do not make sure of (one\n"
    "                      colour, a repeating pattern, frames side by side) is\n"
    "                      left alone with the reason and the likely sizes: give\n"
    "                      it the size the resource editor shows with --size WxH\n"
    "  --recolour          remove-header: replace every pixel of the --find colour\n"
    "                      by the --replace colour\n"
    "  --find TEXT         the colour to replace (default FEFEFE): hex pairs in\n"
    "                      blue, green, red order\n"
    "  --replace TEXT      the colour to write instead (default FF00FF)\n"
    "  --fourth-byte HEX   remove-header: the fourth byte (two hex digits) of every\n"
    "                      pixel of a picture that has none (24 bits and fewer,\n"
    "                      X8R8G8B8); without it such a picture takes the fourth\n"
    "                      bytes of the raw file at its output name\n"
    "  --output-dir DIR    create outputs in DIR instead of the current directory\n"
    "  --help              print this help\n"
    "  --version           print the version\n"
    "\n"
    "Options also take the form --width=TEXT; -- ends the options.\n";

// The option names a command takes, and whether each takes a value.
struct CommandOptions {
  std::map<std::string, bool, std::less<>> takesValue;
};

const std::map<std::string, CommandOptions, std::less<>>& Commands() {
  static const std::map<std::string, CommandOptions, std::less<>> commands = {
      {"add-header", {{{"width", true}, {"height", true}, {"size", true}, {"output-dir", true}}}},
      {"remove-header",
       {{{"recolour", false}, {"find", true}, {"replace", true}, {"fourth-byte", true}, {"output-dir", true}}}},
      {"info", {}},
  };
  return commands;
}

struct Invocation {
  std::string command;
  std::map<std::string, std::string, std::less<>> values;  // option name -> text
  std::set<std::string, std::less<>> flags;
  std::vector<std::string> files;
};

struct UsageError {
  std::string reason;
};
struct HelpRequested {};

std::string ValueOr(const Invocation& call, std::string_view name, std::string_view fallback) {
  const auto found = call.values.find(name);
  return found == call.values.end() ? std::string(fallback) : found->second;
}

// --size WxH as the width and height texts, split at the first x after the
// first character (a width may be written x1A); none for "auto" or a text
// without such an x.
std::optional<std::pair<std::string, std::string>> SizeTexts(std::string_view size) {
  const std::size_t x = size.find_first_of("xX", 1);
  if (x == std::string_view::npos || x + 1 == size.size()) return std::nullopt;
  return std::pair<std::string, std::string>(size.substr(0, x), size.substr(x + 1));
}

constexpr std::string_view kGuessSize = "auto";

// The --fourth-byte value: two hexadecimal digits.
std::optional<std::uint8_t> FourthByte(const Invocation& call) {
  const auto found = call.values.find("fourth-byte");
  if (found == call.values.end()) return std::nullopt;
  const std::string& text = found->second;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (text.size() != 2 || digit(text[0]) < 0 || digit(text[1]) < 0) return std::nullopt;
  return static_cast<std::uint8_t>(digit(text[0]) * 16 + digit(text[1]));
}

Invocation Parse(const std::vector<std::string>& args) {
  Invocation call;
  call.command = args.front();
  const auto command = Commands().find(call.command);
  if (command == Commands().end()) throw UsageError{"unknown command '" + call.command + "'"};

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
    if (arg.rfind("--", 0) != 0) throw UsageError{"unknown option '" + arg + "'"};
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const auto option = command->second.takesValue.find(name);
    if (option == command->second.takesValue.end()) {
      throw UsageError{"unknown option '--" + name + "' for " + call.command};
    }
    if (!option->second) {
      if (equals != std::string::npos) throw UsageError{"option '--" + name + "' takes no value"};
      call.flags.insert(name);
    } else if (equals != std::string::npos) {
      call.values[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      call.values[name] = args[++i];
    } else {
      throw UsageError{"option '--" + name + "' needs a value"};
    }
  }
  if (call.files.empty()) throw UsageError{"no FILE given"};
  if (const auto size = call.values.find("size"); size != call.values.end()) {
    if (call.values.contains("width") || call.values.contains("height")) {
      throw UsageError{"option '--size' takes the place of '--width' and '--height'"};
    }
    if (size->second != kGuessSize && !SizeTexts(size->second)) {
      throw UsageError{"option '--size' takes auto or WIDTHxHEIGHT, such as 800x480"};
    }
  }
  if (call.values.contains("fourth-byte") && !FourthByte(call)) {
    throw UsageError{"option '--fourth-byte' takes two hexadecimal digits, such as FF"};
  }
  return call;
}

// Converts one file; returns whether it was converted, after printing its line.
bool ConvertOne(const Invocation& call, const std::string& file, std::ostream& out,
                std::ostream& err) {
  const std::string folder = ValueOr(call, "output-dir", "");
  const std::string size = ValueOr(call, "size", "");
  Outcome outcome;
  std::optional<SizeGuess::Size> guessed;
  try {
    if (call.command == "add-header" && size == kGuessSize) {
      const SizeGuess guess = GuessSize(file);
      if (!guess.sure()) {
        err << file << ": " << ErrorBoxText(UnsureSizeMessage(guess)) << std::endl;
        return false;
      }
      guessed = guess.size;
      outcome = AddHeader({file, std::to_string(guess.size.width), std::to_string(guess.size.height)}, folder);
    } else if (call.command == "add-header") {
      const auto texts = SizeTexts(size);
      outcome = AddHeader({file, texts ? texts->first : ValueOr(call, "width", "293"),
                           texts ? texts->second : ValueOr(call, "height", "60")},
                          folder);
    } else {
      outcome = RemoveHeader({file, call.flags.contains("recolour"), ValueOr(call, "find", "FEFEFE"),
                              ValueOr(call, "replace", "FF00FF"), FourthByte(call)},
                             folder);
    }
  } catch (...) {
    err << file << ": " << CurrentExceptionText(Audience::kCommandLine) << std::endl;
    return false;
  }
  const bool converted = outcome != Outcome::kSizeMismatch;
  (converted ? out : err) << file << ": "
                          << (converted && guessed ? GuessedStatusText(StatusText(outcome), *guessed)
                                                   : std::string(StatusText(outcome)))
                          << std::endl;
  return converted;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const FileExpansion& expand) {
  if (args.size() == 1 && args.front() == "--version") {
    out << "tarvo-bmp-cli " TARVO_VERSION "\n";
    return kExitConverted;
  }

  Invocation call;
  try {
    if (args.empty()) throw UsageError{"no command given"};
    if (args.front() == "--help") throw HelpRequested{};
    call = Parse(args);
  } catch (const HelpRequested&) {
    out << kUsage;
    return kExitConverted;
  } catch (const UsageError& usage) {
    err << "tarvo-bmp-cli: " << usage.reason << "\n" << kShortUsage;
    return kExitUsage;
  }

  bool allConverted = true;
  for (const std::string& argument : call.files) {
    std::vector<std::string> files{argument};
    if (expand) {
      try {
        files = expand(argument);
      } catch (...) {
        err << argument << ": " << CurrentExceptionText(Audience::kCommandLine) << std::endl;
        allConverted = false;
        continue;
      }
    }
    if (call.command == "info") {
      allConverted = RunInfo(files, out, err) == kExitConverted && allConverted;
      continue;
    }
    for (const std::string& file : files) allConverted = ConvertOne(call, file, out, err) && allConverted;
  }
  return allConverted ? kExitConverted : kExitNotConverted;
}

}  // namespace tarvo
