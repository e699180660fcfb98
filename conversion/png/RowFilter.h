#pragma once

#include <cstddef>

namespace tarvo::png {

// Filters a row for the writer: tries the five filters (none, sub, up,
// average, Paeth) and keeps the one whose bytes, read as signed, sum
// smallest, the rule that compresses a picture's rows well. `row` and
// `prior` (zeros above the first row) hold `bytes` bytes, `unit` of them a
// pixel; `out` gets the filter byte and the filtered row, bytes + 1.
void FilterRow(const unsigned char* row, const unsigned char* prior, std::size_t bytes, std::size_t unit,
               unsigned char* out);

}  // namespace tarvo::png
