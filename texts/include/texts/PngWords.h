// Names for what a PNG file's chunks hold, as messages and `info` show them.
#pragma once

#include <string>

#include "tarvo/PngFacts.h"

namespace tarvo {

// The colour type's name ("RGB with alpha", "palette", or its number).
std::string PngColourTypeName(std::uint8_t colourType);

// "RGB, 8 bits a sample": the colour type and the bit depth.
std::string PngSamplesText(const PngFacts& png);

// The chunks present whose colour meaning is ignored ("gAMA, sRGB"); empty
// when none is.
std::string PngIgnoredChunks(const PngFacts& png);

}  // namespace tarvo
