#include "guess/JudgedWidths.h"

#include <algorithm>

namespace tarvo {
namespace {

// A width's dip counts where it stands this far out of the run-to-run noise
// (a t statistic) ...
constexpr double kDipScore = 3.0;
// ... and the difference there is at most this share of its neighbours'.
constexpr double kShallowest = 0.95;
// Rows in pairs: the difference in even rows at most this share of the one
// in odd rows (or the other way round), and that one at least this large.
constexpr double kPairedRowsShare = 0.1;
constexpr double kPairedRowsDifference = 1.0;
// The sides of common icons.
constexpr std::uint64_t kIconSides[] = {16, 24, 32, 48, 64, 96, 128, 256};
// Two frames side by side, read a frame a row, make every other row of the
// frame's width a frame beside the other, every other one a frame's row
// beside the next row of the other: the two kinds differ unlike each other
// unless the frames differ a lot, and then rows a strip apart (the same
// frame's) differ less. A width whose even and odd rows differ alike (at
// least this share) and less than those of its double is no frame of two.
constexpr double kBalancedRows = 0.5;
constexpr double kCloserThanDouble = 0.8;

// The width's difference over the mean of its neighbours either side, taken
// in pairs (width - d, width + d), so that a smooth rise of the difference
// with the lag makes no dip; its edges likewise. A width without all four
// pairs is left out, but for a narrow one, judged by the pairs it has.
bool Judge(const WidthEvidence& evidence, JudgedWidth& width) {
  if (evidence.difference[0] < 0) return false;
  const bool narrow = evidence.width < kNarrowest;
  double around = 0, edgesAround = 0;
  int pairs = 0;
  for (std::size_t k = 1; k + 1 < kLagCount; k += 2) {
    if (evidence.difference[k] < 0 || evidence.difference[k + 1] < 0) {
      if (narrow) continue;
      return false;
    }
    around += (evidence.difference[k] + evidence.difference[k + 1]) / 2;
    edgesAround += (evidence.edgeRecurrence[k] + evidence.edgeRecurrence[k + 1]) / 2;
    ++pairs;
  }
  if (pairs == 0) return false;
  around /= pairs;
  edgesAround /= pairs;
  width.width = evidence.width;
  width.difference = evidence.difference[0];
  width.ratio = around > 0 ? evidence.difference[0] / around : 1;
  width.score = evidence.dipScore;
  width.edgeCopies = evidence.edgeCopies;
  width.edges = evidence.edgeRecurrence[0];
  width.edgeDip = evidence.edgeRecurrence[0] - edgesAround;
  width.rowEnd = evidence.rowEnd;
  width.rowMiddle = evidence.rowMiddle;
  width.byRowParity = evidence.differenceByRowParity;
  return true;
}

double Squareness(double shape) { return std::min(shape, 1 / shape); }

bool NoFrameOfTwo(const JudgedWidth& frame, const JudgedWidth& twice) {
  const auto [low, high] = std::minmax(frame.byRowParity[0], frame.byRowParity[1]);
  return low >= kBalancedRows * high && frame.difference <= kCloserThanDouble * twice.difference;
}

}  // namespace

JudgedWidths::JudgedWidths(const PictureEvidence& evidence)
    : pixels_(evidence.pixelCount), meanChange_(evidence.meanChange) {
  for (const WidthEvidence& each : evidence.widths) {
    JudgedWidth width;
    if (!Judge(each, width)) continue;
    (width.width < kNarrowest ? narrow_ : widths_).push_back(width);
  }
}

bool JudgedWidths::Dips(const JudgedWidth& width) { return width.score >= kDipScore && width.ratio <= kShallowest; }

bool JudgedWidths::RowsInPairs(const JudgedWidth& width) {
  const auto [low, high] = std::minmax(width.byRowParity[0], width.byRowParity[1]);
  return low >= 0 && high >= kPairedRowsDifference && low <= kPairedRowsShare * high;
}

const JudgedWidth* JudgedWidths::StripOf(const JudgedWidth& frame) const {
  if (frame.width > kLargestFrame) return nullptr;
  const JudgedWidth* strip = nullptr;
  double squarest = 0;
  for (const JudgedWidth& width : widths_) {
    if (&width == &frame || width.width % frame.width != 0 || !Dips(width)) continue;
    if (width.width / frame.width > kFewestMultiple) break;
    if (width.width == 2 * frame.width && NoFrameOfTwo(frame, width)) continue;
    const double squareness =
        Squareness(static_cast<double>(frame.width) / static_cast<double>(RowsOf(width)));
    if (squareness >= kSquarest && squareness > squarest) {
      strip = &width;
      squarest = squareness;
    }
  }
  return strip;
}

bool JudgedWidths::FrameOfSheet(const JudgedWidth& frame) const {
  if (frame.width > kLargestFrame) return false;
  for (const JudgedWidth& width : widths_) {
    if (width.width <= frame.width || width.width % frame.width != 0 || !Dips(width)) continue;
    if (width.width / frame.width > kFewestMultiple) break;
    const std::uint64_t rows = RowsOf(width);
    for (std::uint64_t frameRows = 1; frameRows <= rows; ++frameRows) {
      if (rows % frameRows != 0) continue;
      const double shape = static_cast<double>(rows / frameRows) / static_cast<double>(frame.width);
      if (Squareness(shape) >= kSquarest) return true;
    }
  }
  return false;
}

bool JudgedWidths::HasRival(const JudgedWidth& width) const {
  return std::any_of(widths_.begin(), widths_.end(), [&](const JudgedWidth& other) {
    return Dips(other) && !Related(other.width, width.width) && other.depth() >= kRival * width.depth();
  });
}

std::uint64_t JudgedWidths::IconSide() const {
  for (const std::uint64_t side : kIconSides) {
    if (side * side == pixels_) return side;
  }
  return 0;
}

}  // namespace tarvo
