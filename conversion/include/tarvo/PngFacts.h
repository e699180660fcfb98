// What a PNG file's chunks say, as far as the file has them, and what
// remove header makes of it: enough for a front end to describe the file or
// to say what is damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tarvo/Refusal.h"

namespace tarvo {

// IHDR's colour type: which samples a pixel has.
enum class PngColourType : std::uint8_t {
  kGrey = 0,
  kRgb = 2,
  kPalette = 3,
  kGreyAlpha = 4,
  kRgba = 6,
};

struct PngFacts {
  // IHDR's fields as stored, also when out of range.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bitDepth = 0;
  std::uint8_t colourType = 0;  // a PngColourType when in range
  std::uint8_t compressionMethod = 0;
  std::uint8_t filterMethod = 0;
  std::uint8_t interlaceMethod = 0;  // 1: Adam7

  std::size_t paletteColours = 0;  // PLTE's entries
  bool transparency = false;       // a tRNS chunk: a colour or palette entries are (partly) transparent
  // Chunks whose colour meaning is ignored: the samples are taken as stored.
  bool gamma = false;       // gAMA
  bool chromaticity = false;  // cHRM
  bool standardRgb = false;   // sRGB
  bool iccProfile = false;    // iCCP
  bool animated = false;      // acTL: the default image is converted

  // The file's real length; none for a pipe.
  std::optional<std::uint64_t> fileSize;
  // The raw file it makes: width x height x 4 bytes.
  std::uint64_t rawBytes = 0;

  // What remove header makes of it: refused or not, and why.
  bool refused = false;
  Refusal refusal = Refusal::kPngSignature;
  std::string chunk;  // the chunk the refusal concerns, where one does
  std::uint64_t offset = 0;  // where in the file the damage shows
  std::uint32_t paletteIndex = 0;  // for a colour beyond the palette: the index

  bool Interlaced() const { return interlaceMethod == 1; }
  bool AlphaChannel() const { return colourType == 4 || colourType == 6; }
  // The raw pixels' fourth byte comes from the picture itself.
  bool HasAlpha() const { return AlphaChannel() || transparency; }
};

}  // namespace tarvo
