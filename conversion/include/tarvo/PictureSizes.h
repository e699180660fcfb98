#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo {

using PictureSize = std::pair<std::uint64_t, std::uint64_t>;  // width, height

// Every width x height with exactly `pixels` pixels, in the order a user is
// most likely to mean them: the window's 293 x 60, then common screen
// sizes, then the rest from the nearest to square, landscape before
// portrait. Empty for 0 pixels.
std::vector<PictureSize> PictureSizes(std::uint64_t pixels);

}  // namespace tarvo
