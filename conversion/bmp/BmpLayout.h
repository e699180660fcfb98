// The 32-bit BMP file that add header writes and remove header cuts:
//
//   offset size field                     value written
//        0    2 signature                 "BM"
//        2    4 file size                 P + 56
//        6    4 two reserved words        0
//       10    4 offset of the pixels      54
//       14    4 info header size          40
//       18    4 width                     as entered, signed
//       22    4 height                    negated: rows run top to bottom
//       26    2 colour planes             1
//       28    2 bits per pixel            32
//       30    4 compression               0 (none)
//       34    4 image size                P + 2 (pixels and trailer)
//       38    4 horizontal resolution     3779 px/m (96 dpi)
//       42    4 vertical resolution       3779 px/m
//       46    4 colours used              0
//       50    4 important colours         0
//       54    P pixel bytes               the raw pixel file, unchanged
//   54 + P    2 trailer                   00 00
//
// All fields little-endian, 4-byte fields 32-bit two's complement. P is
// width x height x 4. Remove header gives a file in exactly this layout its
// pixel bytes as they stand; BmpFormat.h says what it makes of others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tarvo/Layouts.h"

namespace tarvo {

inline constexpr std::int32_t kPixelsPerMetre = 3779;  // 96 dpi, rounded down

// The 54 header bytes for a picture of `width` x `height` holding
// `pixelBytes` (at most kMaxPixelBytes) bytes of pixels.
std::string BmpHeader(std::int32_t width, std::int32_t height, std::uint32_t pixelBytes);

}  // namespace tarvo
