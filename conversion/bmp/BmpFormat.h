// What remove header makes of a BMP file's header: the layout add header
// writes, which is cut as it stands; another layout of 32 bits a pixel that
// image editors save, which is converted to the raw layout; or a file it
// cannot convert, with the reason.
//
// Accepted: "BM"; an information header of 40, 52, 56, 108 or 124 bytes;
// one plane; 32 bits a pixel; no compression (BI_RGB), or colour masks
// (BI_BITFIELDS, BI_ALPHABITFIELDS) that each cover one whole byte, in any
// order, from the header itself or from the 12 or 16 bytes after a 40-byte
// one; width > 0; height != 0, negative for rows top to bottom; the pixels
// where the file header's offset says. Bytes after the pixels are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tarvo/BmpFacts.h"
#include "tarvo/Failure.h"

namespace tarvo {

// The most header bytes any accepted file has before its pixels could start:
// the file header, a 124-byte information header, and 16 bytes of masks.
inline constexpr std::size_t kMaxBmpHeaderBytes = 14 + 124 + 16;

// The header's facts, the verdict and, unless refused, how to read the pixels.
struct BmpFormat : BmpFacts {
  enum class Verdict {
    kAsWritten,  // add header's own layout: the pixel bytes as they stand
    kConverted,  // another accepted layout: rows, channels or offset change
    kRefused,    // nothing is converted; `refusal` says why
  };
  Verdict verdict = Verdict::kRefused;
  Refusal refusal = Refusal::kEmptyFile;

  // `rows` rows of `rowBytes` bytes from `pixelOffset`, stored bottom row
  // first when `bottomUp`.
  bool bottomUp = false;
  std::uint64_t rowBytes = 0;
  std::uint64_t rows = 0;
  // For blue, green, red and the fourth byte of a raw pixel, which byte of
  // the stored pixel holds it.
  std::array<std::uint8_t, 4> sourceByte = {0, 1, 2, 3};

  std::uint64_t PixelBytes() const { return rowBytes * rows; }
  bool KeepsChannelOrder() const { return sourceByte == std::array<std::uint8_t, 4>{0, 1, 2, 3}; }
};

// How many bytes from the start of the file the header takes, judged from
// the `prefix` read so far: read until the prefix holds that many (or the
// file ends), then ask again. Never more than kMaxBmpHeaderBytes.
std::size_t BmpHeaderBytesNeeded(std::string_view prefix);

// Judges a file from its first bytes, as many as BmpHeaderBytesNeeded asked
// for (fewer when the file is shorter), and its size when known (not for a
// pipe, whose end shows only while the pixels are read).
BmpFormat DescribeBmp(std::string_view header, std::optional<std::uint64_t> fileSize);

}  // namespace tarvo
