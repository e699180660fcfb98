// Where the pixels cannot tell the size and the pixel count is the square of
// a common icon side (16, 24, 32, 48, 64, 96, 128 or 256 pixels): that
// square, unless the pixels speak against it.
#pragma once

#include "guess/JudgedWidths.h"

namespace tarvo {

// The common icon's square, or nullptr: where its pixel count is no such
// square, or where the picture could as well be frames side by side.
const JudgedWidth* IconSquare(const JudgedWidths& widths);

}  // namespace tarvo
