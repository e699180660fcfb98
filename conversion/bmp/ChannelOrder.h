#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvo {

// Puts the bytes of each of the pixels in `pixels` (`size` bytes, whole
// pixels) into the raw order: blue, green, red, fourth byte, taking raw byte
// i from stored byte sourceByte[i].
void ToRawChannelOrder(char* pixels, std::size_t size, const std::array<std::uint8_t, 4>& sourceByte);

}  // namespace tarvo
