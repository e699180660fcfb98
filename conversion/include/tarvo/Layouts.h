// The sizes of the two layouts a picture moves between, which the front
// ends quote too: raw pixels of four bytes, and the BMP file add header
// writes around them (bmp/BmpLayout.h has its fields).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tarvo {

inline constexpr std::size_t kBytesPerPixel = 4;     // blue, green, red, fourth byte
inline constexpr std::size_t kFileHeaderSize = 14;   // BITMAPFILEHEADER
inline constexpr std::size_t kInfoHeaderSize = 40;   // BITMAPINFOHEADER
inline constexpr std::size_t kHeaderSize = kFileHeaderSize + kInfoHeaderSize;
// Two zero bytes after the pixels; the firmware tools expect them.
inline constexpr std::size_t kTrailerSize = 2;
static_assert(kHeaderSize == 54);

// The most pixel bytes a BMP file holds: its 32-bit size field counts the
// header and the trailer too. Larger pictures are refused.
inline constexpr std::uint64_t kMaxPixelBytes =
    std::numeric_limits<std::uint32_t>::max() - kHeaderSize - kTrailerSize;

}  // namespace tarvo
