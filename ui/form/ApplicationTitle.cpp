#include "form/ApplicationTitle.h"

#include <cstddef>

namespace tarvo::form {
namespace {

// The lower-case letter of an upper-case one in the alphabets that a program
// name is written in: Latin (ASCII, Latin-1, Latin Extended-A), Greek,
// Cyrillic and the full-width Latin letters of East Asian input; any other
// character stays as it is. Chinese characters have no case.
char32_t LowerCase(char32_t c) {
  const auto between = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
  if (between(U'A', U'Z') || (between(0xC0, 0xDE) && c != 0xD7)) return c + 0x20;
  if (c == 0x130) return U'i';  // İ
  if (between(0x100, 0x137) || between(0x14A, 0x177)) return c | 1;  // pairs: upper even, lower odd
  if (between(0x139, 0x148) || between(0x179, 0x17E)) return c + (c & 1);  // pairs: upper odd
  if (c == 0x178) return 0xFF;  // Ÿ
  if (c == 0x386) return 0x3AC;
  if (between(0x388, 0x38A)) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (between(0x38E, 0x38F)) return c + 0x3F;
  if (between(0x391, 0x3AB) && c != 0x3A2) return c + 0x20;
  if (between(0x400, 0x40F)) return c + 0x50;
  if (between(0x410, 0x42F)) return c + 0x20;
  if (between(0xFF21, 0xFF3A)) return c + 0x20;
  return c;
}

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte
// that starts none, which is then kept as it is.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One character of UTF-8 text: its code point and its length in bytes. A
// byte that starts no valid sequence is a character of its own that no case
// rule matches.
struct Utf8Character {
  char32_t code;
  std::size_t length;
};

Utf8Character CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = SequenceLength(lead);
  if (length == 1 || at + length > text.size()) return {lead < 0x80 ? lead : char32_t{0xFFFD}, 1};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length};
}

std::string LowerCased(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = CharacterAt(text, at);
    const char32_t lower = LowerCase(character.code);
    if (lower == character.code) {
      out.append(text.substr(at, character.length));
    } else {
      AppendUtf8(out, lower);  // every letter LowerCase changes lies below U+10000
    }
    at += character.length;
  }
  return out;
}

}  // namespace

std::string ApplicationTitle(std::string_view executableFileName) {
  const std::string_view name = executableFileName.substr(0, executableFileName.find('.'));
  if (name.empty()) return {};
  const std::size_t first = CharacterAt(name, 0).length;
  return std::string(name.substr(0, first)) + LowerCased(name.substr(first));
}

}  // namespace tarvo::form
