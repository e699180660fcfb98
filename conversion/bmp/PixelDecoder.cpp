#include "bmp/PixelDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bmp/BmpLayout.h"

namespace tarvo {
namespace {

// `value`, `width` bits wide, widened to 8 bits by repeating its bits.
std::uint8_t Widen(std::uint32_t value, int width) {
  if (width <= 0) return 0;
  std::uint32_t repeated = 0;
  int filled = 0;
  for (; filled < 8; filled += width) repeated = repeated << width | value;
  return static_cast<std::uint8_t>(repeated >> (filled - 8));
}

[[noreturn]] void RefuseIndex(const BmpFormat& format, unsigned index) {
  BmpFacts facts = format;
  facts.paletteIndex = index;
  throw Failure::RefusedBmp(Refusal::kPaletteIndex, facts);
}

}  // namespace

PixelDecoder::PixelDecoder(const BmpFormat& format)
    : format_(format), bits_(format.RunLength() ? 8 : format.verdict == BmpFormat::Verdict::kAsWritten
                                                           ? 32
                                                           : format.bitsPerPixel) {
  if (format.coding != PixelCoding::kBitfields16 || format.verdict == BmpFormat::Verdict::kAsWritten) return;
  // Red, green, blue, alpha masks, in the raw pixel's order blue, green, red, alpha.
  const std::array<std::uint32_t, 4>& masks = *format.masks;
  const std::uint32_t rawOrder[] = {masks[2], masks[1], masks[0], masks[3]};
  for (std::size_t channel = 0; channel < 4; ++channel) {
    const std::uint32_t mask = rawOrder[channel];
    // A channel wider than 8 bits gives its top 8.
    const int width = std::min(std::popcount(mask), 8);
    const int dropped = std::popcount(mask) - width;
    mask_[channel] = mask;
    shift_[channel] = mask == 0 ? 0 : static_cast<unsigned>(std::countr_zero(mask) + dropped);
    for (std::uint32_t value = 0; value < (1u << width); ++value) widened_[channel][value] = Widen(value, width);
  }
}

// The loops below touch every pixel; conversion/CMakeLists.txt has GCC
// vectorise this file.
void PixelDecoder::Decode(const char* stored, std::size_t count, char* raw) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(stored);
  if (format_.verdict == BmpFormat::Verdict::kAsWritten) {
    std::memcpy(raw, stored, count * kBytesPerPixel);
    return;
  }
  switch (format_.coding) {
    case PixelCoding::kWords32: {
      const std::array<std::uint8_t, 4> source = format_.sourceByte;
      for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* pixel = bytes + i * 4;
        char* out = raw + i * 4;
        for (std::size_t b = 0; b < 4; ++b) out[b] = static_cast<char>(pixel[source[b]]);
      }
      return;
    }
    case PixelCoding::kTriples24:
      for (std::size_t i = 0; i < count; ++i) {
        raw[i * 4 + 0] = static_cast<char>(bytes[i * 3 + 0]);
        raw[i * 4 + 1] = static_cast<char>(bytes[i * 3 + 1]);
        raw[i * 4 + 2] = static_cast<char>(bytes[i * 3 + 2]);
        raw[i * 4 + 3] = 0;
      }
      return;
    case PixelCoding::kBitfields16:
      DecodeBitfields(bytes, count, raw);
      return;
    case PixelCoding::kIndexed:
    case PixelCoding::kRunLength8:
    case PixelCoding::kRunLength4:
      DecodeIndices(bytes, count, raw);
      return;
  }
}

void PixelDecoder::DecodeBitfields(const unsigned char* stored, std::size_t count, char* raw) const {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t value = stored[i * 2] | std::uint32_t{stored[i * 2 + 1]} << 8;
    for (std::size_t channel = 0; channel < 4; ++channel) {
      raw[i * 4 + channel] = static_cast<char>(widened_[channel][(value & mask_[channel]) >> shift_[channel] & 0xFF]);
    }
  }
}

// Indices of `bits_` bits, the leftmost pixel in the highest bits of a byte.
void PixelDecoder::DecodeIndices(const unsigned char* stored, std::size_t count, char* raw) const {
  const std::size_t colours = format_.paletteColours;
  const char* palette = format_.palette.data();
  const unsigned perByte = 8 / bits_;
  const unsigned lowBits = (1u << bits_) - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned shift = bits_ * (perByte - 1 - static_cast<unsigned>(i % perByte));
    const unsigned index = stored[i / perByte] >> shift & lowBits;
    if (index >= colours) RefuseIndex(format_, index);
    std::memcpy(raw + i * 4, palette + std::size_t{index} * 4, 4);
  }
}

}  // namespace tarvo
