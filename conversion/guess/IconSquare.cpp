#include "guess/IconSquare.h"

#include <algorithm>

namespace tarvo {
namespace {

// Against the square: panels side by side (a narrower width dividing it
// dips; one too narrow to be an answer must dip more deeply than the
// square, as lags that short dip a little in any picture), rows in pairs, a
// width that is no multiple of it dipping more deeply, or a multiple of it,
// of rows enough to be a picture, that dips so much more deeply that the
// square dips less than this share as deeply, or that continues the edges
// kEdgesBetter times better (a sheet of icons side by side: the square reads
// two of them as one row), or that the square's rows show to be a strip of
// nearly alike frames as wide as the square (two states of a flat button).
// Multiples that dip a little more deeply are no reason: small icons ripple
// from row to row, which makes rows two apart dip up to 1.2 times as deeply
// as the square's (the corpus's icons); a strip of two states read a state
// a row dips 1.3 to 2 times as deeply at the strip's width.
constexpr double kDepthShare = 0.8;
// Where no width dips, another width whose edges stand out of its
// neighbours' by this much more than the square's (0 to 1).
constexpr double kEdgesElsewhere = 0.05;

}  // namespace

const JudgedWidth* IconSquare(const JudgedWidths& widths) {
  const std::uint64_t side = widths.IconSide();
  const std::vector<JudgedWidth>& all = widths.widths();
  const auto square = std::find_if(all.begin(), all.end(), [side](const JudgedWidth& width) { return width.width == side; });
  if (square == all.end() || JudgedWidths::RowsInPairs(*square)) return nullptr;
  for (const JudgedWidth& width : widths.narrow()) {
    if (side % width.width == 0 && JudgedWidths::Dips(width) && width.ratio <= square->ratio) return nullptr;
  }
  if (std::none_of(all.begin(), all.end(), JudgedWidths::Dips)) {
    const bool edgesElsewhere = std::any_of(all.begin(), all.end(), [&](const JudgedWidth& width) {
      return width.edgeDip > std::max(square->edgeDip, 0.0) + kEdgesElsewhere;
    });
    return edgesElsewhere ? nullptr : &*square;
  }
  if (!JudgedWidths::Dips(*square)) return nullptr;
  for (const JudgedWidth& width : all) {
    if (&width == &*square || !JudgedWidths::Dips(width)) continue;
    const bool panels = width.width < side && side % width.width == 0;
    const bool deeperElsewhere = width.ratio < square->ratio && width.width % side != 0;
    const bool sheet = width.width % side == 0 && widths.RowsOf(width) >= kFewestRows &&
                       (square->depth() < kDepthShare * width.depth() || width.edges > kEdgesBetter * square->edges);
    const bool alikeFrames = JudgedWidths::AlikeFramesOf(*square, width);
    if (panels || deeperElsewhere || sheet || alikeFrames) return nullptr;
  }
  return &*square;
}

}  // namespace tarvo
