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

// Pixels are compared in runs of this many: a loop of fixed length without
// branches, which the compiler turns into vector instructions. Pixels after
// the last whole run go one by one.
constexpr std::size_t kPixelsPerRun = 16;
constexpr std::size_t kRunBytes = kPixelsPerRun * kBytesPerPixel;

bool PixelHasColour(const char* pixel, std::uint32_t key) {
  std::uint32_t word;
  std::memcpy(&word, pixel, sizeof word);
  return (word & kColourMask) == key;
}

bool RunHasColour(const char* pixels, std::uint32_t key) {
  const std::uint32_t mask = kColourMask;
  std::uint32_t run[kPixelsPerRun];
  std::memcpy(run, pixels, sizeof run);
  std::uint32_t found = 0;
  for (std::size_t i = 0; i < kPixelsPerRun; ++i) found |= (run[i] & mask) == key;
  return found != 0;
}

// Gives each of the `count` pixels at `pixels` (at most one run) that has the
// colour `key` the colour `replacement`; fourth bytes stay as they are.
void ReplaceColour(char* pixels, std::size_t count, std::uint32_t key, std::uint32_t replacement) {
  const std::uint32_t mask = kColourMask;
  std::uint32_t run[kPixelsPerRun];
  std::memcpy(run, pixels, count * kBytesPerPixel);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t hit = (run[i] & mask) == key ? mask : 0;
    run[i] = (run[i] & ~hit) | (replacement & hit);
  }
  std::memcpy(pixels, run, count * kBytesPerPixel);
}

void ReplaceRun(char* pixels, std::uint32_t key, std::uint32_t replacement) {
  ReplaceColour(pixels, kPixelsPerRun, key, replacement);  // a constant count: vectorised
}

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

  const std::uint32_t key = findKey_;
  const std::size_t end = size - size % kBytesPerPixel;
  std::size_t offset = 0;
  if (!replacementReady_) {
    // Nothing changes before the first match, where the replacement is
    // decoded (and refused, before any pixel is written).
    while (offset + kRunBytes <= end && !RunHasColour(pixels + offset, key)) offset += kRunBytes;
    while (offset < end && !PixelHasColour(pixels + offset, key)) offset += kBytesPerPixel;
    if (offset == end) return;
    DecodeReplacement();
  }
  const std::uint32_t replacement = replacement_;
  for (; offset + kRunBytes <= end; offset += kRunBytes) ReplaceRun(pixels + offset, key, replacement);
  ReplaceColour(pixels + offset, (end - offset) / kBytesPerPixel, key, replacement);
}

}  // namespace tarvo
