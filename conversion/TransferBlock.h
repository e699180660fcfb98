#pragma once

#include <cstddef>

namespace tarvo {

// Both conversions move pixels in blocks of this size: large enough that a
// typical picture (293 x 60 x 4 bytes) is one block, small enough that memory
// stays flat whatever the file size.
inline constexpr std::size_t kTransferBlockSize = 1'024'000;

}  // namespace tarvo
