#pragma once

#include <cstddef>

namespace tarvo::png {

// Undoes a row's filter in place: `row` holds `bytes` filtered bytes, `prior`
// the row above unfiltered (zeros above the first row of a picture or a
// pass), `unit` the bytes of a pixel (at least 1). Returns false for a
// filter type other than the five (none, sub, up, average, Paeth).
bool Unfilter(unsigned char filter, unsigned char* row, const unsigned char* prior, std::size_t bytes,
              std::size_t unit);

}  // namespace tarvo::png
