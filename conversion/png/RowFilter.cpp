#include "png/RowFilter.h"

#include <cstdint>
#include <cstdlib>

#include "png/Paeth.h"

namespace tarvo::png {
namespace {

// What filter `type` predicts for byte `i`.
unsigned char Predicted(int type, const unsigned char* row, const unsigned char* prior, std::size_t i,
                        std::size_t unit) {
  const int left = i >= unit ? row[i - unit] : 0;
  const int aboveLeft = i >= unit ? prior[i - unit] : 0;
  switch (type) {
    case 1: return static_cast<unsigned char>(left);
    case 2: return prior[i];
    case 3: return static_cast<unsigned char>((left + prior[i]) >> 1);
    case 4: return Paeth(left, prior[i], aboveLeft);
    default: return 0;
  }
}

}  // namespace

void FilterRow(const unsigned char* row, const unsigned char* prior, std::size_t bytes, std::size_t unit,
               unsigned char* out) {
  std::uint64_t bestSum = ~std::uint64_t{0};
  int best = 0;
  for (int type = 0; type < 5; ++type) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < bytes && sum < bestSum; ++i) {
      const auto value = static_cast<signed char>(row[i] - Predicted(type, row, prior, i, unit));
      sum += static_cast<std::uint64_t>(std::abs(int{value}));
    }
    if (sum < bestSum) {
      bestSum = sum;
      best = type;
    }
  }
  out[0] = static_cast<unsigned char>(best);
  for (std::size_t i = 0; i < bytes; ++i) {
    out[i + 1] = static_cast<unsigned char>(row[i] - Predicted(best, row, prior, i, unit));
  }
}

}  // namespace tarvo::png
