#pragma once

#include <array>
#include <cstdint>

namespace tarvo::png {

// Adam7 interlacing: seven passes, each a smaller picture of every
// step-th pixel from a start, which fill the picture together.
struct Adam7Pass {
  std::uint32_t startX, startY, stepX, stepY;

  std::uint32_t Width(std::uint32_t width) const { return width > startX ? (width - startX + stepX - 1) / stepX : 0; }
  std::uint32_t Height(std::uint32_t height) const {
    return height > startY ? (height - startY + stepY - 1) / stepY : 0;
  }
};

inline constexpr std::array<Adam7Pass, 7> kAdam7 = {{
    {0, 0, 8, 8},
    {4, 0, 8, 8},
    {0, 4, 4, 8},
    {2, 0, 4, 4},
    {0, 2, 2, 4},
    {1, 0, 2, 2},
    {0, 1, 1, 2},
}};

}  // namespace tarvo::png
