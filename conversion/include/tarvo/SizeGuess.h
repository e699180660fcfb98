// Which width x height a raw pixel file holds, guessed from its pixels: one
// size the evidence makes sure of, or "unsure" with the reason and the best
// few candidates. A raw file has no header, so its pixels are all there is
// to go by; where they cannot tell, the guess says so rather than guess.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct SizeGuess {
  struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };

  // Why no size is sure; kNone when one is.
  enum class Doubt {
    kNone,
    kNoWholePixels,      // the file is empty or not a whole number of 4-byte pixels
    kLengthUnknown,      // a pipe: its length shows only once it has been read
    kNoRows,             // no size of 2 or more rows and columns fits the pixels
    kOneColour,          // every pixel is the same: any size looks alike
    kRepeatingPattern,   // a width and its fractions (or multiples) fit alike: panels, frames, tiles
    kRivalWidth,         // an unrelated width fits about as well as the best
    kTooLittleEvidence,  // no width fits clearly better than its neighbours, or too few rows to tell
  };

  Doubt doubt = Doubt::kTooLittleEvidence;
  Size size;                    // the size it is sure of, when doubt is kNone
  std::vector<Size> candidates; // when unsure: the best few, best first (may be empty)

  bool sure() const { return doubt == Doubt::kNone; }
};

// Guesses the size of the raw pixel file at `path` (4 bytes a pixel, rows
// top to bottom). Reads a few hundred runs of pixels spread through a large
// file rather than all of it; memory stays the same whatever its size.
// Failures to open or read the file throw Failure.
SizeGuess GuessSize(const std::string& path);

}  // namespace tarvo
