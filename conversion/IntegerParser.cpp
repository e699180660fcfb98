#include "IntegerParser.h"

#include <cstdint>

#include "tarvo/Failure.h"

namespace tarvo {
namespace {

[[noreturn]] void Reject(std::string_view text) { throw Failure::NotAnInteger(text); }

// The value of `c` as a digit of `base` (10 or 16), or -1.
int DigitValue(char c, unsigned base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The largest magnitude each base may reach: hexadecimal keeps any 32-bit
// pattern; decimal reaches 2^31, whose only valid spelling is "-2147483648".
constexpr std::uint64_t kHexLimit = 0xFFFF'FFFF;
constexpr std::uint64_t kDecimalLimit = std::uint64_t{1} << 31;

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

  unsigned base = 10;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) Reject(text);  // no digit at all

  const std::uint64_t limit = base == 16 ? kHexLimit : kDecimalLimit;
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) Reject(text);
    magnitude = magnitude * base + static_cast<unsigned>(digit);
    if (magnitude > limit) Reject(text);
  }

  // Hexadecimal is a 32-bit pattern ("$FFFFFFFF" is -1); a sign negates it
  // modulo 2^32. Decimal must fit the signed range.
  if (base == 10 && !negative && magnitude > kDecimalLimit - 1) Reject(text);
  const auto pattern = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

}  // namespace tarvo
