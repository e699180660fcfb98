/*
 * Prefixes each pair with "$" so that ParseInteger reads it as hexadecimal: "7F" becomes "$7F",
 * then the byte 127.
 */
#include "HexToBytes.h"

#include "IntegerParser.h"

namespace tarvo {

std::string HexToBytes(std::string_view text) {
  std::string bytes;
  const std::size_t pairs = text.size() / 2;
  bytes.reserve(pairs);
  for (std::size_t k = 0; k < pairs; ++k) {
    std::string pair = "$";
    pair += text.substr(2 * k, 2);
    bytes += static_cast<char>(ParseInteger(pair) & 0xFF);
  }
  return bytes;
}

}  // namespace tarvo
