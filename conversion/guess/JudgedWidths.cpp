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
// A strip of k frames side by side (k up to kMostRowClasses), read a frame
// a row, makes rows of the frame's width that are a frame beside the next,
// and every k-th a frame's row beside the next row of the first frame. The
// two kinds differ unlike each other unless the frames differ a lot, and then
// rows a strip apart (the same frame's) differ less. A width whose classes of
// rows modulo k differ alike (the least at least this share of the most),
// and less than rows k apart do (by this share), holds no such frames ...
constexpr double kBalancedRows = 0.5;
constexpr double kCloserThanStrip = 0.8;
// ... unless, for any modulus, one class of rows differs at least twice as
// much as every other: the frames of another strip, nearly alike.
constexpr double kDominantShare = 0.5;
// Two flat states side by side, read a state a row: one class of rows
// misses the edges of the rows above at least 1 / this share times as much
// as the other. The corpus's pictures read about square reach 2.25 times;
// strips of a state beside its darker copy mostly 3 to 10 times.
constexpr double kFlatStatesShare = 1.0 / 3;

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
  width.byRowClass = evidence.differenceByRowClass;
  width.edgesByRowClass = evidence.edgesByRowClass;
  return true;
}

double Squareness(double shape) { return std::min(shape, 1 / shape); }

// Whether one of `values`, all measured (none negative), is at least
// 1 / share times every other.
bool OneStandsOut(std::span<const double> values, double share) {
  const auto most = std::max_element(values.begin(), values.end());
  const bool measured = std::none_of(values.begin(), values.end(), [](double value) { return value < 0; });
  const bool standsOut = std::all_of(values.begin(), values.end(), [&](const double& value) {
    return &value == &*most || value <= share * *most;
  });
  return measured && *most > 0 && standsOut;
}

// Whether one class of rows modulo `modulus` differs more than every other
// does, by 1 / share times at least.
bool DominantRowClass(const JudgedWidth& width, std::uint64_t modulus, double share) {
  return OneStandsOut(width.RowClasses(modulus), share);
}

// Whether one class of rows misses more of the edges of the rows above than
// every other does (1 - their recurrence), by 1 / share times at least.
bool EdgesMissedInOneRowClass(const JudgedWidth& width, std::uint64_t modulus, double share) {
  std::array<double, kMostRowClasses> missed{};
  const std::span<const double> edges = width.RowClassEdges(modulus);
  std::transform(edges.begin(), edges.end(), missed.begin(), [](double recurs) { return recurs < 0 ? -1 : 1 - recurs; });
  return OneStandsOut(std::span(missed).first(modulus), share);
}

bool NoFrameOf(const JudgedWidth& frame, const JudgedWidth& strip) {
  const std::uint64_t frames = strip.width / frame.width;
  if (frames > kMostRowClasses) return false;
  for (std::uint64_t modulus = 2; modulus <= kMostRowClasses; ++modulus) {
    if (DominantRowClass(frame, modulus, kDominantShare)) return false;
  }
  const auto [low, high] = frame.RowClassesRange(frames);
  return low >= kBalancedRows * high && frame.difference <= kCloserThanStrip * strip.difference;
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

std::pair<double, double> JudgedWidth::RowClassesRange(std::uint64_t modulus) const {
  const std::span<const double> classes = RowClasses(modulus);
  const auto [low, high] = std::minmax_element(classes.begin(), classes.end());
  return {*low, *high};
}

bool JudgedWidths::RowsInPairs(const JudgedWidth& width) {
  const auto [low, high] = width.RowClassesRange(2);
  return low >= 0 && high >= kPairedRowsDifference && low <= kPairedRowsShare * high;
}

bool JudgedWidths::AlikeFramesOf(const JudgedWidth& frame, const JudgedWidth& strip) {
  const std::uint64_t frames = strip.width / frame.width;
  return strip.width % frame.width == 0 && frames >= 2 && frames <= kMostRowClasses &&
         (DominantRowClass(frame, frames, kDominantShare) || EdgesMissedInOneRowClass(frame, frames, kDominantShare));
}

bool JudgedWidths::TwoFlatStates(const JudgedWidth& width) const {
  const std::uint64_t rows = RowsOf(width);
  const double shape = static_cast<double>(rows) / static_cast<double>(width.width);
  return rows % 2 == 0 && Squareness(shape) >= kSquarest && EdgesMissedInOneRowClass(width, 2, kFlatStatesShare);
}

const JudgedWidth* JudgedWidths::StripOf(const JudgedWidth& frame) const {
  if (frame.width > kLargestFrame) return nullptr;
  const JudgedWidth* strip = nullptr;
  double squarest = 0;
  for (const JudgedWidth& width : widths_) {
    if (&width == &frame || width.width % frame.width != 0 || !Dips(width)) continue;
    if (width.width / frame.width > kFewestMultiple) break;
    if (NoFrameOf(frame, width)) continue;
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
