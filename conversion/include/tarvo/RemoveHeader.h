#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarvo/Outcome.h"

namespace tarvo {

// The inputs remove header works from, exactly as the user left them.
struct RemoveHeaderFields {
  std::string path;                    // the BMP or PNG file
  bool recolour = false;               // replace one colour by another first
  std::string findColour = {};         // hex pairs, blue first: "FEFEFE"
  std::string replacementColour = {};  // hex pairs, blue first: "FF00FF"
  // The fourth byte of every pixel, for a picture that has none (fewer than
  // 32 bits a pixel without an alpha mask, 32 bits whose masks leave a byte
  // out, or a PNG without alpha). Without it, such a picture takes the fourth bytes of the raw
  // file at the output name when that holds exactly its raw bytes (the
  // export it replaces); a 32-bit one keeps its stored byte; any other is
  // refused before anything is written.
  std::optional<std::uint8_t> fourthByte = std::nullopt;
};

// Writes the picture in the BMP or PNG file at `fields.path` as a raw pixel file
// (rows top to bottom; blue, green, red, fourth byte) named by the
// output-name rule ("bin") in `outputFolder` (empty: the current directory),
// streaming in fixed blocks whatever the file size. The header is read
// first: add header's own layout gives its pixel bytes as they stand, the
// other layouts image editors save (32, 24 and 16 bits, palettes,
// run-length) are decoded, a PNG file (told by its signature) is decoded
// row by row with its alpha as the fourth byte, and any other file is
// refused before an output is made. Success gives kHeaderRemoved. Failures
// throw Failure after closing the input, and leave the output name as it was.
Outcome RemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder = {});

}  // namespace tarvo
