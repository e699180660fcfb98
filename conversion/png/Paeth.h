#pragma once

#include <cstdlib>

namespace tarvo::png {

// The Paeth predictor: of the byte to the left, above and above-left, the
// one nearest to left + above - above-left (ties in that order).
inline unsigned char Paeth(int left, int above, int aboveLeft) {
  const int estimate = left + above - aboveLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toAboveLeft = std::abs(estimate - aboveLeft);
  if (toLeft <= toAbove && toLeft <= toAboveLeft) return static_cast<unsigned char>(left);
  if (toAbove <= toAboveLeft) return static_cast<unsigned char>(above);
  return static_cast<unsigned char>(aboveLeft);
}

}  // namespace tarvo::png
