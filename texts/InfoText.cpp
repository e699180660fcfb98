/*
 * Writes the report of the info command: a "kind" line, then indented lines of a name and a text.
 * The functions only read a plan made beforehand and convert nothing. RemoveHeaderInfo describes
 * BMP files and hands PNG files to RemoveHeaderPngInfo, and both use PlanLines for the fourth
 * byte, the output and the recolouring; AddHeaderInfo describes raw pixel files. These reports end
 * with a verdict: what the conversion would do, or, when the plan holds a stop, the failure in the
 * words of the conversion itself.
 */
#include "texts/InfoText.h"

#include <cstdio>
#include <vector>

#include "tarvo/Layouts.h"
#include "tarvo/PictureSizes.h"
#include "texts/BmpWords.h"
#include "texts/FailureText.h"
#include "texts/PngWords.h"
#include "texts/SizeGuessText.h"
#include "texts/StatusText.h"

namespace tarvo {
namespace {

using std::to_string;

// Sizes listed for a raw pixel file before the rest is only counted.
constexpr std::size_t kSizesListed = 12;

std::string Bytes(std::uint64_t count) { return to_string(count) + (count == 1 ? " byte" : " bytes"); }

// Two digits and the NUL fill the 3 chars exactly, as a byte is at most FF.
std::string HexByte(std::uint8_t value) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", value);
  return hex;
}

std::string Line(std::string_view name, std::string_view text) {
  return "  " + std::string(name) + ": " + std::string(text) + "\n";
}

// What the conversion ends with, where the plan stops it: the very line
// the conversion prints after the file's name.
std::string CannotConvert(const Failure& stop) {
  // The info command runs on the command line, so the advice may name command-line options.
  return "cannot convert: " + ErrorBoxText(FailureMessage(stop, Audience::kCommandLine));
}

// Where the output goes and what it replaces; none where the plan stopped
// before looking.
std::optional<std::string> OutputLine(const OutputPlan& output) {
  if (!output.kind) return std::nullopt;
  switch (*output.kind) {
    case OutputKind::kNew: return Line("output", output.path + ", a new file");
    case OutputKind::kReplacesFile:
      return Line("output", output.path + ", replacing the file of " + Bytes(output.sizeThere.value_or(0)) +
                                " there once the conversion succeeds");
    case OutputKind::kStream: return Line("output", output.path + ", a pipe or device, written directly");
  }
  return std::nullopt;
}

std::string Masks(const BmpFacts& bmp) {
  // Reads the masks without a test, so the caller must have checked that bmp.masks is set, as
  // RemoveHeaderInfo does.
  return MasksText(*bmp.masks) + (bmp.masksAfterHeader ? " (after the header)" : " (in the header)");
}

// Where the raw pixels' fourth byte would come from.
std::string FourthByte(const RemoveHeaderPlan& plan) {
  // Needs plan.fourthByte to be set; PlanLines tests it before calling.
  switch (*plan.fourthByte) {
    case FourthByteSource::kCarried:
      if (plan.isPng) return plan.png.AlphaChannel() ? "the picture's alpha" : "the picture's transparency (tRNS)";
      // Only an alpha mask other than zero marks the byte as alpha. Without one, the report claims
      // no more than that the byte is taken from the pixel as stored.
      return plan.bmp.masks && (*plan.bmp.masks)[3] != 0 ? "the picture's alpha" : "as stored in each pixel";
    case FourthByteSource::kGiven: return HexByte(plan.givenFourthByte.value_or(0)) + " in every pixel, as given";
    case FourthByteSource::kExport: return "from the BIN file it replaces, " + plan.output.path;
    // Here the pixels do hold a fourth byte, though no mask covers it; with kMissing below there
    // is none to fall back on.
    case FourthByteSource::kStored:
      return "as stored, the byte its masks leave out (nothing at " + plan.output.path + " to take it from)";
    case FourthByteSource::kMissing: return "none (nothing at " + plan.output.path + " to take it from)";
  }
  return {};
}

std::string Decoding(PixelCoding coding) {
  switch (coding) {
    // Raw words need no decoding, and the empty text keeps RemoveHeaderVerdict from listing a
    // change.
    case PixelCoding::kRawWords: return {};
    case PixelCoding::kReorderedWords: return "bytes of each pixel reordered to blue, green, red, alpha";
    case PixelCoding::kTriples24: return "3-byte pixels given a fourth byte";
    case PixelCoding::kBitfields16: return "16-bit pixels widened to 8 bits a channel";
    case PixelCoding::kIndexed: return "palette indices looked up";
    case PixelCoding::kRunLength8:
    case PixelCoding::kRunLength4: return "run-length palette indices expanded and looked up";
  }
  return {};
}

// Where the pixels end in the file, once the header is understood.
std::optional<std::uint64_t> PixelsEnd(const BmpFacts& bmp) {
  // A refused header or a pixel length of 0 gives no end, so callers then leave out any statement
  // about bytes after the pixels.
  if (bmp.verdict == BmpVerdict::kRefused || bmp.pixelBytes == 0) return std::nullopt;
  // The offset is widened to 64 bits before the addition, so that the sum cannot wrap at 32 bits.
  return std::uint64_t{bmp.pixelOffset} + bmp.pixelBytes;
}

// What remove header would do with the file, in a few words.
std::string RemoveHeaderVerdict(const RemoveHeaderPlan& plan) {
  // A stop outranks everything else: changes are not listed for a conversion that will not happen.
  if (plan.stop) return CannotConvert(*plan.stop);
  const BmpFacts& bmp = plan.bmp;
  if (bmp.verdict == BmpVerdict::kAsWritten) {
    return "converts as is (add header's own layout): " + Bytes(bmp.pixelBytes) + " of pixels";
  }
  std::vector<std::string> changes;
  if (bmp.bottomUp) changes.push_back("rows turned top-down");
  if (bmp.pixelOffset != kHeaderSize) changes.push_back(to_string(bmp.pixelOffset) + " header bytes skipped");
  if (const std::string decoding = Decoding(bmp.coding); !decoding.empty()) changes.push_back(decoding);
  const std::optional<std::uint64_t> end = PixelsEnd(bmp);
  // The comparison also keeps the unsigned subtraction below from wrapping. With pixels ending at
  // 86, a file of 88 bytes gives "2 bytes after the pixels ignored", and one of 86 gives nothing.
  if (end && plan.inputSize && *plan.inputSize > *end) {
    changes.push_back(Bytes(*plan.inputSize - *end) + " after the pixels ignored");
  }
  std::string text = "converts";
  // The first change opens the bracket and later ones follow a comma, giving "converts (A, B): 16
  // bytes of pixels"; without changes there is no bracket. The count is of the raw output, which
  // for 3-byte pixels is larger than what the BMP stores.
  for (std::size_t i = 0; i < changes.size(); ++i) text += (i == 0 ? " (" : ", ") + changes[i];
  return text + (changes.empty() ? "" : ")") + ": " + Bytes(bmp.rawBytes) + " of pixels";
}

// Where the fourth byte comes from, where the output goes, the recolouring.
std::string PlanLines(const RemoveHeaderPlan& plan) {
  std::string text;
  if (plan.fourthByte) text += Line("fourth byte", FourthByte(plan));
  if (const std::optional<std::string> output = OutputLine(plan.output)) text += *output;
  // A stopped plan recolours nothing, so this line is dropped, while the two above still appear if
  // the plan got as far as settling them.
  if (plan.recolour && !plan.stop) {
    text += Line("recolour", "pixels of " + plan.findColour + " become " + plan.replacementColour);
  }
  return text;
}

// A PNG file: what its chunks say, then the plan as for a BMP file.
std::string RemoveHeaderPngInfo(const RemoveHeaderPlan& plan) {
  const PngFacts& png = plan.png;
  std::string text = "  kind: PNG file\n";
  // One dimension other than zero is enough, so a damaged header of 0 x 5 is still shown beside
  // the refusal.
  if (png.width != 0 || png.height != 0) {
    std::string picture = to_string(png.width) + " x " + to_string(png.height) + " pixels, " + PngSamplesText(png);
    picture += png.Interlaced() ? ", interlaced (Adam7): held whole in memory while it converts" : ", not interlaced";
    text += Line("picture", picture);
  }
  if (png.paletteColours > 0) text += Line("palette", to_string(png.paletteColours) + " colours");
  std::string alpha = "none";
  if (png.AlphaChannel()) {
    alpha = "an alpha channel";
  } else if (png.transparency) {
    // Colour type 3 is PNG's palette type, where tRNS holds alpha values for palette entries; for
    // grey and RGB samples it names a single transparent colour.
    alpha = png.colourType == 3 ? "the palette's, from tRNS" : "one colour transparent, from tRNS";
  }
  text += Line("alpha", alpha);
  if (const std::string ignored = PngIgnoredChunks(png); !ignored.empty()) {
    text += Line("colour chunks", ignored + ", ignored: the samples are taken as stored");
  }
  if (png.animated) text += Line("animation", "acTL: more pictures than one; converts its default image");
  if (plan.inputSize) text += Line("file size", Bytes(*plan.inputSize));
  text += PlanLines(plan);
  const std::string verdict =
      plan.stop ? CannotConvert(*plan.stop) : "converts (PNG decoded): " + Bytes(png.rawBytes) + " of pixels";
  return text + Line("remove header", verdict);
}

}  // namespace

