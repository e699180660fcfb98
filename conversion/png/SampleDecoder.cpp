/*
 * Converts one row of PNG samples at a time into 4-byte pixels, with one loop per colour type so
 * that the type is tested once a row and not once a pixel. Within a loop the bit depth picks how a
 * sample is read: PackedSample below 8 bits, the byte itself at 8, Sample16 then Narrow16 at 16.
 * Put fixes the byte order of the output; palette entries are copied ready-made. Rows share
 * nothing but the format, so they can be decoded in any order.
 */
#include "png/SampleDecoder.h"

#include <cstring>

namespace tarvo::png {
namespace {

// PNG stores 16-bit samples high byte first: 12 34 reads as 0x1234 on any machine.
std::uint32_t Sample16(const unsigned char* at) { return std::uint32_t{at[0]} << 8 | at[1]; }

void Put(unsigned char* raw, std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha) {
  raw[0] = blue;
  raw[1] = green;
  raw[2] = red;
  raw[3] = alpha;
}

// Sample `i` of a row packed `depth` bits a sample (1, 2 or 4), leftmost in
// the high bits of each byte.
std::uint32_t PackedSample(const unsigned char* samples, std::size_t i, unsigned depth) {
  // For depth 2 and i = 5, bit is 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked with 3. A
  // sample never straddles two bytes, because 1, 2 and 4 divide 8.
  const std::size_t bit = i * depth;
  return (samples[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

}  // namespace

// Keeps a reference and no copy, so the format must outlive the decoder.
SampleDecoder::SampleDecoder(const PngFormat& format) : format_(format) {}

std::optional<std::uint32_t> SampleDecoder::Decode(const unsigned char* samples, std::size_t pixels,
                                                   unsigned char* raw) const {
  const unsigned depth = format_.bitDepth;
  const bool keyed = format_.transparency;  // grey or RGB: one colour transparent
  const auto& key = format_.transparentColour;
  switch (format_.colourType) {
    case 0:  // grey
      for (std::size_t i = 0; i < pixels; ++i, raw += 4) {
        std::uint32_t sample = 0;
        std::uint8_t grey = 0;
        if (depth == 16) {
          sample = Sample16(samples + 2 * i);
          grey = Narrow16(sample);
        } else if (depth == 8) {
          sample = samples[i];
          grey = static_cast<std::uint8_t>(sample);
        } else {
          sample = PackedSample(samples, i, depth);
          // The division is exact for each packed depth: 255 / 3 = 85 at 2 bits, so sample 2 gives
          // 170, and 255 / 15 = 17 at 4 bits.
          grey = static_cast<std::uint8_t>(sample * (255 / ((1u << depth) - 1)));
        }
        // The key is compared with the sample as stored, before scaling or narrowing; two 16-bit
        // greys that round to the same byte must not both turn transparent.
        Put(raw, grey, grey, grey, keyed && sample == key[0] ? 0x00 : 0xFF);
      }
      return std::nullopt;
    case 2:  // red, green, blue
      for (std::size_t i = 0; i < pixels; ++i, raw += 4) {
        if (depth == 16) {
          const unsigned char* at = samples + 6 * i;
          const std::uint32_t r = Sample16(at), g = Sample16(at + 2), b = Sample16(at + 4);
          Put(raw, Narrow16(b), Narrow16(g), Narrow16(r), keyed && r == key[0] && g == key[1] && b == key[2] ? 0 : 0xFF);
        } else {
          const unsigned char* at = samples + 3 * i;
          Put(raw, at[2], at[1], at[0], keyed && at[0] == key[0] && at[1] == key[1] && at[2] == key[2] ? 0 : 0xFF);
        }
      }
      return std::nullopt;
    case 3: {  // palette indices
      const std::size_t colours = format_.paletteColours;
      for (std::size_t i = 0; i < pixels; ++i, raw += 4) {
        const std::uint32_t index = depth == 8 ? samples[i] : PackedSample(samples, i, depth);
        // Checked before the copy, which would otherwise read past the palette's colours. The
        // pixels to the left are already in raw by then.
        if (index >= colours) return index;
        std::memcpy(raw, format_.palette.data() + 4 * index, 4);
      }
      return std::nullopt;
    }
    case 4:  // grey, alpha
      for (std::size_t i = 0; i < pixels; ++i, raw += 4) {
        if (depth == 16) {
          const std::uint8_t grey = Narrow16(Sample16(samples + 4 * i));
          Put(raw, grey, grey, grey, Narrow16(Sample16(samples + 4 * i + 2)));
        } else {
          Put(raw, samples[2 * i], samples[2 * i], samples[2 * i], samples[2 * i + 1]);
        }
      }
      return std::nullopt;
    default:  // red, green, blue, alpha
      for (std::size_t i = 0; i < pixels; ++i, raw += 4) {
        if (depth == 16) {
          const unsigned char* at = samples + 8 * i;
          Put(raw, Narrow16(Sample16(at + 4)), Narrow16(Sample16(at + 2)), Narrow16(Sample16(at)),
              Narrow16(Sample16(at + 6)));
        } else {
          const unsigned char* at = samples + 4 * i;
          Put(raw, at[2], at[1], at[0], at[3]);
        }
      }
      return std::nullopt;
  }
}

}  // namespace tarvo::png
