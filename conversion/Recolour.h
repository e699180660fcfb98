#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

// Replaces the first three bytes (blue, green, red) of every pixel that
// equals the find colour by the replacement colour; the fourth byte stays.
// The colour texts are decoded only when first needed: the find colour at
// the first pixel, the replacement at the first match, so a bad text is
// reported only when it matters. A find colour of other than three bytes
// matches nothing; a replacement of fewer than three is refused.
// The loops that touch every pixel: the widest this processor runs (AVX2
// where it has it), or those every x86-64 processor runs.
enum class RecolourLoops { kWidest, kBaseline };

class Recolour {
 public:
  // The texts must outlive the object.
  Recolour(std::string_view findText, std::string_view replacementText, RecolourLoops loops = RecolourLoops::kWidest);

  // `pixels` holds `size` bytes; a partial pixel at the end is left alone.
  void Apply(char* pixels, std::size_t size);

 private:
  enum class State {
    kFindUndecoded,      // no pixel seen yet
    kMatchesNothing,     // the find colour is not three bytes
    kSeekingFirstMatch,  // key_ is the find colour; no pixel has matched yet
    kReplacing,          // replacement_ is decoded too
  };
  void DecodeFind();
  void DecodeReplacement();

  std::string_view findText_;
  std::string_view replacementText_;
  State state_ = State::kFindUndecoded;
  std::uint32_t key_ = 0;          // find colour in a pixel's three low bytes
  std::uint32_t replacement_ = 0;  // replacement in the same three bytes
  RecolourLoops loops_;
};

}  // namespace tarvo
