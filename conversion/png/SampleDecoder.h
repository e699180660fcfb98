#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "png/PngFormat.h"

namespace tarvo::png {

// Turns a row of unfiltered PNG samples into raw pixels: blue, green, red
// and alpha, taken as stored (no gamma or colour profile applied). Grey
// below 8 bits is scaled to full range (1 bit: 0 or FF); 16-bit samples
// become 8 bits by rounding, (v x 255 + 32767) / 65535. Alpha is the alpha
// channel's, or from tRNS (the palette's alphas; 00 for the transparent
// colour, else FF); FF for a picture without alpha, whose fourth byte comes
// from elsewhere.
class SampleDecoder {
 public:
  explicit SampleDecoder(const PngFormat& format);

  // Decodes `pixels` pixels from `samples` into `raw` (4 x pixels bytes).
  // Returns the first palette index beyond the palette, if a pixel has one.
  std::optional<std::uint32_t> Decode(const unsigned char* samples, std::size_t pixels, unsigned char* raw) const;

 private:
  const PngFormat& format_;
};

// A 16-bit sample as 8 bits, rounded.
inline std::uint8_t Narrow16(std::uint32_t value) { return static_cast<std::uint8_t>((value * 255 + 32767) / 65535); }

}  // namespace tarvo::png
