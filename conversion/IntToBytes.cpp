#include "IntToBytes.h"

namespace tarvo {

std::string IntToBytes(std::int32_t value, std::uint8_t count) {
  const auto pattern = static_cast<std::uint32_t>(value);
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count && i < sizeof pattern; ++i) {
    bytes[i] = static_cast<char>(pattern >> (8 * i) & 0xFF);
  }
  return bytes;
}

}  // namespace tarvo
