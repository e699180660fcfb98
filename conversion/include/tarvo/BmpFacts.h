// What a BMP file's header says, as far as the file has it, and what remove
// header makes of it: enough for a front end to describe the file or to say
// why it cannot be converted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tarvo/Refusal.h"

namespace tarvo {

// What remove header makes of a BMP file.
enum class BmpVerdict {
  kAsWritten,  // add header's own layout: the pixel bytes as they stand
  kConverted,  // another accepted layout, decoded to the raw one
  kRefused,    // nothing is converted; BmpFacts::refusal says why
};

// How the stored pixels become raw pixels (blue, green, red, fourth byte).
enum class PixelCoding {
  kRawWords,        // 32 bits already in raw order: copied as they stand
  kReorderedWords,  // 32 bits under whole-byte masks: each pixel's bytes put in raw order
  kTriples24,       // 24 bits: blue, green, red, given a fourth byte
  kBitfields16,     // 16 bits: channels under masks, widened to 8 bits
  kIndexed,         // 1, 4 or 8 bits: palette indices looked up
  kRunLength8,      // RLE8: runs of 8-bit palette indices, expanded and looked up
  kRunLength4,      // RLE4: runs of 4-bit palette indices, expanded and looked up
};

// The information header's size for each BMP version a file may have.
namespace info_header {
inline constexpr std::uint32_t kCore = 12;  // OS/2 1.x BITMAPCOREHEADER
inline constexpr std::uint32_t kOs2Short = 16;
inline constexpr std::uint32_t kV1 = 40;    // BITMAPINFOHEADER
inline constexpr std::uint32_t kV2 = 52;
inline constexpr std::uint32_t kV3 = 56;
inline constexpr std::uint32_t kOs2 = 64;   // OS/2 2.x
inline constexpr std::uint32_t kV4 = 108;
inline constexpr std::uint32_t kV5 = 124;
}  // namespace info_header

// Compression values of the information header.
namespace compression {
inline constexpr std::uint32_t kRgb = 0;
inline constexpr std::uint32_t kRle8 = 1;
inline constexpr std::uint32_t kRle4 = 2;
inline constexpr std::uint32_t kBitfields = 3;
inline constexpr std::uint32_t kJpeg = 4;
inline constexpr std::uint32_t kPng = 5;
inline constexpr std::uint32_t kAlphaBitfields = 6;
inline constexpr std::uint32_t kCmyk = 11;
inline constexpr std::uint32_t kCmykRle8 = 12;
inline constexpr std::uint32_t kCmykRle4 = 13;
}  // namespace compression

struct BmpFacts {
  // The header's fields.
  std::uint32_t fileSizeField = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t infoHeaderSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;  // the palette's size as declared (0: as many as the bits allow)
  // Red, green, blue and alpha masks, where the compression uses them (or
  // 16 bits a pixel implies them).
  std::optional<std::array<std::uint32_t, 4>> masks;
  bool masksAfterHeader = false;  // the 12 or 16 bytes after a 40-byte header
  std::size_t headerBytes = 0;    // file header, information header, masks after it
  std::size_t paletteColours = 0; // the palette's entries in the file

  // The file's real length; none for a pipe.
  std::optional<std::uint64_t> fileSize;

  // What remove header makes of it.
  BmpVerdict verdict = BmpVerdict::kRefused;
  Refusal refusal = Refusal::kEmptyFile;  // when refused
  PixelCoding coding = PixelCoding::kRawWords;
  bool bottomUp = false;  // rows stored bottom to top, turned top-down
  // The picture has a fourth byte of its own: 32 bits without masks (the
  // byte as stored) or with an alpha mask, 16 bits with an alpha mask.
  bool carriesFourthByte = true;
  // How many bytes of pixels the file holds from pixelOffset on (for
  // run-length pixels: the stream up to its end-of-picture escape, once
  // followed), and how many raw bytes they make.
  std::uint64_t pixelBytes = 0;
  std::uint64_t rawBytes = 0;

  // For a file that ended inside its pixels: how far into them.
  std::uint64_t pixelBytesRead = 0;
  // For a palette index beyond the palette: the index.
  std::uint32_t paletteIndex = 0;
};

}  // namespace tarvo
