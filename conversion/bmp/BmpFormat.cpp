#include "bmp/BmpFormat.h"

#include <algorithm>
#include <bit>

#include "bmp/BmpLayout.h"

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
constexpr std::size_t kColoursUsedAt = 46;
constexpr std::size_t kMasksInHeaderAt = 54;  // red, green, blue, alpha in 52+ byte headers
constexpr std::size_t kMasksAfterHeaderAt = kInfoSizeAt + kInfoHeaderSize;
constexpr std::size_t kFirstHeaderBytes = kInfoSizeAt + 4;
// The OS/2 1.x header (BITMAPCOREHEADER): 16-bit width and height, rows
// always bottom to top, no compression, palette entries of 3 bytes.
constexpr std::uint32_t kCoreInfoSize = info_header::kCore;
constexpr std::size_t kCoreWidthAt = 18;
constexpr std::size_t kCoreHeightAt = 20;
constexpr std::size_t kCorePlanesAt = 22;
constexpr std::size_t kCoreBitsAt = 24;

constexpr std::uint32_t kAcceptedInfoSizes[] = {kCoreInfoSize,   info_header::kV1, info_header::kV2,
                                                info_header::kV3, info_header::kV4, info_header::kV5};
constexpr std::uint32_t kOs2InfoSizes[] = {info_header::kOs2Short, info_header::kOs2};
constexpr std::uint16_t kAcceptedBits[] = {1, 4, 8, 16, 24, 32};
// 16 bits without masks: 5 bits each of red, green and blue.
constexpr std::array<std::uint32_t, 4> kMasks555 = {0x7C00, 0x03E0, 0x001F, 0};

