#include "IntToBytes.h"

#include <cstdio>

#include "IntegerParser.h"

namespace tarvo {

std::string IntToBytes(std::int32_t value, std::uint8_t count) {
  char digits[2 * 255 + 1];
  const int length = std::snprintf(digits, sizeof digits, "%0*X", 2 * count,
                                   static_cast<std::uint32_t>(value));
  const std::string text(digits, static_cast<std::size_t>(length));

  std::string bytes;
  for (int i = count; i >= 1; --i) {
    // Positions 2i-1 and 2i counted from 1, i.e. the pair starting at 2i-2.
    const std::string pair = "$" + text.substr(static_cast<std::size_t>(2 * i - 2), 2);
    bytes += static_cast<char>(ParseInteger(pair));
  }
  return bytes;
}

}  // namespace tarvo
