/*
 * Reads a BMP header from bytes already in memory and decides whether its pixels can be taken out,
 * and how. BmpHeaderBytesNeeded tells how long a prefix must be, and DescribeBmp judges that
 * prefix. A header that add header would write itself is recognised first and its pixels are taken
 * as they stand; any other passes a chain of checks, each ending in a refusal that says what to
 * do, before its channels and row order are worked out. The checks run in an order that lets later
 * reads rely on the lengths earlier ones established.
 */
#include "BmpFormat.h"

#include <algorithm>
#include <cstdio>

#include "BmpLayout.h"

namespace tarvo {
namespace {

// Offsets in the file of the fields read (the information header starts at 14).
constexpr std::size_t kFileSizeAt = 2;
constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kInfoSizeAt = 14;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kPlanesAt = 26;
constexpr std::size_t kBitsAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kMasksInHeaderAt = 54;  // red, green, blue, alpha in 52+ byte headers
constexpr std::size_t kFirstHeaderBytes = kInfoSizeAt + 4;

// Compression values of the information header.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiJpeg = 4;
constexpr std::uint32_t kBiPng = 5;
constexpr std::uint32_t kBiAlphaBitfields = 6;

constexpr std::uint32_t kAcceptedInfoSizes[] = {40, 52, 56, 108, 124};
constexpr std::uint16_t kAcceptedBits = 32;

const char kSaveAs32Bit[] =
    "save the picture as a 32-bit BMP with 8 bits each for blue, green, red and alpha";
const char kSaveAgain[] = "save the picture again";

// Assembles the value byte by byte, so neither the host's byte order nor alignment matters. There
// is no bounds check: the caller makes sure that `at` + 4 bytes are there.
std::uint32_t U32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}

std::uint16_t U16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string Hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// How many mask bytes follow a 40-byte information header.
std::size_t MaskBytesAfter(std::uint32_t infoSize, std::uint32_t compression) {
  // Larger headers have the masks within their own size, so nothing is added for them.
  if (infoSize != 40) return 0;
  if (compression == kBiBitfields) return 12;
  if (compression == kBiAlphaBitfields) return 16;
  return 0;
}

bool IsAccepted(std::uint32_t infoSize) {
  return std::find(std::begin(kAcceptedInfoSizes), std::end(kAcceptedInfoSizes), infoSize) !=
         std::end(kAcceptedInfoSizes);
}

// The byte of a 32-bit little-endian pixel that a whole-byte mask covers.
std::optional<std::uint8_t> MaskByte(std::uint32_t mask) {
  // For example, 0x00FF0000 equals 0xFF << 16 and gives byte 2, while 0x000003FF or 0 equals none
  // of the four and gives nothing.
  for (std::uint8_t i = 0; i < 4; ++i) {
    if (mask == 0xFFu << (8 * i)) return i;
  }
  return std::nullopt;
}

// Whether the 54 bytes in front are exactly what add header writes for a
// picture of their own width and height, 0 and negative sizes included.
bool IsAddHeaderLayout(std::string_view header, std::uint64_t& pixelBytes) {
  if (header.size() < kHeaderSize) return false;
  const auto width = static_cast<std::int32_t>(U32(header, kWidthAt));
  const auto storedHeight = static_cast<std::int32_t>(U32(header, kHeightAt));
  // The stored height is the entered one negated, so it is negated back here, in 64 bits: width 2
  // and stored height -3 give 6 pixels, 24 bytes. Width 2 with stored height 3 gives -6 and is
  // left to the general checks.
  const std::int64_t pixels = std::int64_t{width} * -std::int64_t{storedHeight};
  if (pixels < 0 || static_cast<std::uint64_t>(pixels) * kBytesPerPixel > kMaxPixelBytes) return false;
  pixelBytes = static_cast<std::uint64_t>(pixels) * kBytesPerPixel;
  // Negated as unsigned, because the lowest 32-bit height has no positive counterpart and negating
  // it as signed would overflow.
  const auto enteredHeight = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(storedHeight));
  // Rebuilding the header and comparing all of it leaves no field unchecked; one differing byte
  // sends the file to the general checks.
  return header.substr(0, kHeaderSize) ==
         BmpHeader(width, enteredHeight, static_cast<std::uint32_t>(pixelBytes));
}

// The format comes by value and goes back with the fields read so far, so a refused file can still
// be described. The non-empty reason is also how DescribeBmp notices that ReadChannels refused.
BmpFormat Refuse(BmpFormat format, std::string reason) {
  format.verdict = BmpFormat::Verdict::kRefused;
  format.refusal = std::move(reason);
  return format;
}

