#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The four bytes of `value`'s 32-bit two's-complement pattern, least
// significant first, as every field of the BMP header holds a number.
std::string IntToBytes(std::int32_t value);

}  // namespace tarvo