template <typename T, std::size_t N>
bool OneOf(T value, const T (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// The little-endian number of `Field`'s width at `at`.
template <typename Field>
Field Read(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < sizeof(Field); ++i) {
    value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  }
  return static_cast<Field>(value);
}

bool UsesMasks(std::uint32_t compression) {
  return compression == compression::kBitfields || compression == compression::kAlphaBitfields;
}

bool RunLength(std::uint32_t compression) {
  return compression == compression::kRle8 || compression == compression::kRle4;
}

// How many mask bytes follow a 40-byte information header.
std::size_t MaskBytesAfter(std::uint32_t infoSize, std::uint32_t compression) {
  if (infoSize != kInfoHeaderSize) return 0;
  if (compression == compression::kBitfields) return 12;
  if (compression == compression::kAlphaBitfields) return 16;
  return 0;
}

// How many masks the header gives: red, green, blue, and alpha where there is room for it.
std::size_t MaskCount(const BmpFacts& facts) {
  if (facts.masksAfterHeader) return facts.compression == compression::kAlphaBitfields ? 4 : 3;
  return facts.infoHeaderSize >= info_header::kV3 ? 4 : 3;
}

std::size_t PaletteEntryBytes(std::uint32_t infoSize) { return infoSize == kCoreInfoSize ? 3 : 4; }

// Where the palette ends: after as many colours as declared, or all the
// bits allow when none or more are declared. Only pictures of palette
// indices have one.
std::size_t PaletteEnd(const BmpFacts& facts) {
  if (facts.bitsPerPixel == 0 || facts.bitsPerPixel > 8) return facts.headerBytes;
  const std::size_t most = std::size_t{1} << facts.bitsPerPixel;
  const std::size_t colours = facts.coloursUsed == 0 ? most : std::min<std::size_t>(facts.coloursUsed, most);
  return facts.headerBytes + colours * PaletteEntryBytes(facts.infoHeaderSize);
}

// The header's fields, each read when the file has all of the part it
// belongs to: the file header, the information header, the masks, the palette.
BmpFormat ReadFields(std::string_view header, std::optional<std::uint64_t> fileSize) {
  BmpFormat format;
  format.fileSize = fileSize;
  if (header.size() < kFirstHeaderBytes) return format;
  format.fileSizeField = Read<std::uint32_t>(header, kFileSizeAt);
  format.pixelOffset = Read<std::uint32_t>(header, kPixelOffsetAt);
  format.infoHeaderSize = Read<std::uint32_t>(header, kInfoSizeAt);
  if (!OneOf(format.infoHeaderSize, kAcceptedInfoSizes) || header.size() < kInfoSizeAt + format.infoHeaderSize) {
    return format;
  }
  if (format.infoHeaderSize == kCoreInfoSize) {
    format.width = Read<std::uint16_t>(header, kCoreWidthAt);
    format.height = Read<std::uint16_t>(header, kCoreHeightAt);
    format.planes = Read<std::uint16_t>(header, kCorePlanesAt);
    format.bitsPerPixel = Read<std::uint16_t>(header, kCoreBitsAt);
  } else {
    format.width = Read<std::int32_t>(header, kWidthAt);
    format.height = Read<std::int32_t>(header, kHeightAt);
    format.planes = Read<std::uint16_t>(header, kPlanesAt);
    format.bitsPerPixel = Read<std::uint16_t>(header, kBitsAt);
    format.compression = Read<std::uint32_t>(header, kCompressionAt);
    format.coloursUsed = Read<std::uint32_t>(header, kColoursUsedAt);
  }
  const std::size_t maskBytes = MaskBytesAfter(format.infoHeaderSize, format.compression);
  format.masksAfterHeader = maskBytes > 0;
  format.headerBytes = kInfoSizeAt + format.infoHeaderSize + maskBytes;
  if (UsesMasks(format.compression) && header.size() >= format.headerBytes) {
    const std::size_t at = format.masksAfterHeader ? kMasksAfterHeaderAt : kMasksInHeaderAt;
    std::array<std::uint32_t, 4> masks{};
    for (std::size_t i = 0; i < MaskCount(format); ++i) masks[i] = Read<std::uint32_t>(header, at + 4 * i);
    format.masks = masks;
  } else if (format.bitsPerPixel == 16 && format.compression == compression::kRgb) {
    format.masks = kMasks555;
  }
  const std::size_t entryBytes = PaletteEntryBytes(format.infoHeaderSize);
  const std::size_t paletteEnd = std::min(PaletteEnd(format), header.size());
  for (std::size_t at = format.headerBytes; at + entryBytes <= paletteEnd; at += entryBytes) {
    format.palette.append(header.substr(at, 3));
    format.palette += '\0';
  }
  format.paletteColours = format.palette.size() / 4;
  return format;
}

// The byte of a 32-bit little-endian pixel that a whole-byte mask covers.
std::optional<std::uint8_t> MaskByte(std::uint32_t mask) {
  for (std::uint8_t i = 0; i < 4; ++i) {
    if (mask == 0xFFu << (8 * i)) return i;
  }
  return std::nullopt;
}

// 32 bits: which stored byte holds blue, green, red and the fourth byte of
// a raw pixel. Each colour mask must cover a whole byte of its own, and so
// must the alpha mask where there is one; without one, the fourth byte is
// the byte no colour mask covers. Nothing when the masks are otherwise.
std::optional<std::array<std::uint8_t, 4>> SourceBytes(const std::array<std::uint32_t, 4>& masks) {
  const auto [red, green, blue, alpha] = masks;
  const std::uint32_t rawOrder[] = {blue, green, red, alpha};
  std::array<std::uint8_t, 4> source{};
  unsigned taken = 0;  // bit i: stored byte i holds a channel
  for (std::size_t raw = 0; raw < 4; ++raw) {
    if (raw == 3 && alpha == 0) {
      source[raw] = static_cast<std::uint8_t>(std::countr_one(taken));
      break;
    }
    const std::optional<std::uint8_t> byte = MaskByte(rawOrder[raw]);
    if (!byte || (taken & (1u << *byte)) != 0) return std::nullopt;
    taken |= 1u << *byte;
    source[raw] = *byte;
  }
  return source;
}

// 16 bits: each colour mask one run of bits, an alpha mask (if any)
// likewise, all within the 16 bits and none sharing a bit.
bool Usable16BitMasks(const std::array<std::uint32_t, 4>& masks) {
  std::uint32_t taken = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t mask = masks[i];
    if (mask == 0 && i == 3) continue;
    if (mask == 0 || mask > 0xFFFF || (mask & taken) != 0) return false;
    const bool oneRun = (mask >> std::countr_zero(mask)) == (1u << std::popcount(mask)) - 1;
    if (!oneRun) return false;
    taken |= mask;
  }
  return true;
}

// Whether the 54 bytes in front are exactly what add header writes for a
// picture of their own width and height, 0 and negative sizes included.
std::optional<std::uint64_t> AddHeaderPixelBytes(std::string_view header) {
  if (header.size() < kHeaderSize) return std::nullopt;
  const auto width = Read<std::int32_t>(header, kWidthAt);
  const auto storedHeight = Read<std::int32_t>(header, kHeightAt);
  const std::int64_t pixels = std::int64_t{width} * -std::int64_t{storedHeight};
  if (pixels < 0 || static_cast<std::uint64_t>(pixels) * kBytesPerPixel > kMaxPixelBytes) return std::nullopt;
  const std::uint64_t pixelBytes = static_cast<std::uint64_t>(pixels) * kBytesPerPixel;
  const auto enteredHeight = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(storedHeight));
  if (header.substr(0, kHeaderSize) != BmpHeader(width, enteredHeight, static_cast<std::uint32_t>(pixelBytes))) {
    return std::nullopt;
  }
  return pixelBytes;
}