// Fills in the masks and which stored byte holds each raw byte; refuses
// masks that are not four different whole bytes (alpha may be absent).
BmpFormat ReadChannels(BmpFormat format, std::string_view header) {
  // Needs `header` to hold all of format.headerBytes, which DescribeBmp checks before the call.
  if (format.compression == kBiRgb) return format;  // blue, green, red, fourth byte as stored
  std::array<std::uint32_t, 4> masks{};
  const std::size_t at = format.masksAfterHeader ? kInfoSizeAt + 40 : kMasksInHeaderAt;
  // A 52-byte header ends after the blue mask; from 56 bytes on it has an alpha mask as well. A
  // mask that is not there stays 0, which counts as no alpha.
  const std::size_t count = format.masksAfterHeader ? (format.compression == kBiAlphaBitfields ? 4 : 3)
                                                    : (format.infoHeaderSize >= 56 ? 4 : 3);
  for (std::size_t i = 0; i < count; ++i) masks[i] = U32(header, at + 4 * i);
  format.masks = masks;

  const auto red = MaskByte(masks[0]);
  const auto green = MaskByte(masks[1]);
  const auto blue = MaskByte(masks[2]);
  const auto alpha = masks[3] == 0 ? std::optional<std::uint8_t>() : MaskByte(masks[3]);
  bool taken[4] = {};
  bool whole = red && green && blue && (masks[3] == 0 || alpha);
  // Two masks on the same byte would each pass MaskByte, so bytes already taken are tracked: red
  // and green both 0000FF00 are refused here.
  for (const auto& byte : {red, green, blue, alpha}) {
    if (!byte) continue;
    whole = whole && !taken[*byte];
    taken[*byte] = true;
  }
  if (!whole) {
    return Refuse(std::move(format), "A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (" +
                                         MasksText(masks) + "): " + kSaveAs32Bit);
  }
  // Without alpha, three different bytes are taken and the search finds the one left. Red
  // 00FF0000, green 0000FF00 and blue 000000FF take 2, 1 and 0, so the fourth is 3 and sourceByte
  // becomes {0, 1, 2, 3}.
  const std::uint8_t fourth =
      alpha ? *alpha : static_cast<std::uint8_t>(std::find(taken, taken + 4, false) - taken);
  format.sourceByte = {*blue, *green, *red, fourth};
  return format;
}

}  // namespace

std::string MasksText(const std::array<std::uint32_t, 4>& masks) {
  std::string text = "red " + Hex(masks[0]) + ", green " + Hex(masks[1]) + ", blue " + Hex(masks[2]);
  if (masks[3] != 0) text += ", alpha " + Hex(masks[3]);
  return text;
}

std::string CompressionName(std::uint32_t compression) {
  switch (compression) {
    case kBiRgb: return "BI_RGB";
    case kBiRle8: return "RLE8";
    case kBiRle4: return "RLE4";
    case kBiBitfields: return "BI_BITFIELDS";
    case kBiJpeg: return "JPEG";
    case kBiPng: return "PNG";
    case kBiAlphaBitfields: return "BI_ALPHABITFIELDS";
    case 11: return "CMYK";
    case 12: return "CMYK RLE8";
    case 13: return "CMYK RLE4";
    default: return "compression " + std::to_string(compression);
  }
}

// The answer can grow with the prefix: for a 40-byte information header with BI_BITFIELDS it is 18
// at first, 54 once the header's size is known, and 66 once its compression is.
std::size_t BmpHeaderBytesNeeded(std::string_view prefix) {
  if (prefix.size() < kFirstHeaderBytes || prefix.substr(0, 2) != "BM") return kFirstHeaderBytes;
  const std::uint32_t infoSize = U32(prefix, kInfoSizeAt);
  if (!IsAccepted(infoSize)) return kFirstHeaderBytes;  // refused on what is there
  const std::size_t header = kInfoSizeAt + infoSize;
  // The compression field lies beyond the first 18 bytes, so it is read only when the whole
  // information header is there.
  if (prefix.size() < header) return header;
  return header + MaskBytesAfter(infoSize, U32(prefix, kCompressionAt));
}

