// The PNG file's layout, as far as remove header reads it. All numbers are
// big-endian.
//
//   offset  size  field
//   0       8     signature 89 50 4E 47 0D 0A 1A 0A
//   8       ...   chunks, each:
//                   4  length of the data (at most 2^31 - 1)
//                   4  type, four ASCII letters; an upper-case first letter
//                      marks a chunk a reader must understand
//                   n  data
//                   4  CRC-32 of type and data
//
// IHDR, the first chunk, 13 bytes of data:
//   0  4  width, 1 to 2^31 - 1
//   4  4  height, 1 to 2^31 - 1
//   8  1  bit depth (which ones a colour type takes: AllowsBitDepth)
//   9  1  colour type (PngColourType)
//   10 1  compression method, 0: zlib
//   11 1  filter method, 0: the five filters of a byte
//   12 1  interlace method, 0: none, 1: Adam7
// Then, before the first IDAT, PLTE (3 bytes an entry, red first) and
// tRNS; IDAT chunks one after another hold one zlib stream of filtered
// rows; IEND ends the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo::png {

inline constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
// The signature's first four bytes tell a PNG file; the rest are there to
// show the damage of a copy that changed line ends.
inline constexpr std::size_t kRecognisedBytes = 4;

inline constexpr std::size_t kChunkHeaderSize = 8;  // length and type
inline constexpr std::size_t kCrcSize = 4;
inline constexpr std::uint32_t kMaxChunkLength = 0x7FFF'FFFF;
inline constexpr std::uint32_t kMaxDimension = 0x7FFF'FFFF;

inline constexpr std::size_t kHeaderDataSize = 13;
inline constexpr std::size_t kMaxPaletteEntries = 256;
inline constexpr std::size_t kPaletteEntrySize = 3;

inline constexpr std::string_view kHeader = "IHDR";
inline constexpr std::string_view kPalette = "PLTE";
inline constexpr std::string_view kData = "IDAT";
inline constexpr std::string_view kEnd = "IEND";
inline constexpr std::string_view kTransparency = "tRNS";
inline constexpr std::string_view kGamma = "gAMA";
inline constexpr std::string_view kChromaticity = "cHRM";
inline constexpr std::string_view kStandardRgb = "sRGB";
inline constexpr std::string_view kIccProfile = "iCCP";
inline constexpr std::string_view kAnimationControl = "acTL";

// Four ASCII letters; anything else is no chunk, and the file is damaged.
inline bool IsChunkType(std::string_view type) {
  if (type.size() != 4) return false;
  for (const char letter : type) {
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
  }
  return true;
}

inline bool IsCritical(std::string_view type) { return !type.empty() && type[0] >= 'A' && type[0] <= 'Z'; }

inline std::uint32_t BigEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace tarvo::png
