// Turns what the pixels say (SizeEvidence) into a guess: the one size the
// evidence makes sure of, or the reason it cannot, with the best few
// candidates.
#pragma once

#include "guess/PixelSource.h"
#include "guess/SizeEvidence.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {

SizeGuess JudgeSize(const PictureEvidence& evidence);

// Measures and judges the pixels of `source`.
SizeGuess GuessSizeOfPixels(PixelSource& source);

}  // namespace tarvo
