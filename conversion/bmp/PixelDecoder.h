#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bmp/BmpFormat.h"
#include "tarvo/RemoveHeaderPlan.h"

namespace tarvo {

// Turns stored pixels into raw pixels (blue, green, red, fourth byte).
// Channels narrower than 8 bits are widened by repeating their bits (5 bits
// abcde give abcdeabc), so that full scale stays full scale; wider ones give
// their top 8 bits. The fourth byte comes from `fourth`: the picture's own
// (its alpha, or the byte 32-bit masks leave out; else 0), the byte given,
// or the export's pixels handed to Decode beside the stored ones. A palette
// index beyond the palette is refused.
class PixelDecoder {
 public:
  explicit PixelDecoder(const BmpFormat& format, FourthByteSource fourth = FourthByteSource::kCarried,
                        std::uint8_t given = 0);

  // Stored pixels come in pieces that start on a whole byte: this many
  // pixels, in this many bytes.
  std::size_t GroupPixels() const { return bits_ < 8 ? 8 / bits_ : 1; }
  std::size_t GroupBytes() const { return bits_ < 8 ? 1 : bits_ / 8; }
  // Bytes that hold `pixels` stored pixels.
  std::uint64_t StoredBytes(std::uint64_t pixels) const { return (pixels * bits_ + 7) / 8; }

  // Decodes `count` pixels from `stored` into `raw` (4 x count bytes), the
  // fourth bytes from `exported` (as many raw pixels) where they come from
  // the export. Run-length pictures are decoded to one 8-bit index a pixel
  // first.
  void Decode(const char* stored, std::size_t count, char* raw, const char* exported = nullptr) const;

 private:
  void DecodeWords(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const;
  void DecodeTriples(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const;
  void DecodeIndices(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const;
  void DecodeBitfields(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const;
  // The pixel word to store, from the picture's blue, green and red in the
  // low bytes of `decoded`, its fourth byte on top, and the export's pixel.
  std::uint32_t Finished(std::uint32_t decoded, std::uint32_t exported) const {
    return (decoded & keepFromPicture_) | (exported & keepFromExport_) | given_;
  }
  // The export's pixel `i` where it gives the fourth byte, else 0 (nothing read).
  std::uint32_t Exported(const char* exported, std::size_t i) const;

  const BmpFormat& format_;
  unsigned bits_;
  bool fromExport_;
  std::uint32_t keepFromPicture_;  // the bits of a decoded word that stay
  std::uint32_t keepFromExport_;   // the bits of the export's pixel that stay
  std::uint32_t given_;            // the given fourth byte, in place
  // 16 bits: each channel's shift, and its values widened to 8 bits.
  std::array<unsigned, 4> shift_{};
  std::array<std::uint32_t, 4> mask_{};
  std::array<std::array<std::uint8_t, 256>, 4> widened_{};
};

}  // namespace tarvo
