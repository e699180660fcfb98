#include "IntegerParser.h"

#include <string>

#include "Errors.h"

namespace tarvo {
namespace {

[[noreturn]] void Reject(std::string_view text) {
  throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }

  if (i == n) Reject(text);  // no digit at all

  if (hex) {
    std::uint32_t value = 0;
    for (; i < n; ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0) Reject(text);
      // A ninth significant digit would not fit in 32 bits.
      if (value > 0x0FFFFFFFu) Reject(text);
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (negative) value = 0u - value;  // modulo 2^32
    return static_cast<std::int32_t>(value);
  }

  std::int64_t value = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') Reject(text);
    if (value > 214748364) Reject(text);  // one more digit cannot fit
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) Reject(text);
  return static_cast<std::int32_t>(value);
}

}  // namespace tarvo
