/*
 * Rebuilds a row from its filtered bytes by adding back the prediction each was reduced by, modulo
 * 256. It works left to right in place, so row[i - unit] is already restored when it is needed;
 * rows must likewise come top to bottom, since prior has to be restored first.
 */
#include "png/Unfilter.h"

#include "png/Paeth.h"

namespace tarvo::png {

bool Unfilter(unsigned char filter, unsigned char* row, const unsigned char* prior, std::size_t bytes,
              std::size_t unit) {
  switch (filter) {
    case 0: return true;
    case 1:
      // The first pixel has nothing to its left and stays as it is.
      for (std::size_t i = unit; i < bytes; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - unit]);
      return true;
    case 2:
      for (std::size_t i = 0; i < bytes; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned left = i >= unit ? row[i - unit] : 0;
        // The sum is taken in more than 8 bits: 200 and 100 average to 150, where a byte would
        // wrap.
        row[i] = static_cast<unsigned char>(row[i] + ((left + prior[i]) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < bytes; ++i) {
        const int left = i >= unit ? row[i - unit] : 0;
        const int aboveLeft = i >= unit ? prior[i - unit] : 0;
        row[i] = static_cast<unsigned char>(row[i] + Paeth(left, prior[i], aboveLeft));
      }
      return true;
    default: return false;
  }
}

}  // namespace tarvo::png
