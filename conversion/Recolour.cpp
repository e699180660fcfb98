#include "Recolour.h"

#include <cstring>

#include "BmpLayout.h"
#include "Errors.h"
#include "HexToBytes.h"

namespace tarvo {
namespace {

constexpr std::size_t kColourBytes = 3;  // blue, green, red

// The three colour bytes in the positions they take in a pixel read as a
// native 32-bit word, so matching is one compare whatever the byte order.
std::uint32_t ColourWord(const char* colour) {
  char bytes[kBytesPerPixel] = {colour[0], colour[1], colour[2], 0};
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

const std::uint32_t kColourMask = [] {
  const char ones[kColourBytes] = {'\xFF', '\xFF', '\xFF'};
  return ColourWord(ones);
}();

}  // namespace

Recolour::Recolour(std::string_view findText, std::string_view replacementText)
    : findText_(findText), replacementText_(replacementText) {}

bool Recolour::ReplacementRefused(std::string_view replacementText) {
  try {
    return HexToBytes(replacementText).size() < kColourBytes;
  } catch (const ConversionError&) {
    return true;
  }
}

void Recolour::DecodeReplacement() {
  const std::string replacement = HexToBytes(replacementText_);
  if (replacement.size() < kColourBytes) {
    throw RefusedError("Replacement colour has fewer than six hexadecimal digits: '" +
                       std::string(replacementText_) + "' gives " +
                       std::to_string(replacement.size()) + " bytes, a pixel needs 3");
  }
  replacement_ = ColourWord(replacement.data());
  replacementReady_ = true;
}

void Recolour::Apply(char* pixels, std::size_t size) {
  if (size == 0) return;
  if (!find_) {
    find_ = HexToBytes(findText_);
    if (find_->size() == kColourBytes) findKey_ = ColourWord(find_->data());
  }
  if (find_->size() != kColourBytes) return;

  for (std::size_t offset = 0; offset + kBytesPerPixel <= size; offset += kBytesPerPixel) {
    std::uint32_t pixel;
    std::memcpy(&pixel, pixels + offset, sizeof pixel);
    if ((pixel & kColourMask) != findKey_) continue;
    if (!replacementReady_) DecodeReplacement();
    pixel = (pixel & ~kColourMask) | replacement_;
    std::memcpy(pixels + offset, &pixel, sizeof pixel);
  }
}

}  // namespace tarvo
