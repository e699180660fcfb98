#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tarvo/BmpFacts.h"
#include "tarvo/Failure.h"

namespace tarvo {

// What a file is, as the conversions would see it.
struct FileFacts {
  std::optional<std::uint64_t> size;  // none for a pipe
  bool isBmp = false;                 // it starts with "BM"

  // For a BMP file: what its header says, and what remove header would do.
  enum class Verdict {
    kAsWritten,  // add header's own layout: the pixel bytes as they stand
    kConverted,  // converted to the raw layout
    kRefused,    // refused, for `refusal`
  };
  BmpFacts header;
  Verdict verdict = Verdict::kRefused;
  std::optional<Failure> refusal;
  bool bottomUp = false;          // rows are turned top-down
  bool reordersChannels = false;  // each pixel's bytes are put in raw order
};

// Reads as much of the file at `path` as its header takes. Failures to open
// or read it throw Failure.
FileFacts InspectFile(const std::string& path);

}  // namespace tarvo
