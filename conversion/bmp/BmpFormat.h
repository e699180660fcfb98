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
// the file header's offset says. Bytes after the pixels are ignored.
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

// How the stored pixels are coded.
enum class PixelCoding {
  kWords32,      // 32 bits: four whole-byte channels, reordered by sourceByte
  kBitfields16,  // 16 bits: channels under masks, widened to 8 bits
  kTriples24,    // 24 bits: blue, green, red
  kIndexed,      // 1, 4 or 8 bits: palette indices
  kRunLength8,   // RLE8: runs of 8-bit palette indices
  kRunLength4,   // RLE4: runs of 4-bit palette indices
};

// The header's facts, the verdict and, unless refused, how to read the pixels.
struct BmpFormat : BmpFacts {
  enum class Verdict {
    kAsWritten,  // add header's own layout: the pixel bytes as they stand
    kConverted,  // another accepted layout, decoded to the raw one
    kRefused,    // nothing is converted; `refusal` says why
  };
  Verdict verdict = Verdict::kRefused;
  Refusal refusal = Refusal::kEmptyFile;

  PixelCoding coding = PixelCoding::kWords32;
  // `rows` rows of `rowBytes` bytes (with the padding to 4 bytes) from
  // `pixelOffset`, stored bottom row first when `bottomUp`. Run-length
  // pixels have no fixed row size: `rowBytes` is 0.
  bool bottomUp = false;
  std::uint64_t rowBytes = 0;
  std::uint64_t rows = 0;
  // 32 bits: for blue, green, red and the fourth byte of a raw pixel, which
  // byte of the stored pixel holds it.
  std::array<std::uint8_t, 4> sourceByte = {0, 1, 2, 3};
  // Palette indices: the colours, 4 bytes each as raw pixels (blue, green,
  // red, 0), `paletteColours` of them.
  std::string palette;
  // The picture carries a fourth byte of its own: 32 bits without masks (the
  // byte as stored) or with an alpha mask, 16 bits with an alpha mask.
  // Otherwise it comes from elsewhere (FourthByte.h); 32 bits whose masks
  // leave a byte out keep that byte where nothing else gives one.
  bool carriesFourthByte = true;

  std::uint64_t PixelBytes() const { return rowBytes * rows; }
  std::uint64_t RawRowBytes() const;
  bool RunLength() const { return coding == PixelCoding::kRunLength8 || coding == PixelCoding::kRunLength4; }
  // The stored pixels are raw pixels already, but for the order of rows.
  bool KeepsPixelBytes() const {
    return coding == PixelCoding::kWords32 && sourceByte == std::array<std::uint8_t, 4>{0, 1, 2, 3};
  }
};

// How many bytes from the start of the file the header takes, its palette
// included, judged from the `prefix` read so far: read until the prefix
// holds that many (or the file ends), then ask again. Never more than
// kMaxBmpHeaderBytes.
std::size_t BmpHeaderBytesNeeded(std::string_view prefix);

// Judges a file from its first bytes, as many as BmpHeaderBytesNeeded asked
// for (fewer when the file is shorter), and its size when known (not for a
// pipe, whose end shows only while the pixels are read).
BmpFormat DescribeBmp(std::string_view header, std::optional<std::uint64_t> fileSize);

}  // namespace tarvo
