// Fuzzes ParseInteger against a reference model written another way: the
// syntax as a regular expression, the range by counting significant digits.
// Any text: either both accept with the same value, or both refuse, the
// parser with a Failure that names the whole text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "IntegerParser.h"
#include "tarvo/Failure.h"

namespace {

// spaces* [+|-] ( ($|x|X|0x|0X) hexdigit+ | digit+ ), nothing after.
const std::regex kSyntax(R"(^ *([+-]?)(?:(?:\$|x|X|0x|0X)([0-9A-Fa-f]+)|([0-9]+))$)");

std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

std::optional<std::int32_t> Model(const std::string& text) {
  std::smatch parts;
  if (!std::regex_match(text, parts, kSyntax)) return std::nullopt;
  const bool negative = parts[1] == "-";
  if (parts[2].matched) {
    // At most eight significant digits; the 32-bit pattern is the value.
    const std::string digits(WithoutLeadingZeros(parts[2].str()));
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t pattern = digits.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
  }
  // Decimal: the magnitude must fit, one more below zero than above.
  const std::string digits(WithoutLeadingZeros(parts[3].str()));
  if (digits.size() > 10) return std::nullopt;
  const std::int64_t magnitude = digits.empty() ? 0 : std::stoll(digits);
  if (negative ? magnitude > 2147483648LL : magnitude > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = Model(text);
  try {
    const std::int32_t value = tarvo::ParseInteger(text);
    if (!expected || *expected != value) std::abort();  // accepted what it must refuse, or misread
  } catch (const tarvo::Failure& failure) {
    if (expected) std::abort();  // refused a number
    if (failure.kind() != tarvo::FailureKind::kNotAnInteger || failure.subject() != text) std::abort();
  }
  return 0;
}