std::string RemoveHeaderInfo(const RemoveHeaderPlan& plan) {
  if (plan.isPng) return RemoveHeaderPngInfo(plan);
  const BmpFacts& bmp = plan.bmp;
  std::string text = "  kind: BMP file";
  // A size of 0 leaves the header out of the line. A size of 40 adds "40-byte information header
  // (BITMAPINFOHEADER)", and a size without a known name gets no brackets.
  if (bmp.infoHeaderSize != 0) {
    text += ", " + to_string(bmp.infoHeaderSize) + "-byte information header";
    if (const std::string name = InfoHeaderName(bmp.infoHeaderSize); !name.empty()) text += " (" + name + ")";
  }
  text += "\n";
  if (bmp.planes != 0 || bmp.bitsPerPixel != 0) {
    // In BMP the sign of the height gives the row order, and the height is printed with it: -2
    // shows as "x -2 pixels" with rows stored top to bottom.
    text += Line("picture", to_string(bmp.width) + " x " + to_string(bmp.height) + " pixels, " +
                                to_string(bmp.bitsPerPixel) + " bits a pixel, rows stored " +
                                (bmp.height > 0 ? "bottom to top" : "top to bottom"));
    text += Line("compression", CompressionName(bmp.compression) + (bmp.masks ? ", masks " + Masks(bmp) : ""));
    if (bmp.paletteColours > 0) text += Line("palette", to_string(bmp.paletteColours) + " colours");
    std::string pixels = "from offset " + to_string(bmp.pixelOffset);
    // In run-length files pixelBytes measures the commands, not the pixels they expand to, so it
    // is labelled as such.
    if ((bmp.coding == PixelCoding::kRunLength8 || bmp.coding == PixelCoding::kRunLength4) && PixelsEnd(bmp)) {
      pixels += ", " + Bytes(bmp.pixelBytes) + " of run-length commands";
    }
    text += Line("pixels", pixels);
  }
  if (plan.inputSize) {
    std::string size = Bytes(*plan.inputSize);
    // If the header needs 86 bytes, a file of 88 gives "88 bytes; the header needs 86, so 2 bytes
    // after the pixels". A shorter file shows just the two numbers.
    if (const std::optional<std::uint64_t> end = PixelsEnd(bmp)) {
      size += "; the header needs " + to_string(*end);
      if (*plan.inputSize > *end) size += ", so " + Bytes(*plan.inputSize - *end) + " after the pixels";
    }
    text += Line("file size", size);
  }
  text += PlanLines(plan);
  return text + Line("remove header", RemoveHeaderVerdict(plan));
}