BmpFormat DescribeBmp(std::string_view header, std::optional<std::uint64_t> fileSize) {
  BmpFormat format;
  if (header.empty()) return Refuse(format, "Not a BMP file: the file is empty; choose the BMP file of the picture");
  // Comes before the length check, so a short file of another kind is called not a BMP rather than
  // a truncated one.
  if (header.substr(0, 2) != "BM") {
    return Refuse(format, "Not a BMP file: it does not start with \"BM\"; choose the BMP file of the picture");
  }
  if (header.size() < kFirstHeaderBytes) {
    return Refuse(format, std::string("A truncated BMP file: it ends inside its header; ") + kSaveAgain);
  }
  format.fileSizeField = U32(header, kFileSizeAt);
  format.pixelOffset = U32(header, kPixelOffsetAt);
  format.infoHeaderSize = U32(header, kInfoSizeAt);
  const std::uint32_t infoSize = format.infoHeaderSize;
  // These sizes would fail IsAccepted as well; testing them first gives the more exact reason.
  if (infoSize == 12 || infoSize == 16 || infoSize == 64) {
    return Refuse(format, "An OS/2 BMP file (" + std::to_string(infoSize) +
                              "-byte information header): save the picture as a Windows 32-bit BMP with 8 "
                              "bits each for blue, green, red and alpha");
  }
  if (!IsAccepted(infoSize)) {
    return Refuse(format, "A BMP file with an information header of " + std::to_string(infoSize) +
                              " bytes, which no known BMP version has: " + kSaveAs32Bit);
  }
  // From here on the fixed fields can be read without further checks, as the smallest accepted
  // header reaches to byte 54.
  if (header.size() < kInfoSizeAt + infoSize) {
    return Refuse(format, std::string("A truncated BMP file: it ends inside its header; ") + kSaveAgain);
  }
  format.width = static_cast<std::int32_t>(U32(header, kWidthAt));
  format.height = static_cast<std::int32_t>(U32(header, kHeightAt));
  format.planes = U16(header, kPlanesAt);
  format.bitsPerPixel = U16(header, kBitsAt);
  format.compression = U32(header, kCompressionAt);
  const std::size_t maskBytes = MaskBytesAfter(infoSize, format.compression);
  format.masksAfterHeader = maskBytes > 0;
  format.headerBytes = kInfoSizeAt + infoSize + maskBytes;

  std::uint64_t asWrittenBytes = 0;
  // Must come before the general checks, which refuse the zero and negative sizes that add header
  // can write.
  if (IsAddHeaderLayout(header, asWrittenBytes)) {
    format.verdict = BmpFormat::Verdict::kAsWritten;
    // All the pixels count as a single row, since their order needs no change; an empty picture
    // has no rows.
    format.rowBytes = asWrittenBytes;
    format.rows = asWrittenBytes > 0 ? 1 : 0;
  } else {
    if (format.planes != 1) {
      return Refuse(format, "A damaged BMP file: it declares " + std::to_string(format.planes) +
                                " colour planes where a BMP has 1; " + kSaveAgain);
    }
    const std::string compression = CompressionName(format.compression);
    // Comes before the bit count, which may be 0 in such files and would give a misleading reason.
    if (format.compression == kBiJpeg || format.compression == kBiPng) {
      return Refuse(format, "A BMP file with a " + compression + " picture inside: " + kSaveAs32Bit +
                                ", uncompressed");
    }
    if (format.bitsPerPixel != kAcceptedBits) {
      std::string kind = "A BMP file with " + std::to_string(format.bitsPerPixel) + " bits a pixel";
      if (format.compression != kBiRgb && format.compression != kBiBitfields) kind += ", compressed " + compression;
      return Refuse(format, kind + ": " + kSaveAs32Bit);
    }
    if (format.compression != kBiRgb && format.compression != kBiBitfields &&
        format.compression != kBiAlphaBitfields) {
      return Refuse(format, "A compressed BMP file (" + compression + "): " + kSaveAs32Bit + ", uncompressed");
    }
    // Only masks behind a 40-byte header can still be cut off here; the others lie in the part
    // already checked.
    if (header.size() < format.headerBytes) {
      return Refuse(format, std::string("A truncated BMP file: it ends inside its colour masks; ") + kSaveAgain);
    }
    format = ReadChannels(std::move(format), header);
    if (!format.refusal.empty()) return format;
    if (format.width <= 0 || format.height == 0) {
      return Refuse(format, "A damaged BMP file: width " + std::to_string(format.width) + " and height " +
                                std::to_string(format.height) + " describe no picture; " + kSaveAgain);
    }
    // A gap between header and pixels is accepted; only an offset inside the header is refused.
    if (format.pixelOffset < format.headerBytes) {
      return Refuse(format, "A damaged BMP file: its pixels would start at offset " +
                                std::to_string(format.pixelOffset) + ", inside its " +
                                std::to_string(format.headerBytes) + "-byte header; " + kSaveAgain);
    }
    format.verdict = BmpFormat::Verdict::kConverted;
    format.bottomUp = format.height > 0;
    // Rows of 4-byte pixels already end on the 4-byte boundary BMP asks for, so there is no
    // padding to count.
    format.rowBytes = std::uint64_t{static_cast<std::uint32_t>(format.width)} * kBytesPerPixel;
    // Widened before negating, so that the lowest height, -2147483648, gives 2147483648 rows.
    format.rows = format.height > 0 ? static_cast<std::uint64_t>(format.height)
                                    : std::uint64_t{0} - static_cast<std::uint64_t>(std::int64_t{format.height});
  }

  const std::uint64_t needed = std::uint64_t{format.pixelOffset} + format.PixelBytes();
  // Without a known size this check is skipped. Bytes after the pixels are no reason to refuse,
  // and the header's own file size field is not consulted.
  if (fileSize && *fileSize < needed) {
    return Refuse(format, "A truncated BMP file: its header describes " + std::to_string(format.PixelBytes()) +
                              " bytes of pixels from offset " + std::to_string(format.pixelOffset) +
                              ", but the file ends after " + std::to_string(*fileSize) + " bytes; " +
                              kSaveAgain);
  }
  return format;
}

}  // namespace tarvo