bool KnownCompression(std::uint32_t compression) {
  return compression == compression::kRgb || RunLength(compression) || UsesMasks(compression);
}

// Whether a compression this reader knows goes with the number of bits a pixel.
bool CompressionFits(std::uint16_t bits, std::uint32_t compression) {
  switch (compression) {
    case compression::kRle8: return bits == 8;
    case compression::kRle4: return bits == 4;
    case compression::kBitfields:
    case compression::kAlphaBitfields: return bits == 16 || bits == 32;
    default: return true;
  }
}

std::uint64_t RowCount(std::int32_t height) {
  return height > 0 ? static_cast<std::uint64_t>(height) : 0 - static_cast<std::uint64_t>(std::int64_t{height});
}

PixelCoding CodingOf(const BmpFacts& facts) {
  if (facts.compression == compression::kRle8) return PixelCoding::kRunLength8;
  if (facts.compression == compression::kRle4) return PixelCoding::kRunLength4;
  switch (facts.bitsPerPixel) {
    case 32: return PixelCoding::kRawWords;  // until the masks say otherwise
    case 24: return PixelCoding::kTriples24;
    case 16: return PixelCoding::kBitfields16;
    default: return PixelCoding::kIndexed;
  }
}

// Where the pixels lie and how many there are, as the header's fields say,
// whether or not the checks then let it through: add header's own layout
// is one row of all its pixel bytes.
void Measure(BmpFormat& format, std::optional<std::uint64_t> asWrittenBytes) {
  if (asWrittenBytes) {
    format.rowBytes = *asWrittenBytes;
    format.rows = *asWrittenBytes > 0 ? 1 : 0;
    format.pixelBytes = format.rawBytes = *asWrittenBytes;
    return;
  }
  format.coding = CodingOf(format);
  format.bottomUp = format.height > 0;
  format.rows = RowCount(format.height);
  const auto width = static_cast<std::uint64_t>(static_cast<std::uint32_t>(format.width));
  format.rowBytes = format.RunLength() ? 0 : (width * format.bitsPerPixel + 31) / 32 * 4;
  format.pixelBytes = format.StoredPixelBytes();
  format.rawBytes = format.rows * width * kBytesPerPixel;
}

// How the pixels of a header the checks let through are decoded.
void Finish(BmpFormat& format, bool asWritten) {
  if (asWritten) {
    format.verdict = BmpVerdict::kAsWritten;
    return;
  }
  format.verdict = BmpVerdict::kConverted;
  const std::uint32_t alphaMask = format.masks ? (*format.masks)[3] : 0;
  format.carriesFourthByte = format.bitsPerPixel == 32 ? (format.compression == compression::kRgb || alphaMask != 0)
                                                      : (format.bitsPerPixel == 16 && alphaMask != 0);
  if (format.bitsPerPixel == 32 && format.masks) {
    format.sourceByte = *SourceBytes(*format.masks);
    if (format.sourceByte != std::array<std::uint8_t, 4>{0, 1, 2, 3}) format.coding = PixelCoding::kReorderedWords;
  }
}

// What a check looks at: the header's bytes and fields, and whether its
// first 54 bytes are add header's own layout (which is cut as it stands, so
// the checks of other layouts do not apply).
struct Header {
  std::string_view bytes;
  const BmpFormat& format;
  bool asWritten;
};

struct Check {
  Refusal refusal;  // given when `fails` holds
  bool (*fails)(const Header&);
};

