#include "guess/Relatives.h"

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

// The edges: the one relative along which the edges recur kEdgesBetter
// times better than along every other is the width. Not where rows copy
// exactly (frames, tiles, stripes, which fit any multiple), not over its
// own half (rows that alternate, scanlines or ripples, make rows two apart
// the more alike), nor where the width would read a strip of frames, or a
// frame a row, as one picture (a narrower relative dipping at least this
// share as deeply, whose frames would be about square).
constexpr double kFrameDepthShare = 0.5;
// The row ends: at the true width a row's last pixel lies beside the next
// row's first, an unrelated one, so the picture jumps there, this many
// times as much as along its rows and in a row's middle, and this far out
// of the noise (standard errors), over this many rows at least. Where the
// best width is the narrowest of its relatives and its row ends jump, and
// those of its multiples up to this one jump alike (by this share, or
// within this noise), the multiples only repeat its rows.
constexpr double kJump = 2.0;
constexpr double kJumpErrors = 3.0;
constexpr std::uint64_t kFewestRowEnds = 8;
constexpr double kSameJumpShare = 0.15;
constexpr double kSameJumpErrors = 2.0;
constexpr std::uint64_t kRowEndMultiples = 4;
// Where no width dips at all (flat pictures, smooth gradients, pictures of a
// few lines): a width along which the edges recur this much better than
// along its neighbours (0 to 1), whose difference does not rise there
// either, with no unrelated width's edges standing out half as much; its
// relatives whose edges stand out at least half as much are its family.
constexpr double kEdgesAlone = 0.25;
constexpr double kNoRise = 1.02;
constexpr double kEdgesRival = 0.5;
constexpr double kEdgesRelative = 0.5;

using Family = std::vector<const JudgedWidth*>;

// Whether each row of `wide` could hold one whole frame `narrow` wide and
// about as tall: frames one above the other, read a frame a row.
bool FramePerRow(const JudgedWidth& wide, const JudgedWidth& narrow) {
  const double shape = static_cast<double>(wide.width / narrow.width) / static_cast<double>(narrow.width);
  return wide.width % narrow.width == 0 && std::min(shape, 1 / shape) >= kSquarest;
}

// The relative along which the edges continue clearly best.
const JudgedWidth* EdgesContinueBest(const JudgedWidths& widths, const Family& family) {
  const JudgedWidth* top = nullptr;
  for (const JudgedWidth* width : family) {
    if (width->edgeCopies >= kExactCopies) return nullptr;
    if (!top || width->edges > top->edges) top = width;
  }
  for (const JudgedWidth* width : family) {
    if (width == top) continue;
    if (width->edges * kEdgesBetter > top->edges || 2 * width->width == top->width) return nullptr;
    // Frames nearly alike side by side continue their edges best a frame on.
    if (JudgedWidths::AlikeFramesOf(*top, *width)) return nullptr;
    const bool framesOfTop = widths.StripOf(*width) == top ||
                             (FramePerRow(*top, *width) && width->depth() >= kFrameDepthShare * top->depth());
    if (width->width < top->width && framesOfTop) return nullptr;
  }
  return top;
}

bool JumpsAtRowEnds(const JudgedWidths& widths, const JudgedWidth& width) {
  const ColumnChange& end = width.rowEnd;
  const ColumnChange& middle = width.rowMiddle;
  const double along = widths.meanChange();
  return end.rows >= kFewestRowEnds && end.mean >= kJump * along && end.mean - along >= kJumpErrors * end.error &&
         end.mean >= kJump * middle.mean &&
         end.mean - middle.mean >= kJumpErrors * std::hypot(end.error, middle.error);
}

bool SameJumps(const ColumnChange& a, const ColumnChange& b) {
  return std::abs(a.mean - b.mean) <= std::max(kSameJumpErrors * std::hypot(a.error, b.error), kSameJumpShare * b.mean);
}

// `anchor`, where it is the narrowest relative, its row ends jump, and the
// row ends of its nearer multiples jump alike.
const JudgedWidth* RowEndsJumpAlike(const JudgedWidths& widths, const JudgedWidth& anchor, const Family& family) {
  const JudgedWidth* narrowest = *std::min_element(
      family.begin(), family.end(), [](const JudgedWidth* a, const JudgedWidth* b) { return a->width < b->width; });
  if (narrowest != &anchor || !JumpsAtRowEnds(widths, *narrowest)) return nullptr;
  for (const JudgedWidth* width : family) {
    if (width->width % narrowest->width != 0) return nullptr;
    if (width->width / narrowest->width <= kRowEndMultiples && !SameJumps(narrowest->rowEnd, width->rowEnd)) {
      return nullptr;
    }
  }
  return narrowest;
}

// Whether `width` may be the sure answer. Small icons ripple from row to
// row, which makes the multiples of a common icon's square dip a little
// more deeply: no relative is chosen over that square (IconSquare judges
// it).
bool MayBeSure(const JudgedWidths& widths, const JudgedWidth& width, const Family& family) {
  if (width.width < kNarrowest || widths.RowsOf(width) < kFewestRows || widths.StripOf(width) ||
      widths.FrameOfSheet(width) || JudgedWidths::RowsInPairs(width) || widths.HasRival(width)) {
    return false;
  }
  const std::uint64_t side = widths.IconSide();
  return width.width == side ||
         std::none_of(family.begin(), family.end(), [side](const JudgedWidth* other) { return other->width == side; });
}

}  // namespace

const JudgedWidth* SettleRelatives(const JudgedWidths& widths, const JudgedWidth& anchor, const Family& family) {
  for (const JudgedWidth* width : {EdgesContinueBest(widths, family), RowEndsJumpAlike(widths, anchor, family)}) {
    if (width && MayBeSure(widths, *width, family)) return width;
  }
  return nullptr;
}

const JudgedWidth* EdgesAlone(const JudgedWidths& widths) {
  const JudgedWidth* top = nullptr;
  for (const JudgedWidth& width : widths.widths()) {
    if (widths.RowsOf(width) >= kFewestRows && (!top || width.edgeDip > top->edgeDip)) top = &width;
  }
  if (!top || top->edgeDip < kEdgesAlone || top->ratio > kNoRise) return nullptr;
  Family family;
  for (const JudgedWidth& width : widths.widths()) {
    if (&width != top && width.edgeDip < kEdgesRelative * top->edgeDip) continue;
    if (Related(width.width, top->width)) {
      family.push_back(&width);
    } else if (width.edgeDip >= kEdgesRival * top->edgeDip) {
      return nullptr;
    }
  }
  return SettleRelatives(widths, *top, family);
}

}  // namespace tarvo
