#pragma once

#include <string>
#include <string_view>

#include "tarvo/Outcome.h"

namespace tarvo {

// The inputs remove header works from, exactly as the user left them.
struct RemoveHeaderFields {
  std::string path;               // the BMP file
  bool recolour = false;          // replace one colour by another first
  std::string findColour;         // hex pairs, blue first: "FEFEFE"
  std::string replacementColour;  // hex pairs, blue first: "FF00FF"
};

// Writes the picture in the BMP file at `fields.path` as a raw pixel file
// (rows top to bottom; blue, green, red, fourth byte) named by the
// output-name rule ("bin") in `outputFolder` (empty: the current directory),
// streaming in fixed blocks whatever the file size. The header is read
// first: add header's own layout gives its pixel bytes as they stand, the
// other layouts image editors save are converted, and any other file is
// refused before an output is made. Success gives kHeaderRemoved. Failures
// throw Failure after closing the input, and leave the output name as it was.
Outcome RemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder = {});

}  // namespace tarvo
