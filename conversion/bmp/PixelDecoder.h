#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bmp/BmpFormat.h"

namespace tarvo {

// Turns stored pixels into raw pixels (blue, green, red, fourth byte).
// Channels narrower than 8 bits are widened by repeating their bits (5 bits
// abcde give abcdeabc), so that full scale stays full scale; wider ones give
// their top 8 bits. The fourth byte
// is what the picture carries (its alpha, or the byte 32-bit masks leave
// out), else 0 for FourthByte to fill. A palette index beyond the palette
// is refused.
class PixelDecoder {
 public:
  explicit PixelDecoder(const BmpFormat& format);

  // Stored pixels come in pieces that start on a whole byte: this many
  // pixels, in this many bytes.
  std::size_t GroupPixels() const { return bits_ < 8 ? 8 / bits_ : 1; }
  std::size_t GroupBytes() const { return bits_ < 8 ? 1 : bits_ / 8; }
  // Bytes that hold `pixels` stored pixels.
  std::uint64_t StoredBytes(std::uint64_t pixels) const { return (pixels * bits_ + 7) / 8; }

  // Decodes `count` pixels from `stored` into `raw` (4 x count bytes).
  // Run-length pictures are decoded to one 8-bit index a pixel first.
  void Decode(const char* stored, std::size_t count, char* raw) const;

 private:
  void DecodeIndices(const unsigned char* stored, std::size_t count, char* raw) const;
  void DecodeBitfields(const unsigned char* stored, std::size_t count, char* raw) const;

  const BmpFormat& format_;
  unsigned bits_;
  // 16 bits: each channel's shift, and its values widened to 8 bits.
  std::array<unsigned, 4> shift_{};
  std::array<std::uint32_t, 4> mask_{};
  std::array<std::array<std::uint8_t, 256>, 4> widened_{};
};

}  // namespace tarvo
