#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// Replaces the first three bytes (blue, green, red) of every pixel that
// equals the find colour by the replacement colour; the fourth byte stays.
// The colour texts are decoded only when first needed: the find colour at
// the first pixel, the replacement at the first match, so a bad text is
// reported only when it matters. A find colour of other than three bytes
// matches nothing.
class Recolour {
 public:
  Recolour(std::string_view findText, std::string_view replacementText);

  // `pixels` holds `size` bytes, a whole number of pixels.
  void Apply(char* pixels, std::size_t size);

 private:
  void DecodeReplacement();

  std::string_view findText_;
  std::string_view replacementText_;
  std::optional<std::string> find_;
  bool replacementReady_ = false;
  std::uint32_t findKey_ = 0;      // find colour in a pixel's three low bytes
  std::uint32_t replacement_ = 0;  // replacement in the same three bytes
};

}  // namespace tarvo
