// What a raw picture's pixels say about its width. At the right width each
// pixel lies right above a pixel of the next row, and the two are alike; at
// a wrong width the pixel "below" is an unrelated one. So for every width
// that divides the pixel count, this measures how alike pixels that far
// apart are, against the lags just beside it, how well the picture's
// horizontal changes (edges) recur that far on, and how the picture changes
// where a row of that width would end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "guess/PixelSource.h"

namespace tarvo {

// The lags a width is measured at: itself, then its neighbours, against
// which its dip is judged.
inline constexpr std::array<int, 9> kLagOffsets = {0, -1, 1, -2, 2, -4, 4, -8, 8};
inline constexpr std::size_t kLagCount = kLagOffsets.size();

// The changes from a pixel to the next at one column of a width's rows: how
// large on average (all four bytes summed, 0 to 1020), how surely (the
// standard error of that mean), and at how many rows they were looked at.
struct ColumnChange {
  double mean = 0;
  double error = 0;
  std::uint64_t rows = 0;
};

// The rows of a width are classed by their number modulo k, for k from 2 to
// kMostRowClasses: a strip of k frames side by side, read a frame a row,
// makes every k-th row the start of the next row of frames. All classes'
// measures lie in one array, those of modulus k from RowClassSlot(k, 0) on.
inline constexpr std::uint64_t kMostRowClasses = 8;
inline constexpr std::size_t kRowClassSlots = (kMostRowClasses * (kMostRowClasses + 1)) / 2 - 1;
constexpr std::size_t RowClassSlot(std::uint64_t modulus, std::uint64_t rowClass) {
  return (modulus * (modulus - 1)) / 2 - 1 + rowClass;
}

struct WidthEvidence {
  std::uint64_t width = 0;
  // At lag width + kLagOffsets[k]: the mean difference of a pixel and the
  // pixel that far on (all four bytes summed, 0 to 1020), and how strongly
  // the horizontal changes at a pixel recur that far on (0 to 1). Both are
  // negative where the lag was not measured (below 1).
  std::array<double, kLagCount> difference{};
  std::array<double, kLagCount> edgeRecurrence{};
  // How far the dip stands out of the noise: the mean over the runs looked
  // at of (the neighbours' difference - the difference at the width), over
  // its standard error. Large where the width is clearly better than its
  // neighbours throughout the picture.
  double dipScore = 0;
  // At the width itself: the share of pixels the same, all four bytes, as
  // the pixel that far on; and of the pixels where the picture changes
  // visibly to the right, the share copied that far on with their right
  // neighbour. Frames and tiles that repeat exactly copy nearly all.
  double copies = 0;
  double edgeCopies = 0;
  std::uint64_t runs = 0;  // runs that compared pixels at this width
  // From the last pixel of a row to the first of the next, and in the middle
  // of a row. At the true width a row's end lies beside the start of an
  // unrelated one: in most pictures a jump that a row's middle has not.
  ColumnChange rowEnd;
  ColumnChange rowMiddle;
  // The difference at the width itself, apart for the pixels of each class
  // of rows (negative where none was measured). Alike in a picture of that
  // width; far apart where rows of one class are nearly copies of the next:
  // frames side by side nearly alike, read a frame a row (modulus 2: every
  // other row a copy of the next).
  std::array<double, kRowClassSlots> differenceByRowClass{};
  // How strongly the edges recur at the width, apart for each class of rows
  // likewise: frames alike but for their colours (a button's darker state)
  // differ in every pixel, yet their edges lie in the same places.
  std::array<double, kRowClassSlots> edgesByRowClass{};
};

struct PictureEvidence {
  std::uint64_t pixelCount = 0;
  std::uint64_t pixelsLookedAt = 0;  // in the runs: every pixel of a small picture
  bool oneColour = true;             // every pixel read had the same four bytes
  double meanChange = 0;             // from a pixel to the next, all four bytes summed
  std::vector<WidthEvidence> widths; // every width that divides it with 2 rows or more, at most 256
                                     // times as wide as tall or as tall as wide; ascending
};

// Measures every candidate width of the picture in `source`. A small
// picture is looked at whole; a large one in a few hundred runs of
// consecutive pixels spread through it, each compared with the pixels a
// candidate width further on, so the cost and the memory do not grow with
// the picture.
PictureEvidence MeasureEvidence(PixelSource& source);

}  // namespace tarvo
