#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// `count` bytes of `value`'s 32-bit two's-complement pattern, least
// significant first; bytes past the fourth are 0. Every header field uses
// count 4.
std::string IntToBytes(std::int32_t value, std::uint8_t count);

}  // namespace tarvo
