#include "InfoCommand.h"

#include <exception>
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
    return "cannot convert: " + ErrorBoxText(FailureMessage(*facts.refusal));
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
  if (facts.reordersChannels) changes.push_back("bytes of each pixel reordered to blue, green, red, alpha");
  if (facts.size && *facts.size > end) changes.push_back(Bytes(*facts.size - end) + " after the pixels ignored");
  std::string text = "converts";
  for (std::size_t i = 0; i < changes.size(); ++i) text += (i == 0 ? " (" : ", ") + changes[i];
  return text + (changes.empty() ? "" : ")") + ": " + Bytes(header.pixelBytes) + " of pixels";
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
    out << "  pixels: from offset " << format.pixelOffset << "\n";
  }
  if (size) {
    out << "  file size: " << Bytes(*size);
    if (facts.verdict != FileFacts::Verdict::kRefused) {
      const std::uint64_t end = std::uint64_t{format.pixelOffset} + format.pixelBytes;
      out << "; the header needs " << end;
      if (*size > end) out << ", so " << Bytes(*size - end) << " after the pixels";
    }
    out << "\n";
  }
  out << "  remove header: " << Verdict(facts) << "\n";
}

void DescribeRawFile(std::optional<std::uint64_t> size, std::ostream& out) {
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
        DescribeRawFile(facts.size, out);
      }
    } catch (...) {
      err << file << ": " << CurrentExceptionText() << std::endl;
      allRead = false;
    }
  }
  out.flush();
  return allRead ? kExitConverted : kExitNotConverted;
}

}  // namespace tarvo
