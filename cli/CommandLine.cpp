#include "CommandLine.h"

#include <exception>
#include <map>
#include <ostream>
#include <set>
#include <string_view>

#include "AddHeader.h"
#include "ErrorBoxText.h"
#include "InfoCommand.h"
#include "RemoveHeader.h"

#ifndef TARVO_VERSION
#define TARVO_VERSION "0.0.0"
#endif

namespace tarvo {
namespace {

#define TARVO_SYNOPSIS                                                                        \
  "Usage:\n"                                                                                 \
  "  tarvo-bmp-cli add-header [--width TEXT] [--height TEXT] [--output-dir DIR] FILE...\n"   \
  "  tarvo-bmp-cli remove-header [--recolour] [--find TEXT] [--replace TEXT] [--output-dir DIR] FILE...\n" \
  "  tarvo-bmp-cli info FILE...\n"                                                            \
  "  tarvo-bmp-cli --help | --version\n"

constexpr std::string_view kShortUsage = TARVO_SYNOPSIS "Try 'tarvo-bmp-cli --help' for more.\n";
constexpr std::string_view kUsage =
    TARVO_SYNOPSIS
    "\n"
    "add-header     raw pixel file (4 bytes a pixel) -> 32-bit BMP named *.bmp\n"
    "               --width, --height  picture size in pixels (default 293 and 60)\n"
    "remove-header  32-bit BMP -> raw pixel file named *.bin: rows top to bottom,\n"
    "               blue, green, red, fourth byte; add header's own files give\n"
    "               their pixel bytes back unchanged, the 32-bit files image\n"
    "               editors save are converted, other files are refused\n"
    "               --recolour         replace every pixel of the --find colour\n"
    "                                  (default FEFEFE) by --replace (default FF00FF),\n"
    "                                  hex pairs in blue, green, red order\n"
    "--output-dir   create outputs in DIR instead of the current directory\n"
    "info           say what each FILE is and what the conversions would do with\n"
    "               it: a BMP file's header, layout and verdict; for any other\n"
    "               file its size and the width x height pairs it could be\n"
    "\n"
    "Each output is named after its FILE, with the last three characters replaced\n"
    "by bmp or bin. An output replaces an earlier file of its name only when the\n"
    "conversion succeeds. Each FILE gets one line \"FILE: result\", on stdout when\n"
    "it was converted, on stderr otherwise. Exit status: 0 all converted (info: all\n"
    "read), 1 some not, 2 usage error.\n";

// The option names a command takes, and whether each takes a value.
struct CommandOptions {
  std::map<std::string, bool, std::less<>> takesValue;
};

const std::map<std::string, CommandOptions, std::less<>>& Commands() {
  static const std::map<std::string, CommandOptions, std::less<>> commands = {
      {"add-header", {{{"width", true}, {"height", true}, {"output-dir", true}}}},
      {"remove-header",
       {{{"recolour", false}, {"find", true}, {"replace", true}, {"output-dir", true}}}},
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
  return call;
}

// Converts one file; returns whether it was converted, after printing its line.
bool ConvertOne(const Invocation& call, const std::string& file, std::ostream& out,
                std::ostream& err) {
  std::string status;
  const StatusSink keepStatus = [&status](std::string_view text) { status = text; };
  const std::string folder = ValueOr(call, "output-dir", "");
  try {
    if (call.command == "add-header") {
      AddHeader({file, ValueOr(call, "width", "293"), ValueOr(call, "height", "60")}, keepStatus,
                folder);
    } else {
      RemoveHeader({file, call.flags.contains("recolour"), ValueOr(call, "find", "FEFEFE"),
                    ValueOr(call, "replace", "FF00FF")},
                   keepStatus, folder);
    }
  } catch (const std::exception& failure) {
    err << file << ": " << ErrorBoxText(failure.what()) << std::endl;
    return false;
  }
  const bool converted = status != kSizeMismatchText;
  (converted ? out : err) << file << ": " << status << std::endl;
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
      } catch (const std::exception& failure) {
        err << argument << ": " << ErrorBoxText(failure.what()) << std::endl;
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
