#pragma once

#include "files/FileObject.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {

// Guesses the size of the raw pixel file `input`, open for reading: read
// whole up to 1 MiB, else only where the guess's runs of pixels fall. A
// pipe's length is unknown, so its size is not guessed.
SizeGuess GuessSizeOf(FileObject& input);

}  // namespace tarvo