// The header's checks, in the order they apply: the first that fails
// refuses the file. Each may rely on every check above it having passed.
constexpr Check kChecks[] = {
    {Refusal::kEmptyFile, [](const Header& h) { return h.bytes.empty(); }},
    {Refusal::kNotBmp, [](const Header& h) { return h.bytes.substr(0, 2) != "BM"; }},
    {Refusal::kHeaderTruncated, [](const Header& h) { return h.bytes.size() < kFirstHeaderBytes; }},
    {Refusal::kOs2Header, [](const Header& h) { return OneOf(h.format.infoHeaderSize, kOs2InfoSizes); }},
    {Refusal::kUnknownHeaderSize, [](const Header& h) { return !OneOf(h.format.infoHeaderSize, kAcceptedInfoSizes); }},
    {Refusal::kHeaderTruncated,
     [](const Header& h) { return h.bytes.size() < kInfoSizeAt + h.format.infoHeaderSize; }},
    {Refusal::kPlanes, [](const Header& h) { return !h.asWritten && h.format.planes != 1; }},
    {Refusal::kEmbeddedImage,
     [](const Header& h) {
       return !h.asWritten &&
              (h.format.compression == compression::kJpeg || h.format.compression == compression::kPng);
     }},
    {Refusal::kCompressed, [](const Header& h) { return !h.asWritten && !KnownCompression(h.format.compression); }},
    {Refusal::kBitsPerPixel,
     [](const Header& h) {
       return !h.asWritten && (!OneOf(h.format.bitsPerPixel, kAcceptedBits) ||
                               !CompressionFits(h.format.bitsPerPixel, h.format.compression));
     }},
    {Refusal::kMasksTruncated, [](const Header& h) { return !h.asWritten && h.bytes.size() < h.format.headerBytes; }},
    {Refusal::kMasksNotWholeBytes,
     [](const Header& h) {
       return !h.asWritten && h.format.bitsPerPixel == 32 && h.format.masks && !SourceBytes(*h.format.masks);
     }},
    {Refusal::kMasksNotContiguous,
     [](const Header& h) {
       return !h.asWritten && h.format.bitsPerPixel == 16 && !Usable16BitMasks(*h.format.masks);
     }},
    {Refusal::kNoPicture, [](const Header& h) { return !h.asWritten && (h.format.width <= 0 || h.format.height == 0); }},
    {Refusal::kRunLengthTopDown,
     [](const Header& h) { return !h.asWritten && RunLength(h.format.compression) && h.format.height < 0; }},
    {Refusal::kPixelsInsideHeader,
     [](const Header& h) { return !h.asWritten && h.format.pixelOffset < h.format.headerBytes; }},
    {Refusal::kPaletteTruncated,
     [](const Header& h) {
       const std::size_t end = PaletteEnd(h.format);
       return !h.asWritten && (h.bytes.size() < end || h.format.pixelOffset < end);
     }},
    // Uncompressed pixels must all be there, where the size of the file is
    // known; how far run-length pixels reach shows only when they are followed.
    {Refusal::kPixelsTruncated,
     [](const Header& h) {
       const BmpFormat& f = h.format;
       return f.fileSize && !f.RunLength() && *f.fileSize < std::uint64_t{f.pixelOffset} + f.StoredPixelBytes();
     }},
    // A pipe gives its bytes once, from the first: no last row first.
    {Refusal::kBottomUpFromPipe, [](const Header& h) { return !h.format.fileSize && h.format.bottomUp; }},
};

}  // namespace

std::uint64_t BmpFormat::RawRowBytes() const {
  return verdict == BmpVerdict::kAsWritten ? rowBytes
                                           : std::uint64_t{static_cast<std::uint32_t>(width)} * kBytesPerPixel;
}

std::size_t BmpHeaderBytesNeeded(std::string_view prefix) {
  if (prefix.size() < kFirstHeaderBytes || prefix.substr(0, 2) != "BM") return kFirstHeaderBytes;
  const auto infoSize = Read<std::uint32_t>(prefix, kInfoSizeAt);
  if (!OneOf(infoSize, kAcceptedInfoSizes)) return kFirstHeaderBytes;  // refused on what is there
  if (prefix.size() < kInfoSizeAt + infoSize) return kInfoSizeAt + infoSize;
  // The whole information header is there: its fields say how far the masks
  // and the palette reach.
  const BmpFormat fields = ReadFields(prefix, std::nullopt);
  return std::max(fields.headerBytes, PaletteEnd(fields));
}

BmpFormat DescribeBmp(std::string_view header, std::optional<std::uint64_t> fileSize) {
  BmpFormat format = ReadFields(header, fileSize);
  const std::optional<std::uint64_t> asWrittenBytes = AddHeaderPixelBytes(header);
  Measure(format, asWrittenBytes);
  const Header view{header, format, asWrittenBytes.has_value()};
  for (const Check& check : kChecks) {
    if (check.fails(view)) {
      format.verdict = BmpVerdict::kRefused;
      format.refusal = check.refusal;
      return format;
    }
  }
  Finish(format, asWrittenBytes.has_value());
  return format;
}

}  // namespace tarvo
