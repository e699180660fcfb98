// Fuzzes HexToBytes against a model: one byte per pair of hexadecimal digits,
// an odd last character ignored, and the first pair that is not two hex
// digits refused with the parser's error naming "$<pair>".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HexToBytes.h"
#include "tarvo/Failure.h"

namespace {

int Nibble(char c) {
  static const std::string kDigits = "0123456789abcdef";
  const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
  const std::size_t at = kDigits.find(lower);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

struct Expected {
  std::string bytes;
  std::string error;  // the first bad pair with its "$"; empty: no error
};

Expected Model(const std::string& text) {
  Expected expected;
  for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
    const int high = Nibble(text[at]);
    const int low = Nibble(text[at + 1]);
    if (high < 0 || low < 0) {
      expected.error = "$" + text.substr(at, 2);
      return expected;
    }
    expected.bytes += static_cast<char>(high * 16 + low);
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Expected expected = Model(text);
  try {
    if (tarvo::HexToBytes(text) != expected.bytes || !expected.error.empty()) std::abort();
  } catch (const tarvo::Failure& failure) {
    if (expected.error.empty() || failure.kind() != tarvo::FailureKind::kNotAnInteger ||
        failure.subject() != expected.error) {
      std::abort();
    }
  }
  return 0;
}
