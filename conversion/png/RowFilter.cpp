#include "png/RowFilter.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "png/Paeth.h"

namespace tarvo::png {
namespace {

// The sum the choice goes by: each filtered byte read as signed, its size.
std::uint64_t SignedSum(const unsigned char* bytes, std::size_t count) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += static_cast<unsigned>(std::abs(int{static_cast<signed char>(bytes[i])}));
  return sum;
}

}  // namespace

void FilterRow(const unsigned char* row, const unsigned char* prior, std::size_t bytes, std::size_t unit,
               unsigned char* out) {
  // Each filter in a loop of its own, which the compiler can vectorise;
  // the candidates are kept per thread, so a picture allocates them once.
  thread_local std::vector<unsigned char> candidates;
  candidates.resize(5 * bytes);
  unsigned char* none = candidates.data();
  unsigned char* sub = none + bytes;
  unsigned char* up = sub + bytes;
  unsigned char* average = up + bytes;
  unsigned char* paeth = average + bytes;
  for (std::size_t i = 0; i < bytes; ++i) {
    none[i] = row[i];
    up[i] = static_cast<unsigned char>(row[i] - prior[i]);
  }
  for (std::size_t i = 0; i < unit && i < bytes; ++i) {
    sub[i] = row[i];
    average[i] = static_cast<unsigned char>(row[i] - (prior[i] >> 1));
    paeth[i] = static_cast<unsigned char>(row[i] - prior[i]);  // Paeth with nothing to the left predicts above
  }
  for (std::size_t i = unit; i < bytes; ++i) {
    sub[i] = static_cast<unsigned char>(row[i] - row[i - unit]);
    average[i] = static_cast<unsigned char>(row[i] - ((row[i - unit] + prior[i]) >> 1));
    paeth[i] = static_cast<unsigned char>(row[i] - Paeth(row[i - unit], prior[i], prior[i - unit]));
  }
  std::size_t best = 0;
  std::uint64_t bestSum = SignedSum(none, bytes);
  for (std::size_t type = 1; type < 5; ++type) {
    const std::uint64_t sum = SignedSum(candidates.data() + type * bytes, bytes);
    if (sum < bestSum) {
      bestSum = sum;
      best = type;
    }
  }
  out[0] = static_cast<unsigned char>(best);
  const unsigned char* chosen = candidates.data() + best * bytes;
  for (std::size_t i = 0; i < bytes; ++i) out[i + 1] = chosen[i];
}

}  // namespace tarvo::png
