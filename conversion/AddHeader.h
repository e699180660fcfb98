#pragma once

#include <string>
#include <string_view>

#include "StatusTexts.h"

namespace tarvo {

// The texts add header works from, exactly as the user typed them.
struct AddHeaderFields {
  std::string path;    // the raw pixel file
  std::string width;   // parsed as an integer, in pixels
  std::string height;  // parsed as an integer, in pixels
};

// Writes the raw pixel file at `fields.path` as a 32-bit BMP named by the
// output-name rule ("bmp") in `outputFolder` (empty: the current directory).
// A size other than width x height x 4 shows kSizeMismatchText and writes
// nothing; success shows kAddHeaderDoneText. Failures throw (Errors.h) after
// closing the files opened, and leave the output name as it was.
void AddHeader(const AddHeaderFields& fields, const StatusSink& showStatus,
               std::string_view outputFolder = {});

}  // namespace tarvo
