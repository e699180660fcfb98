#include "Recolour.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "HexToBytes.h"
#include "bmp/BmpLayout.h"
#include "tarvo/Failure.h"

namespace tarvo {
namespace {

constexpr std::size_t kColourBytes = 3;  // blue, green, red

// A pixel is read as one native 32-bit word, so that matching it is one
// compare and replacing it one xor, whatever the byte order.
std::uint32_t LoadPixel(const char* pixel) {
  std::uint32_t word;
  std::memcpy(&word, pixel, sizeof word);
  return word;
}

void StorePixel(char* pixel, std::uint32_t word) { std::memcpy(pixel, &word, sizeof word); }

// The three colour bytes where they lie in a pixel's word; the fourth is 0.
std::uint32_t ColourWord(const char* colour) {
  const char bytes[kBytesPerPixel] = {colour[0], colour[1], colour[2], 0};
  return LoadPixel(bytes);
}

constexpr std::uint32_t kColourMask = std::endian::native == std::endian::little ? 0x00FF'FFFF : 0xFFFF'FF00;

// The loops below run over every pixel of a picture. They have no branch
// per pixel, so the compiler turns them into vector code (4 pixels to an
// SSE2 register: pand, pcmpeqd, pand, pxor); conversion/CMakeLists.txt has
// GCC vectorise this file at -O2 as well. Scattered matches then cost no
// more than long bands of them. GCC also makes an AVX2 copy of each (8
// pixels to a register), which the program picks when it starts on a
// processor that has AVX2: in the processor's cache it recolours at about
// 50 GB/s where SSE2 gives 20.

// All ones for a pixel of the colour `key`, 0 for any other.
std::uint32_t MatchMask(std::uint32_t word, std::uint32_t key) {
  return 0u - static_cast<std::uint32_t>((word & kColourMask) == key);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && defined(__x86_64__)
#define TARVO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TARVO_VECTOR_CLONES
#endif

// Whether any of the `count` pixels at `pixels` has the colour `key`.
TARVO_VECTOR_CLONES bool AnyHasColour(const char* pixels, std::size_t count, std::uint32_t key) {
  std::uint32_t found = 0;
  for (std::size_t i = 0; i < count; ++i) found |= MatchMask(LoadPixel(pixels + i * kBytesPerPixel), key);
  return found != 0;
}

// Gives each of the `count` pixels at `pixels` that has the colour `key` the
// colour `replacement`; fourth bytes stay as they are. A match holds `key`
// in its colour bytes, so xoring them with key ^ replacement makes them the
// replacement; the fourth byte is 0 in both words.
TARVO_VECTOR_CLONES void ReplaceColour(char* pixels, std::size_t count, std::uint32_t key,
                                       std::uint32_t replacement) {
  const std::uint32_t change = key ^ replacement;
  for (std::size_t i = 0; i < count; ++i) {
    char* pixel = pixels + i * kBytesPerPixel;
    const std::uint32_t word = LoadPixel(pixel);
    StorePixel(pixel, word ^ (change & MatchMask(word, key)));
  }
}

// The search for the first match looks at this many pixels at a time (one
// branch per run rather than per pixel), and replacing starts at the run
// that holds it: the pixels in front of the match do not match.
constexpr std::size_t kPixelsPerRun = 64;

}  // namespace

Recolour::Recolour(std::string_view findText, std::string_view replacementText)
    : findText_(findText), replacementText_(replacementText) {}

void Recolour::DecodeFind() {
  const std::string find = HexToBytes(findText_);
  if (find.size() != kColourBytes) {
    state_ = State::kMatchesNothing;
    return;
  }
  key_ = ColourWord(find.data());
  state_ = State::kSeekingFirstMatch;
}

void Recolour::DecodeReplacement() {
  const std::string replacement = HexToBytes(replacementText_);
  if (replacement.size() < kColourBytes) throw Failure::Refused(Refusal::kReplacementTooShort, replacementText_);
  replacement_ = ColourWord(replacement.data());
  state_ = State::kReplacing;
}

void Recolour::Apply(char* pixels, std::size_t size) {
  const std::size_t count = size / kBytesPerPixel;  // a partial pixel at the end stays as it is
  if (count == 0) return;
  if (state_ == State::kFindUndecoded) DecodeFind();
  if (state_ == State::kMatchesNothing) return;

  std::size_t first = 0;
  if (state_ == State::kSeekingFirstMatch) {
    // Nothing changes before the first match, where the replacement is
    // decoded (and refused, before any pixel is written).
    while (first < count &&
           !AnyHasColour(pixels + first * kBytesPerPixel, std::min(kPixelsPerRun, count - first), key_)) {
      first += kPixelsPerRun;
    }
    if (first >= count) return;
    DecodeReplacement();
  }
  ReplaceColour(pixels + first * kBytesPerPixel, count - first, key_, replacement_);
}

}  // namespace tarvo
