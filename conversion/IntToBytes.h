#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// `count` bytes of `value`, least significant first. Works through the
// value's upper-case hex text (at least 2 x count digits), taking digit pairs
// from the right; with count 4 this is exactly the 32-bit two's-complement
// little-endian encoding, which is how every header field uses it.
std::string IntToBytes(std::int32_t value, std::uint8_t count);

}  // namespace tarvo
