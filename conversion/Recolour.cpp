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
// more than long bands of them. On x86-64 each loop is also compiled for
// AVX2 (8 pixels to a register), which is used where the processor has it:
// in the processor's cache it recolours at about 50 GB/s where SSE2 gives 20.

// All ones for a pixel of the colour `key`, 0 for any other.
std::uint32_t MatchMask(std::uint32_t word, std::uint32_t key) {
  return 0u - static_cast<std::uint32_t>((word & kColourMask) == key);
}

#if defined(__GNUC__)
#define TARVO_INLINE_LOOP inline __attribute__((always_inline))
#else
#define TARVO_INLINE_LOOP inline
#endif

// Whether any of the `count` pixels at `pixels` has the colour `key`.
TARVO_INLINE_LOOP bool AnyHasColourLoop(const char* pixels, std::size_t count, std::uint32_t key) {
  std::uint32_t found = 0;
  for (std::size_t i = 0; i < count; ++i) found |= MatchMask(LoadPixel(pixels + i * kBytesPerPixel), key);
  return found != 0;
}

// Gives each of the `count` pixels at `pixels` that has the colour `key` the
// colour `replacement`; fourth bytes stay as they are. A match holds `key`
// in its colour bytes, so xoring them with key ^ replacement makes them the
// replacement; the fourth byte is 0 in both words.
TARVO_INLINE_LOOP void ReplaceColourLoop(char* pixels, std::size_t count, std::uint32_t key,
                                         std::uint32_t replacement) {
  const std::uint32_t change = key ^ replacement;
  for (std::size_t i = 0; i < count; ++i) {
    char* pixel = pixels + i * kBytesPerPixel;
    const std::uint32_t word = LoadPixel(pixel);
    StorePixel(pixel, word ^ (change & MatchMask(word, key)));
  }
}

struct Loops {
  bool (*anyHasColour)(const char*, std::size_t, std::uint32_t);
  void (*replaceColour)(char*, std::size_t, std::uint32_t, std::uint32_t);
};

constexpr Loops kBaselineLoops = {
    [](const char* pixels, std::size_t count, std::uint32_t key) { return AnyHasColourLoop(pixels, count, key); },
    [](char* pixels, std::size_t count, std::uint32_t key, std::uint32_t replacement) {
      ReplaceColourLoop(pixels, count, key, replacement);
    }};

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2"))) bool AnyHasColourAvx2(const char* pixels, std::size_t count, std::uint32_t key) {
  return AnyHasColourLoop(pixels, count, key);
}
__attribute__((target("avx2"))) void ReplaceColourAvx2(char* pixels, std::size_t count, std::uint32_t key,
                                                       std::uint32_t replacement) {
  ReplaceColourLoop(pixels, count, key, replacement);
}
constexpr Loops kAvx2Loops = {AnyHasColourAvx2, ReplaceColourAvx2};
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
constexpr Loops kAvx2Loops = kBaselineLoops;
bool HasAvx2() { return false; }
#endif

const Loops& LoopsFor(RecolourLoops loops) {
  static const bool avx2 = HasAvx2();
  return avx2 && loops == RecolourLoops::kWidest ? kAvx2Loops : kBaselineLoops;
}

// The search for the first match looks at this many pixels at a time (one
// branch per run rather than per pixel), and replacing starts at the run
// that holds it: the pixels in front of the match do not match.
constexpr std::size_t kPixelsPerRun = 64;

}  // namespace

Recolour::Recolour(std::string_view findText, std::string_view replacementText, RecolourLoops loops)
    : findText_(findText), replacementText_(replacementText), loops_(loops) {}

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

  const Loops& loops = LoopsFor(loops_);
  std::size_t first = 0;
  if (state_ == State::kSeekingFirstMatch) {
    // Nothing changes before the first match, where the replacement is
    // decoded (and refused, before any pixel is written).
    while (first < count &&
           !loops.anyHasColour(pixels + first * kBytesPerPixel, std::min(kPixelsPerRun, count - first), key_)) {
      first += kPixelsPerRun;
    }
    if (first >= count) return;
    DecodeReplacement();
  }
  loops.replaceColour(pixels + first * kBytesPerPixel, count - first, key_, replacement_);
}

}  // namespace tarvo
