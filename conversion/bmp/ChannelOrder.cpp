/*
 * Reorders pixels in place; a tail shorter than one pixel stays untouched.
 */
#include "bmp/ChannelOrder.h"

#include "bmp/BmpLayout.h"

namespace tarvo {

void ToRawChannelOrder(char* pixels, std::size_t size, const std::array<std::uint8_t, 4>& sourceByte) {
  for (std::size_t at = 0; at + kBytesPerPixel <= size; at += kBytesPerPixel) {
    char* pixel = pixels + at;
    // Copied first, as writing pixel[i] may overwrite a byte still needed.
    const char stored[kBytesPerPixel] = {pixel[0], pixel[1], pixel[2], pixel[3]};
    for (std::size_t i = 0; i < kBytesPerPixel; ++i) pixel[i] = stored[sourceByte[i]];
  }
}

}  // namespace tarvo
