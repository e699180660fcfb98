#include "InfoCommand.h"

#include <exception>
#include <cstdio>
#include <optional>
#include <ostream>

#include "CommandLine.h"
#include "PictureSizes.h"
#include "tarvo/FileFacts.h"
#include "texts/BmpWords.h"
#include "texts/FailureText.h"

namespace tarvo {
namespace {

// Sizes listed for a raw pixel file before the rest is only counted.
constexpr std::size_t kSizesListed = 12;
constexpr std::uint64_t kBytesPerPixel = 4;  // blue, green, red, fourth byte
constexpr std::uint32_t kAddHeaderOffset = 54;  // where add header's pixels start

std::string Bytes(std::uint64_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

std::string InfoHeaderName(std::uint32_t size) {
  switch (size) {
    case 12: return " (OS/2 BITMAPCOREHEADER)";
    case 16:
    case 64: return " (OS/2 2.x)";
    case 40: return " (BITMAPINFOHEADER)";
    case 52: return " (BITMAPV2INFOHEADER)";
    case 56: return " (BITMAPV3INFOHEADER)";
    case 108: return " (BITMAPV4HEADER)";
    case 124: return " (BITMAPV5HEADER)";
    default: return "";
  }
}

std::string Masks(const BmpFacts& header) {
  return MasksText(*header.masks) + (header.masksAfterHeader ? " (after the header)" : " (in the header)");
}

// What remove header would do with the file, in a few words.
std::string Verdict(const FileFacts& facts) {
  if (facts.verdict == FileFacts::Verdict::kRefused) {
    return "cannot convert: " + ErrorBoxText(FailureMessage(*facts.refusal, Audience::kCommandLine));
  }
  const BmpFacts& header = facts.header;
  const std::uint64_t end = std::uint64_t{header.pixelOffset} + header.pixelBytes;
  if (facts.verdict == FileFacts::Verdict::kAsWritten) {
    return "converts as is (add header's own layout): " + Bytes(header.pixelBytes) + " of pixels";
  }
  std::vector<std::string> changes;
  if (facts.bottomUp) changes.push_back("rows turned top-down");
  if (header.pixelOffset != kAddHeaderOffset) {
    changes.push_back(std::to_string(header.pixelOffset) + " header bytes skipped");
  }
  switch (facts.decoding) {
    case FileFacts::Decoding::kAsStored: break;
    case FileFacts::Decoding::kReordered: changes.push_back("bytes of each pixel reordered to blue, green, red, alpha"); break;
    case FileFacts::Decoding::kWidened24: changes.push_back("3-byte pixels given a fourth byte"); break;
    case FileFacts::Decoding::kBitfields16: changes.push_back("16-bit pixels widened to 8 bits a channel"); break;
    case FileFacts::Decoding::kPalette: changes.push_back("palette indices looked up"); break;
    case FileFacts::Decoding::kRunLength: changes.push_back("run-length palette indices expanded and looked up"); break;
  }
  if (facts.size && *facts.size > end) changes.push_back(Bytes(*facts.size - end) + " after the pixels ignored");
  std::string text = "converts";
  for (std::size_t i = 0; i < changes.size(); ++i) text += (i == 0 ? " (" : ", ") + changes[i];
  return text + (changes.empty() ? "" : ")") + ": " + Bytes(header.rawBytes) + " of pixels";
}

// Where the raw pixels' fourth byte would come from.
std::string FourthByte(const FileFacts& facts) {
  switch (facts.fourthByte) {
    case FileFacts::FourthByte::kCarried:
      return facts.header.masks && (*facts.header.masks)[3] != 0 ? "the picture's alpha" : "as stored in each pixel";
    case FileFacts::FourthByte::kFromExport: return "from the BIN file it replaces, " + facts.outputPath;
    case FileFacts::FourthByte::kStored: return "as stored, the byte its masks leave out (nothing at " + facts.outputPath + " to take it from)";
    case FileFacts::FourthByte::kMissing: return "none (nothing at " + facts.outputPath + " to take it from)";
  }
  return {};
}

void DescribeBmpFile(const FileFacts& facts, std::ostream& out) {
  const BmpFacts& format = facts.header;
  const std::optional<std::uint64_t>& size = facts.size;
  out << "  kind: BMP file";
  if (format.infoHeaderSize != 0) {
    out << ", " << format.infoHeaderSize << "-byte information header" << InfoHeaderName(format.infoHeaderSize);
  }
  out << "\n";
  if (format.planes != 0 || format.bitsPerPixel != 0) {
    out << "  picture: " << format.width << " x " << format.height << " pixels, " << format.bitsPerPixel
        << " bits a pixel, rows stored " << (format.height > 0 ? "bottom to top" : "top to bottom") << "\n";
    out << "  compression: " << CompressionName(format.compression);
    if (format.masks) out << ", masks " << Masks(format);
    out << "\n";
    if (format.paletteColours > 0) out << "  palette: " << format.paletteColours << " colours\n";
    out << "  pixels: from offset " << format.pixelOffset << "\n";
  }
  if (size) {
    out << "  file size: " << Bytes(*size);
    if (facts.verdict != FileFacts::Verdict::kRefused && format.pixelBytes > 0) {
      const std::uint64_t end = std::uint64_t{format.pixelOffset} + format.pixelBytes;
      out << "; the header needs " << end;
      if (*size > end) out << ", so " << Bytes(*size - end) << " after the pixels";
    }
    out << "\n";
  }
  if (facts.verdict != FileFacts::Verdict::kRefused || facts.fourthByte == FileFacts::FourthByte::kMissing) {
    out << "  fourth byte: " << FourthByte(facts) << "\n";
  }
  out << "  remove header: " << Verdict(facts) << "\n";
}

// What a raw file's fourth bytes are.
std::string FourthBytes(const FileFacts& facts) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", facts.onlyFourthByte);
  if (*facts.fourthByteValues == 1) return std::string(hex) + " in every pixel";
  return "varies: " + std::to_string(*facts.fourthByteValues) + " distinct values";
}

void DescribeRawFile(const FileFacts& facts, std::ostream& out) {
  const std::optional<std::uint64_t>& size = facts.size;
  out << "  kind: not a BMP file";
  if (!size) {
    out << " (a pipe: its size is not known)\n";
    return;
  }
  out << ", " << Bytes(*size) << "\n";
  const std::uint64_t pixels = *size / kBytesPerPixel;
  const std::uint64_t over = *size % kBytesPerPixel;
  if (over != 0) {
    out << "  raw pixels: not a whole number of 4-byte pixels (" << Bytes(over) << " over)\n";
    out << "  add header: no width and height fit\n";
    return;
  }
  out << "  raw pixels: " << pixels << " of 4 bytes\n";
  if (facts.fourthByteValues) out << "  fourth bytes: " << FourthBytes(facts) << "\n";
  if (pixels == 0) {
    out << "  add header: fits any picture of width 0 or height 0\n";
    return;
  }
  const std::vector<PictureSize> sizes = PictureSizes(pixels);
  out << "  add header: fits";
  for (std::size_t i = 0; i < sizes.size() && i < kSizesListed; ++i) {
    out << (i == 0 ? " " : ", ") << sizes[i].first << " x " << sizes[i].second;
  }
  if (sizes.size() > kSizesListed) out << " and " << sizes.size() - kSizesListed << " more";
  out << "\n";
}

}  // namespace

int RunInfo(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  bool allRead = true;
  for (const std::string& file : files) {
    try {
      const FileFacts facts = InspectFile(file);
      out << file << ":\n";
      if (facts.isBmp) {
        DescribeBmpFile(facts, out);
      } else {
        DescribeRawFile(facts, out);
      }
    } catch (...) {
      err << file << ": " << CurrentExceptionText(Audience::kCommandLine) << std::endl;
      allRead = false;
    }
  }
  out.flush();
  return allRead ? kExitConverted : kExitNotConverted;
}

}  // namespace tarvo
