/*
 * Shifts the unsigned pattern, so the machine's byte order plays no part: 54 gives 36 00 00 00.
 */
#include "IntToBytes.h"

namespace tarvo {

std::string IntToBytes(std::int32_t value) {
  const auto pattern = static_cast<std::uint32_t>(value);
  return {static_cast<char>(pattern & 0xFF), static_cast<char>(pattern >> 8 & 0xFF),
          static_cast<char>(pattern >> 16 & 0xFF), static_cast<char>(pattern >> 24 & 0xFF)};
}

}  // namespace tarvo
