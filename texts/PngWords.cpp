/*
 * Puts a PNG's colour facts into short phrases for messages, falling back to a number where a
 * colour type has no name.
 */
#include "texts/PngWords.h"

namespace tarvo {

std::string PngColourTypeName(std::uint8_t colourType) {
  switch (static_cast<PngColourType>(colourType)) {
    case PngColourType::kGrey: return "grey";
    case PngColourType::kRgb: return "RGB";
    case PngColourType::kPalette: return "palette";
    case PngColourType::kGreyAlpha: return "grey with alpha";
    case PngColourType::kRgba: return "RGB with alpha";
  }
  // The cast takes any byte, so a value without a case ends here; to_string gets it promoted to
  // int and prints digits.
  return "colour type " + std::to_string(colourType);
}

std::string PngSamplesText(const PngFacts& png) {
  return PngColourTypeName(png.colourType) + ", " + std::to_string(png.bitDepth) +
         (png.bitDepth == 1 ? " bit a sample" : " bits a sample");
}

std::string PngIgnoredChunks(const PngFacts& png) {
  std::string names;
  const auto add = [&](bool present, const char* name) {
    // The separator goes before a name, not after it, so the list never ends in a comma.
    if (present) names += (names.empty() ? "" : ", ") + std::string(name);
  };
  add(png.gamma, "gAMA");
  add(png.chromaticity, "cHRM");
  add(png.standardRgb, "sRGB");
  add(png.iccProfile, "iCCP");
  return names;
}

}  // namespace tarvo
