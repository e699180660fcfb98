// What remove header makes of a BMP file's header: the layout add header
// writes, which is cut as it stands; another layout that image editors save,
// which is decoded to the raw layout; or a file it cannot convert, with the
// reason.
//
// Accepted: "BM"; an information header of 12 (OS/2, 3-byte palette
// entries), 40, 52, 56, 108 or 124 bytes; one plane; 32 bits a pixel with
// no compression or with colour masks that each cover one whole byte; 24
// bits; 16 bits as 5-5-5 or with colour masks that are each one run of
// bits of their own; 8, 4 or 1 bits with a palette, uncompressed, or run-length
// encoded for 8 (RLE8) and 4 (RLE4) bits with rows bottom to top; masks
// from the header itself or from the 12 or 16 bytes after a 40-byte one;
// width > 0; height != 0, negative for rows top to bottom; the pixels where
// the file header's offset says, all of them in the file; rows top to bottom
// from a pipe. Bytes after the pixels are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarvo/BmpFacts.h"
#include "tarvo/Failure.h"

namespace tarvo {

inline constexpr std::size_t kMaxPaletteColours = 256;

// The most header bytes any accepted file has before its pixels could start:
// the file header, a 124-byte information header, 16 bytes of masks and a
// palette of 256 colours.
inline constexpr std::size_t kMaxBmpHeaderBytes = 14 + 124 + 16 + 4 * kMaxPaletteColours;

// The header's facts and the verdict, and unless refused, how to read the
// pixels.
struct BmpFormat : BmpFacts {
  // `rows` rows of `rowBytes` bytes (with the padding to 4 bytes) from
  // `pixelOffset`, stored bottom row first when `bottomUp`. Run-length
  // pixels have no fixed row size: `rowBytes` is 0.
  std::uint64_t rowBytes = 0;
  std::uint64_t rows = 0;
  // 32 bits: for blue, green, red and the fourth byte of a raw pixel, which
  // byte of the stored pixel holds it.
  std::array<std::uint8_t, 4> sourceByte = {0, 1, 2, 3};
  // Palette indices: the colours, 4 bytes each as raw pixels (blue, green,
  // red, 0), `paletteColours` of them.
  std::string palette;

  std::uint64_t StoredPixelBytes() const { return rowBytes * rows; }
  std::uint64_t RawRowBytes() const;
  bool RunLength() const { return coding == PixelCoding::kRunLength8 || coding == PixelCoding::kRunLength4; }
};

// How many bytes from the start of the file the header takes, its palette
// included, judged from the `prefix` read so far: read until the prefix
// holds that many (or the file ends), then ask again. Never more than
// kMaxBmpHeaderBytes.
std::size_t BmpHeaderBytesNeeded(std::string_view prefix);

// Judges a file from its first bytes, as many as BmpHeaderBytesNeeded asked
// for (fewer when the file is shorter), and its size; none for a pipe,
// whose end shows only while the pixels are read, and which cannot give its
// rows bottom row first.
BmpFormat DescribeBmp(std::string_view header, std::optional<std::uint64_t> fileSize);

}  // namespace tarvo
