/*
 * Builds the texts of the command-line program: the full help, the short usage hint and the phrase
 * for each usage problem. It prints nothing itself; the functions return strings and keep no
 * state. The help and the hint both begin with the same synopsis constant, so a change to a
 * command's form there shows in both. Those two come back with their final newline, while a usage
 * problem comes back as a bare phrase that the caller has to place in a line.
 */
#include "texts/CommandLineText.h"

#include "tarvo/FormDefaults.h"

namespace tarvo {
namespace {

// The last line ends in a newline too, because HelpText and ShortUsageText append their next
// sentence directly. Both wrap the view in a std::string first, since a string_view and a literal
// cannot be joined with +.
constexpr std::string_view kSynopsis =
    "Usage: tarvo-bmp-cli add-header [--width TEXT] [--height TEXT] [--size auto|WxH] [--format bmp|png]\n"
    "                                [--output-dir DIR] FILE...\n"
    "  or:  tarvo-bmp-cli remove-header [--recolour] [--find TEXT] [--replace TEXT] [--fourth-byte HEX]\n"
    "                                   [--output-dir DIR] FILE...\n"
    "  or:  tarvo-bmp-cli info [OPTION]... FILE...\n"
    "  or:  tarvo-bmp-cli --help | --version\n";

}  // namespace

// The compiler joins neighbouring literals before any + runs, so this is a handful of long
// literals with the default width, height and two colours spliced between them. Only those four
// come from constants: options, file names and exit statuses are written out by hand and must be
// changed here when the program's behaviour changes. Descriptions start after 22 characters, which
// a new option line has to keep to stay aligned.
std::string HelpText() {
  return std::string(kSynopsis) +
         "Converts the interface pictures of the Tarvo firmware between the raw pixel\n"
         "files that its resource editor exports and imports, and 32-bit BMP files\n"
         "that image editors open; remove-header reads PNG files too.\n"
         "\n"
         "Commands:\n"
         "  add-header          raw pixel file (4 bytes a pixel) -> 32-bit BMP named\n"
         "                      *.bmp, or with --format png a PNG named *.png\n"
         "  remove-header       BMP or PNG -> raw pixel file named *.bin: rows top to\n"
         "                      bottom, blue, green, red, fourth byte; add header's own\n"
         "                      files give their pixel bytes back unchanged; 32, 24,\n"
         "                      16, 8, 4 and 1-bit files, run-length ones too, are\n"
         "                      decoded, and PNG files of every colour type and depth,\n"
         "                      interlaced ones too (told by their signature, whatever\n"
         "                      their name); other files are refused\n"
         "  info                say what each FILE is and what the conversion with the\n"
         "                      same options would do with it: for a BMP or PNG file\n"
         "                      its header and what remove-header does, for any other\n"
         "                      file its size, the width x height pairs it could be\n"
         "                      and what add-header does; each with where the output\n"
         "                      goes and the message a refusal gives\n"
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
         "                      add-header: the picture's size in pixels (default " +
         std::string(kDefaultWidth) + "\n" +
         "                      and " + std::string(kDefaultHeight) + ")\n" +
         "  --size WxH          add-header: the same as --width W --height H\n"
         "  --size auto         add-header: guess each FILE's size from its pixels; a\n"
         "                      FILE whose size the pixels do not make sure of (one\n"
         "                      colour, a repeating pattern, frames side by side) is\n"
         "                      left alone with the reason and the likely sizes: give\n"
         "                      it the size the resource editor shows with --size WxH\n" +
         "  --format bmp|png    add-header: write a 32-bit BMP (the default) or a PNG:\n"
         "                      8-bit RGB with the fourth byte as alpha, or RGB alone\n"
         "                      when every fourth byte is 00, in which case\n"
         "                      remove-header takes them back from the raw file\n"
         "                      beside it\n" +
         "  --recolour          remove-header: replace every pixel of the --find colour\n"
         "                      by the --replace colour\n"
         "  --find TEXT         the colour to replace (default " + std::string(kDefaultFindColour) + "): hex pairs in\n" +
         "                      blue, green, red order\n"
         "  --replace TEXT      the colour to write instead (default " + std::string(kDefaultReplacementColour) +
         ")\n"
         "  --fourth-byte HEX   remove-header: the fourth byte (two hex digits) of every\n"
         "                      pixel of a picture that has none (24 bits and fewer,\n"
         "                      X8R8G8B8, a PNG without alpha); without it such a\n"
         "                      picture takes the fourth bytes of the raw file at its\n"
         "                      output name\n"
         "  --output-dir DIR    create outputs in DIR instead of the current directory\n"
         "  --help              print this help\n"
         "  --version           print the version\n"
         "\n"
         "info takes the options of both conversions. Options also take the form\n"
         "--width=TEXT; -- ends the options.\n";
}

std::string ShortUsageText() { return std::string(kSynopsis) + "Try 'tarvo-bmp-cli --help' for more.\n"; }

// Describes one mistake in the arguments. The name is the command or option at fault, and the
// command is read only for an option that it does not take. Problems with a fixed text ignore
// both, so empty views do no harm there.
std::string UsageProblemText(UsageProblem problem, std::string_view name, std::string_view command) {
  // Adds the two dashes itself, so the name has to come without them: "width" gives '--width'.
  const std::string option = "'--" + std::string(name) + "'";
  switch (problem) {
    case UsageProblem::kNoCommand: return "no command given";
    case UsageProblem::kUnknownCommand: return "unknown command '" + std::string(name) + "'";
    // Quotes the argument as it stands, without adding dashes: "-x" gives unknown option '-x'. The
    // next case uses the dashed form, as in unknown option '--width' for remove-header.
    case UsageProblem::kNotAnOption: return "unknown option '" + std::string(name) + "'";
    case UsageProblem::kUnknownOption: return "unknown option " + option + " for " + std::string(command);
    case UsageProblem::kTakesNoValue: return "option " + option + " takes no value";
    case UsageProblem::kNeedsValue: return "option " + option + " needs a value";
    case UsageProblem::kNoFile: return "no FILE given";
    case UsageProblem::kFourthByteNotTwoHexDigits:
      return "option '--fourth-byte' takes two hexadecimal digits, such as FF";
    case UsageProblem::kSizeNotAutoOrWidthByHeight: return "option '--size' takes auto or WIDTHxHEIGHT, such as 800x480";
    case UsageProblem::kSizeBesideWidthOrHeight: return "option '--size' takes the place of '--width' and '--height'";
    case UsageProblem::kFormatNotBmpOrPng: return "option '--format' takes bmp or png";
  }
  // Reached only by a value that has no case above, and gives an empty string. Leaving out a
  // default label lets the compiler warn when a new problem has no text.
  return {};
}

}  // namespace tarvo
