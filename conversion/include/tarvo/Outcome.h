#pragma once

namespace tarvo {

// How a conversion that did not fail ended. A failure throws (Failure.h).
enum class Outcome {
  kHeaderAdded,   // add header wrote the BMP file
  kSizeMismatch,  // add header: the file is not width x height x 4 bytes; nothing written
  kHeaderRemoved, // remove header wrote the raw pixel file
};

}  // namespace tarvo