// Reports on a file taken as raw pixels. Without a survey the line on fourth bytes is left out,
// and the likely size is read only when the file holds at least one whole pixel.
std::string AddHeaderInfo(const AddHeaderPlan& plan, const std::optional<FourthByteSurvey>& survey,
                          const SizeGuess& likely) {
  const std::uint64_t size = plan.inputSize.value_or(0);
  std::string text = "  kind: not a BMP file, " + Bytes(size) + "\n";
  // A file of 10 bytes leaves 10 % 4 = 2 over, so no width and height can fit and no sizes are
  // worked out.
  const std::uint64_t over = size % kBytesPerPixel;
  if (over != 0) {
    text += Line("raw pixels", "not a whole number of 4-byte pixels (" + Bytes(over) + " over)");
    text += Line("fits", "no width and height");
  } else {
    const std::uint64_t pixels = size / kBytesPerPixel;
    text += Line("raw pixels", to_string(pixels) + " of 4 bytes");
    if (survey) {
      text += Line("fourth bytes", survey->distinctValues == 1
                                       ? HexByte(survey->onlyValue) + " in every pixel"
                                       : "varies: " + to_string(survey->distinctValues) + " distinct values");
    }
    if (pixels > 0) text += Line("likely size", SizeGuessText(likely));
    // Zero pixels fit endlessly many pairs, as one side of 0 is enough, so this case is answered
    // in words and PictureSizes is not asked.
    if (pixels == 0) {
      text += Line("fits", "any picture of width 0 or height 0");
    } else {
      const std::vector<PictureSize> sizes = PictureSizes(pixels);
      std::string fits;
      for (std::size_t i = 0; i < sizes.size() && i < kSizesListed; ++i) {
        fits += (i == 0 ? "" : ", ") + to_string(sizes[i].first) + " x " + to_string(sizes[i].second);
      }
      // With 15 possible sizes, 12 are listed and this adds "and 3 more"; the test keeps the
      // subtraction from wrapping.
      if (sizes.size() > kSizesListed) fits += " and " + to_string(sizes.size() - kSizesListed) + " more";
      text += Line("fits", fits);
    }
  }
  // The format matters only if a file would be written, so a stop or a size that does not match
  // drops the line.
  if (plan.format == PictureFormat::kPng && !plan.stop && plan.outcome != Outcome::kSizeMismatch) {
    text += Line("format", plan.pngAlpha ? "PNG, 8-bit RGB with the fourth byte as alpha"
                                         : "PNG, 8-bit RGB without alpha: every fourth byte is 00");
  }
  if (const std::optional<std::string> output = OutputLine(plan.output)) text += *output;
  std::string verdict;
  if (plan.stop) {
    verdict = CannotConvert(*plan.stop);
  } else {
    const std::string at =
        to_string(plan.width) + " x " + to_string(plan.height) + (plan.guess ? " (guessed)" : "");
    // A size mismatch is an outcome of the plan, not a stop, so it takes its words from StatusText
    // and not from a Failure.
    if (plan.outcome == Outcome::kSizeMismatch) {
      verdict = "does not convert at " + at + ": " + std::string(StatusText(plan.outcome));
    } else {
      verdict = "converts at " + at + ": " + Bytes(plan.pixelBytes) + " of pixels";
    }
  }
  return text + Line("add header", verdict);
}

// This report has no verdict, because the other lines are worked out from a size that is not known
// here.
std::string PipeInfo() { return "  kind: not a BMP file (a pipe: its size is not known)\n"; }

}  // namespace tarvo
