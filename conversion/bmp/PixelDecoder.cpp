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

std::uint32_t Load(const void* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

void Store(void* bytes, std::uint32_t word) { std::memcpy(bytes, &word, sizeof word); }

[[noreturn]] void RefuseIndex(const BmpFormat& format, unsigned index) {
  BmpFacts facts = format;
  facts.paletteIndex = index;
  throw Failure::RefusedBmp(Refusal::kPaletteIndex, facts);
}

}  // namespace

PixelDecoder::PixelDecoder(const BmpFormat& format, FourthByteSource fourth, std::uint8_t given)
    : format_(format),
      bits_(format.RunLength() ? 8 : format.bitsPerPixel),
      fromExport_(fourth == FourthByteSource::kExport),
      keepFromPicture_(fourth == FourthByteSource::kGiven || fromExport_ ? 0x00FF'FFFF : 0xFFFF'FFFF),
      keepFromExport_(fromExport_ ? 0xFF00'0000 : 0),
      given_(fourth == FourthByteSource::kGiven ? std::uint32_t{given} << 24 : 0) {
  if (format.coding != PixelCoding::kBitfields16) return;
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
// vectorise this file. Pixels are handled as little-endian words (blue in
// the low byte), as on every processor the program is built for.
static_assert(std::endian::native == std::endian::little);

void PixelDecoder::Decode(const char* stored, std::size_t count, char* raw, const char* exported) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(stored);
  switch (format_.coding) {
    case PixelCoding::kRawWords:
      if (keepFromPicture_ == 0xFFFF'FFFF) {
        std::memcpy(raw, stored, count * kBytesPerPixel);
        return;
      }
      [[fallthrough]];
    case PixelCoding::kReorderedWords:
      DecodeWords(bytes, count, raw, exported);
      return;
    case PixelCoding::kTriples24:
      DecodeTriples(bytes, count, raw, exported);
      return;
    case PixelCoding::kBitfields16:
      DecodeBitfields(bytes, count, raw, exported);
      return;
    case PixelCoding::kIndexed:
    case PixelCoding::kRunLength8:
    case PixelCoding::kRunLength4:
      DecodeIndices(bytes, count, raw, exported);
      return;
  }
}

std::uint32_t PixelDecoder::Exported(const char* exported, std::size_t i) const {
  return fromExport_ ? Load(exported + i * 4) : 0;
}

// 32 bits: each raw byte from the stored byte its mask names.
void PixelDecoder::DecodeWords(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const {
  const unsigned shift[4] = {8u * format_.sourceByte[0], 8u * format_.sourceByte[1], 8u * format_.sourceByte[2],
                             8u * format_.sourceByte[3]};
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t word = Load(stored + i * 4);
    const std::uint32_t decoded = (word >> shift[0] & 0xFF) | (word >> shift[1] & 0xFF) << 8 |
                                  (word >> shift[2] & 0xFF) << 16 | (word >> shift[3] & 0xFF) << 24;
    Store(raw + i * 4, Finished(decoded, Exported(exported, i)));
  }
}

namespace {

// 24 bits: four pixels at a time from three words, blue, green and red
// each, with `fourth` on top, or the export's fourth byte.
template <bool kFromExport>
void WidenTriples(const unsigned char* stored, std::size_t groups, char* raw, const char* exported,
                  std::uint32_t fourth) {
  for (std::size_t g = 0; g < groups; ++g) {
    const unsigned char* in = stored + g * 12;
    const std::uint32_t w0 = Load(in), w1 = Load(in + 4), w2 = Load(in + 8);
    const std::uint32_t pixels[4] = {w0, w0 >> 24 | w1 << 8, w1 >> 16 | w2 << 16, w2 >> 8};
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint32_t top = kFromExport ? Load(exported + g * 16 + 4 * k) & 0xFF00'0000 : fourth;
      Store(raw + g * 16 + 4 * k, (pixels[k] & 0x00FF'FFFF) | top);
    }
  }
}

}  // namespace

// 24 bits: whole groups of four pixels, then a last one to three by the byte.
void PixelDecoder::DecodeTriples(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const {
  const std::size_t groups = count / 4;
  if (fromExport_) {
    WidenTriples<true>(stored, groups, raw, exported, 0);
  } else {
    WidenTriples<false>(stored, groups, raw, exported, given_);
  }
  for (std::size_t i = groups * 4; i < count; ++i) {
    const unsigned char* in = stored + i * 3;
    const std::uint32_t decoded = in[0] | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16;
    Store(raw + i * 4, Finished(decoded, Exported(exported, i)));
  }
}

void PixelDecoder::DecodeBitfields(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t value = stored[i * 2] | std::uint32_t{stored[i * 2 + 1]} << 8;
    std::uint32_t decoded = 0;
    for (std::size_t channel = 0; channel < 4; ++channel) {
      decoded |= std::uint32_t{widened_[channel][(value & mask_[channel]) >> shift_[channel] & 0xFF]} << (8 * channel);
    }
    Store(raw + i * 4, Finished(decoded, Exported(exported, i)));
  }
}

// Indices of `bits_` bits, the leftmost pixel in the highest bits of a byte.
void PixelDecoder::DecodeIndices(const unsigned char* stored, std::size_t count, char* raw, const char* exported) const {
  const std::size_t colours = format_.paletteColours;
  const char* palette = format_.palette.data();
  const unsigned perByte = 8 / bits_;
  const unsigned lowBits = (1u << bits_) - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned shift = bits_ * (perByte - 1 - static_cast<unsigned>(i % perByte));
    const unsigned index = stored[i / perByte] >> shift & lowBits;
    if (index >= colours) RefuseIndex(format_, index);
    Store(raw + i * 4, Finished(Load(palette + std::size_t{index} * 4), Exported(exported, i)));
  }
}

}  // namespace tarvo
