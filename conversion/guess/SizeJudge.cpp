#include "guess/SizeJudge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tarvo {
namespace {

// The limits below were set on a corpus of real pictures (icons, document
// pictures, screenshots, photos, drawn UI screens, game sprites), whole and
// cut to firmware sizes: tests/fixtures/size-corpus. A wrong size costs the
// user a sheared picture, an "unsure" only a typed size, so each limit errs
// towards unsure.

// A width's dip counts where it stands this far out of the run-to-run noise
// (a t statistic) ...
constexpr double kDipScore = 3.0;
// ... and the difference there is at most this share of its neighbours'.
constexpr double kShallowest = 0.95;
// Narrower widths have no neighbours 8 either side to be judged against
// (and lags of a few pixels are horizontal neighbours, alike in any picture):
// never the answer, they are judged against the neighbours they have only
// to refuse a wider width that repeats them.
constexpr std::uint64_t kNarrowest = 9;
// Nor is a reading of fewer rows: its dip rests on a handful of row pairs,
// and a strip's frames are no thinner. A picture this thin (a bar, a line
// of text) is read at a width that dips alone, with no relative alike,
// where its dip stands this far out of the noise and no fraction of it
// dips (rows of a narrower picture folded into few long ones, or frames).
constexpr std::uint64_t kFewestRows = 8;
constexpr std::uint64_t kFewestThinRows = 4;
constexpr double kThinDipScore = 6.0;
// A related width (a multiple or a fraction) whose dip is at least this share
// of the best one's makes the two alike: panels, frames, stripes.
constexpr double kTie = 0.95;
// A fraction of the best width that dips at all (this significantly, and at
// least this share of the best's depth) means its rows repeat in panels
// (or that the fraction is the width and the rows ripple).
constexpr double kFractionScore = 3.0;
constexpr double kFractionDepth = 0.1;
constexpr double kFractionShare = 0.4;
// The half of the best width dipping steadily (this far out of the noise),
// however shallowly, means rows that alternate (scanlines, interlacing)
// as much as two halves side by side.
constexpr double kHalfScore = 10;
constexpr double kHalfDepth = 0.02;
// Pixels copied exactly at the best width (edges and all), or a dip this
// deep, with a multiple that dips too: frames or tiles of that width side
// by side, so the picture may be any multiple of it.
constexpr double kExactCopies = 0.8;
constexpr double kExactDepth = 0.9;
// The multiples of the true width dip less and less deeply, and rows further
// apart differ more. One of the first few that dips clearly deeper than a
// smaller one, or differs clearly less (by these shares), is a second
// structure: frames in a strip or a sheet, the multiple their strip's width.
constexpr std::uint64_t kFewestMultiple = 16;
constexpr double kDeeperMultiple = 0.9;
constexpr double kCloserMultiple = 0.9;
// Sprites and button states are laid out as strips of frames side by side,
// whose frames are about square and small: where the best width could be
// such a frame, and a multiple of it that dips too the strip, either may be
// meant.
constexpr std::uint64_t kLargestFrame = 128;
constexpr double kSquarest = 2.0 / 3.0;
// An unrelated width that dips this nearly as deeply as the best is a rival.
constexpr double kRival = 0.8;
// Rows in pairs: at a width where every other row is all but a copy of the
// next (the difference in even rows at most this share of the one in odd
// rows, or the other way round, and that one at least this large), the
// picture is as much twice as wide: frames side by side, every other one
// alike, read two to a row (or a picture stretched to twice its height).
constexpr double kPairedRowsShare = 0.1;
constexpr double kPairedRowsDifference = 1.0;

// Where a width and its relatives fit alike, the pixels may still tell which
// of them the rows are (otherwise the picture is taken to repeat):
// - The edges: along the true width a picture's strong horizontal changes
//   continue from row to row; the one relative along which they recur by
//   this factor better than along every other is the width. Not where rows
//   copy exactly (frames, tiles, stripes, which fit any multiple), not over
//   its own half (rows that alternate, scanlines or ripples, make rows two
//   apart the more alike), nor where the width would read a strip of frames,
//   or a frame a row, as one picture (a narrower relative dipping at least
//   this share as deeply, whose frames would be about square).
constexpr double kEdgesBetter = 1.1;
constexpr double kFrameDepthShare = 0.5;
// - The row ends: at the true width a row's last pixel lies beside the next
//   row's first, an unrelated one, so the picture jumps there, this many
//   times as much as along its rows and in a row's middle, and this far out
//   of the noise (standard errors), over this many rows at least. Where the
//   best width is the narrowest of its relatives and its row ends jump, and
//   those of its multiples up to this one jump alike (by this share, or
//   within this noise), the multiples only repeat its rows.
constexpr double kJump = 2.0;
constexpr double kJumpErrors = 3.0;
constexpr std::uint64_t kFewestRowEnds = 8;
constexpr double kSameJumpShare = 0.15;
constexpr double kSameJumpErrors = 2.0;
constexpr std::uint64_t kRowEndMultiples = 4;
// Where no width dips at all (flat pictures, smooth gradients, pictures of a
// few lines), a width along which the edges recur this much better than
// along its neighbours (0 to 1), whose difference does not rise there either,
// and no unrelated width's edges half as well, is the width, its relatives
// whose edges recur at least half as well settled as above.
constexpr double kEdgesAlone = 0.25;
constexpr double kNoRise = 1.02;
constexpr double kEdgesRival = 0.5;
constexpr double kEdgesRelative = 0.5;
// Where the pixels cannot tell and the pixel count is the square of a
// common icon side, that square, unless it has panels side by side (a
// narrower width dividing it dips), its rows come in pairs, a width that is
// no multiple of it dips more deeply, or a multiple of it, of rows enough to
// be a picture, dips so much more deeply that the square dips less than this
// share as deeply, or continues the edges clearly better (a sheet of icons
// side by side: the square reads two of them as one row). No relative is
// chosen over that square by the edges or the row ends: small icons ripple
// from row to row, which makes their multiples dip a little more deeply.
constexpr std::uint64_t kIconSides[] = {16, 24, 32, 48, 64, 96, 128, 256};
constexpr double kIconDepthShare = 0.5;
// Where nothing dips, the square is taken unless another width's edges
// stand out of its neighbours' by this much more (0 to 1).
constexpr double kIconEdgesElsewhere = 0.05;
// Candidates named when unsure.
constexpr std::size_t kCandidatesNamed = 4;

bool Related(std::uint64_t a, std::uint64_t b) { return a % b == 0 || b % a == 0; }

// One width's judged evidence.
struct Width {
  std::uint64_t width = 0;
  double difference = 0;
  double ratio = 1;    // its difference over its neighbours' (1: no dip)
  double score = 0;    // how far the dip stands out of the noise
  double edgeCopies = 0;
  double edges = 0;    // how well its horizontal changes recur a width on (0 to 1)
  double edgeDip = 0;  // how much better than at its neighbours
  ColumnChange rowEnd, rowMiddle;
  std::array<double, 2> byRowParity{};  // its difference in even and in odd rows
  double depth() const { return 1 - ratio; }
};

// The width's difference over the mean of its neighbours either side, taken
// in pairs (width - d, width + d), so that a smooth rise of the difference
// with the lag makes no dip. A width without all four pairs is left out,
// but for a narrow one, judged by the pairs it has.
bool Judge(const WidthEvidence& evidence, Width& width) {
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

class Judgement {
 public:
  Judgement(const PictureEvidence& evidence) : pixels_(evidence.pixelCount), meanChange_(evidence.meanChange) {
    for (const WidthEvidence& each : evidence.widths) {
      Width width;
      if (!Judge(each, width)) continue;
      (width.width < kNarrowest ? narrow_ : widths_).push_back(width);
    }
  }

  // The multiple of `frame` whose reading makes it a strip of about square
  // frames side by side (the squarest, if several dip): the size a strip of
  // those frames has.
  const Width* StripOf(const Width& frame) const {
    if (frame.width > kLargestFrame) return nullptr;
    const Width* strip = nullptr;
    double squarest = 0;
    for (const Width& width : widths_) {
      if (&width == &frame || width.width % frame.width != 0 || !Dips(width)) continue;
      if (width.width / frame.width > kFewestMultiple) break;
      const double shape = static_cast<double>(frame.width) / static_cast<double>(pixels_ / width.width);
      const double squareness = std::min(shape, 1 / shape);
      if (squareness >= kSquarest && squareness > squarest) {
        strip = &width;
        squarest = squareness;
      }
    }
    return strip;
  }

  // Repeating: `best` and the related widths that fit alike, with the strip
  // its frames would make named second, so that both readings are offered.
  SizeGuess Repeating(const Width* best, std::vector<const Width*> alike) const {
    std::vector<const Width*> named = With(best, std::move(alike));
    if (const Width* strip = StripOf(*best)) {
      named.erase(std::remove(named.begin(), named.end(), strip), named.end());
      named.insert(named.begin() + 1, strip);
    }
    return Unsure(SizeGuess::Doubt::kRepeatingPattern, named);
  }

  SizeGuess Decide() const {
    const SizeGuess guess = FromDips();
    if (guess.sure()) return guess;
    if (const Width* square = SquareIcon()) return Sure(*square);
    return guess;
  }

 private:
  SizeGuess FromDips() const {
    const Width* best = nullptr;
    for (const Width& width : widths_) {
      if (Dips(width) && (!best || width.ratio < best->ratio)) best = &width;
    }
    if (!best) {
      if (const Width* width = EdgesAlone()) return Sure(*width);
      return Unsure(SizeGuess::Doubt::kTooLittleEvidence, ShallowBest());
    }
    if (RowsInPairs(*best)) return Repeating(best, TwiceAsWide(*best));

    std::vector<const Width*> ties, fractions, multiples;
    for (const Width& width : widths_) {
      if (&width == best || !Related(width.width, best->width)) continue;
      if (width.width % best->width == 0) multiples.push_back(&width);
      if (width.score < kFractionScore) continue;
      if (width.depth() >= kTie * best->depth()) ties.push_back(&width);
      if (IsFraction(width, *best) || AlternatesWithHalf(width, *best)) fractions.push_back(&width);
    }
    for (const Width& width : narrow_) {
      if (width.score >= kFractionScore && IsFraction(width, *best)) {
        fractions.push_back(&width);
      }
    }
    if (!ties.empty()) return Settle(best, ties);
    if (!fractions.empty()) return Settle(best, fractions);

    const Width* dippingMultiple = nullptr;
    for (const Width* multiple : multiples) {
      if (Dips(*multiple) && (!dippingMultiple || multiple->ratio < dippingMultiple->ratio)) dippingMultiple = multiple;
    }
    if (dippingMultiple && (best->edgeCopies >= kExactCopies || best->depth() >= kExactDepth)) {
      return Settle(best, {dippingMultiple});
    }
    double shallowest = best->ratio, mostDifferent = best->difference;
    for (const Width* multiple : multiples) {
      if (multiple->width / best->width > kFewestMultiple || RowsOf(*multiple) < kFewestRows) break;
      // Rows further apart that differ less: frames, where they are small
      // enough to be a strip's; in a wide picture, lines of text or panels.
      const bool closer = best->width <= kLargestFrame && multiple->difference < mostDifferent * kCloserMultiple;
      if (Dips(*multiple) && (multiple->ratio < shallowest * kDeeperMultiple || closer)) {
        return Settle(best, {multiple});
      }
      shallowest = std::max(shallowest, multiple->ratio);
      mostDifferent = std::max(mostDifferent, multiple->difference);
    }

    if (StripOf(*best)) return Repeating(best, {});

    std::vector<const Width*> rivals;
    for (const Width& width : widths_) {
      if (Dips(width) && !Related(width.width, best->width) && width.depth() >= kRival * best->depth()) {
        rivals.push_back(&width);
      }
    }
    if (!rivals.empty()) return Unsure(SizeGuess::Doubt::kRivalWidth, With(best, rivals));
    if (RowsOf(*best) < kFewestRows && !ThinPicture(*best)) {
      return Unsure(SizeGuess::Doubt::kTooLittleEvidence, {best});
    }
    return Sure(*best);
  }

  static bool RowsInPairs(const Width& width) {
    const auto [low, high] = std::minmax(width.byRowParity[0], width.byRowParity[1]);
    return low >= 0 && high >= kPairedRowsDifference && low <= kPairedRowsShare * high;
  }

  // The width twice as wide as `width`, where there is one.
  std::vector<const Width*> TwiceAsWide(const Width& width) const {
    std::vector<const Width*> twice;
    for (const Width& other : widths_) {
      if (other.width == 2 * width.width) twice.push_back(&other);
    }
    return twice;
  }

  bool ThinPicture(const Width& best) const {
    if (RowsOf(best) < kFewestThinRows || best.score < kThinDipScore) return false;
    return std::none_of(widths_.begin(), widths_.end(), [&](const Width& frame) {
      return frame.width < best.width && best.width % frame.width == 0 && Dips(frame);
    });
  }

  // `best` and the related widths that fit alike: the relative the edges
  // or the row ends show to be the width, else a repeating picture.
  SizeGuess Settle(const Width* best, const std::vector<const Width*>& alike) const {
    std::vector<const Width*> family = alike;
    for (const Width& width : widths_) {
      const bool alsoAlike = &width == best || (Related(width.width, best->width) && Dips(width));
      if (alsoAlike && std::find(alike.begin(), alike.end(), &width) == alike.end()) family.push_back(&width);
    }
    if (const Width* width = SettleFamily(*best, family)) return Sure(*width);
    return Repeating(best, alike);
  }

  // Which of `family` (related widths, `anchor` the one that stands out)
  // the rows are, or nullptr where neither the edges nor the row ends tell.
  const Width* SettleFamily(const Width& anchor, const std::vector<const Width*>& family) const {
    for (const Width* width : {EdgesContinueBest(family), RowEndsJumpAlike(anchor, family)}) {
      if (width && MayBeSure(*width, family)) return width;
    }
    return nullptr;
  }

  // The relative along which the edges continue clearly best.
  const Width* EdgesContinueBest(const std::vector<const Width*>& family) const {
    const Width* top = nullptr;
    for (const Width* width : family) {
      if (width->edgeCopies >= kExactCopies) return nullptr;
      if (!top || width->edges > top->edges) top = width;
    }
    for (const Width* width : family) {
      if (width == top) continue;
      if (width->edges * kEdgesBetter > top->edges || 2 * width->width == top->width) return nullptr;
      if (width->width < top->width &&
          (StripOf(*width) == top || (FramePerRow(*top, *width) && width->depth() >= kFrameDepthShare * top->depth()))) {
        return nullptr;
      }
    }
    return top;
  }

  // Whether each row of `wide` could hold one whole frame `narrow` wide and
  // about as tall: frames one above the other, read a frame a row.
  static bool FramePerRow(const Width& wide, const Width& narrow) {
    const double shape = static_cast<double>(wide.width / narrow.width) / static_cast<double>(narrow.width);
    return wide.width % narrow.width == 0 && std::min(shape, 1 / shape) >= kSquarest;
  }

  // `anchor`, where it is the narrowest relative, its row ends jump, and
  // the row ends of its nearer multiples jump alike.
  const Width* RowEndsJumpAlike(const Width& anchor, const std::vector<const Width*>& family) const {
    const Width* narrowest = *std::min_element(
        family.begin(), family.end(), [](const Width* a, const Width* b) { return a->width < b->width; });
    if (narrowest != &anchor || !JumpsAtRowEnds(*narrowest)) return nullptr;
    for (const Width* width : family) {
      if (width->width % narrowest->width != 0) return nullptr;
      if (width->width / narrowest->width <= kRowEndMultiples && !SameJumps(narrowest->rowEnd, width->rowEnd)) {
        return nullptr;
      }
    }
    return narrowest;
  }

  bool JumpsAtRowEnds(const Width& width) const {
    const ColumnChange& end = width.rowEnd;
    const ColumnChange& middle = width.rowMiddle;
    return end.rows >= kFewestRowEnds && end.mean >= kJump * meanChange_ &&
           end.mean - meanChange_ >= kJumpErrors * end.error && end.mean >= kJump * middle.mean &&
           end.mean - middle.mean >= kJumpErrors * std::hypot(end.error, middle.error);
  }

  static bool SameJumps(const ColumnChange& a, const ColumnChange& b) {
    return std::abs(a.mean - b.mean) <= std::max(kSameJumpErrors * std::hypot(a.error, b.error), kSameJumpShare * b.mean);
  }

  // Where no width dips: the width whose edges stand out, settled among its
  // relatives whose edges stand out too.
  const Width* EdgesAlone() const {
    const Width* top = nullptr;
    for (const Width& width : widths_) {
      if (RowsOf(width) >= kFewestRows && (!top || width.edgeDip > top->edgeDip)) top = &width;
    }
    if (!top || top->edgeDip < kEdgesAlone || top->ratio > kNoRise) return nullptr;
    std::vector<const Width*> family;
    for (const Width& width : widths_) {
      if (&width != top && width.edgeDip < kEdgesRelative * top->edgeDip) continue;
      if (Related(width.width, top->width)) {
        family.push_back(&width);
      } else if (width.edgeDip >= kEdgesRival * top->edgeDip) {
        return nullptr;
      }
    }
    return SettleFamily(*top, family);
  }

  // Whether `width` may be the sure answer: enough rows, not a frame of a
  // strip or a sheet, no rival, and not chosen over a common icon's square.
  bool MayBeSure(const Width& width, const std::vector<const Width*>& family) const {
    if (width.width < kNarrowest || RowsOf(width) < kFewestRows || StripOf(width) || FrameOfSheet(width) ||
        RowsInPairs(width)) {
      return false;
    }
    for (const Width& other : widths_) {
      if (Dips(other) && !Related(other.width, width.width) && other.depth() >= kRival * width.depth()) return false;
    }
    const std::uint64_t side = IconSide();
    return width.width == side ||
           std::none_of(family.begin(), family.end(), [side](const Width* other) { return other->width == side; });
  }

  // A multiple of `frame` whose rows hold whole frames about as tall as
  // wide: a sheet of frames in a grid (a strip is one row of them).
  bool FrameOfSheet(const Width& frame) const {
    if (frame.width > kLargestFrame) return false;
    for (const Width& width : widths_) {
      if (width.width <= frame.width || width.width % frame.width != 0 || !Dips(width)) continue;
      if (width.width / frame.width > kFewestMultiple) break;
      const std::uint64_t rows = RowsOf(width);
      for (std::uint64_t frameRows = 1; frameRows <= rows; ++frameRows) {
        if (rows % frameRows != 0) continue;
        const double shape = static_cast<double>(rows / frameRows) / static_cast<double>(frame.width);
        if (std::min(shape, 1 / shape) >= kSquarest) return true;
      }
    }
    return false;
  }

  // The side of a common icon whose square the pixel count is, or 0.
  std::uint64_t IconSide() const {
    for (const std::uint64_t side : kIconSides) {
      if (side * side == pixels_) return side;
    }
    return 0;
  }

  // The common icon's square, where the pixels do not speak against it.
  const Width* SquareIcon() const {
    const std::uint64_t side = IconSide();
    const auto square =
        std::find_if(widths_.begin(), widths_.end(), [side](const Width& width) { return width.width == side; });
    if (square == widths_.end() || RowsInPairs(*square)) return nullptr;
    if (std::none_of(widths_.begin(), widths_.end(), Dips)) {
      const bool edgesElsewhere = std::any_of(widths_.begin(), widths_.end(), [&](const Width& width) {
        return width.edgeDip > std::max(square->edgeDip, 0.0) + kIconEdgesElsewhere;
      });
      return edgesElsewhere ? nullptr : &*square;
    }
    if (!Dips(*square)) return nullptr;
    for (const Width& width : widths_) {
      if (&width == &*square || !Dips(width)) continue;
      const bool panels = width.width < side && side % width.width == 0;
      const bool deeperElsewhere = width.ratio < square->ratio && width.width % side != 0;
      const bool sheet = width.width % side == 0 && RowsOf(width) >= kFewestRows &&
                         (square->depth() < kIconDepthShare * width.depth() || width.edges > kEdgesBetter * square->edges);
      if (panels || deeperElsewhere || sheet) return nullptr;
    }
    return &*square;
  }

  SizeGuess Sure(const Width& width) const {
    SizeGuess guess;
    guess.doubt = SizeGuess::Doubt::kNone;
    guess.size = SizeOf(width);
    return guess;
  }

  static bool Dips(const Width& width) { return width.score >= kDipScore && width.ratio <= kShallowest; }

  // A fraction of `best` that dips deeply enough, for its own depth and
  // against the best's, for its panels to explain the best's dip.
  static bool IsFraction(const Width& width, const Width& best) {
    return best.width % width.width == 0 && width.width < best.width &&
           width.depth() >= std::max(kFractionDepth, kFractionShare * best.depth());
  }

  // `half`, half as wide as `best`, dipping steadily: rows that alternate.
  static bool AlternatesWithHalf(const Width& half, const Width& best) {
    return 2 * half.width == best.width && half.score >= kHalfScore && half.depth() >= kHalfDepth;
  }

  std::uint64_t RowsOf(const Width& width) const { return pixels_ / width.width; }

  SizeGuess::Size SizeOf(const Width& width) const { return {width.width, pixels_ / width.width}; }

  // `first`, then the others from the deepest dip on.
  static std::vector<const Width*> With(const Width* first, std::vector<const Width*> others) {
    std::stable_sort(others.begin(), others.end(), [](const Width* a, const Width* b) { return a->ratio < b->ratio; });
    others.insert(others.begin(), first);
    return others;
  }

  // Where nothing dips clearly: the widths that dip at all, deepest first.
  std::vector<const Width*> ShallowBest() const {
    std::vector<const Width*> dipping;
    for (const Width& width : widths_) {
      if (width.ratio < 1 && width.score > 0) dipping.push_back(&width);
    }
    std::stable_sort(dipping.begin(), dipping.end(), [](const Width* a, const Width* b) { return a->ratio < b->ratio; });
    return dipping;
  }

  SizeGuess Unsure(SizeGuess::Doubt doubt, const std::vector<const Width*>& candidates) const {
    SizeGuess guess;
    guess.doubt = doubt;
    for (const Width* width : candidates) {
      if (guess.candidates.size() == kCandidatesNamed) break;
      const SizeGuess::Size size = SizeOf(*width);
      if (std::find(guess.candidates.begin(), guess.candidates.end(), size) == guess.candidates.end()) {
        guess.candidates.push_back(size);
      }
    }
    return guess;
  }

  std::uint64_t pixels_;
  double meanChange_;          // from a pixel to the next, the picture over
  std::vector<Width> widths_;  // kNarrowest and wider: the possible answers
  std::vector<Width> narrow_;  // narrower: only ever a reason to refuse
};

}  // namespace

SizeGuess JudgeSize(const PictureEvidence& evidence) {
  SizeGuess guess;
  if (evidence.widths.empty()) {
    guess.doubt = SizeGuess::Doubt::kNoRows;
    return guess;
  }
  if (evidence.oneColour) {
    guess.doubt = SizeGuess::Doubt::kOneColour;
    return guess;
  }
  return Judgement(evidence).Decide();
}

SizeGuess GuessSizeOfPixels(PixelSource& source) { return JudgeSize(MeasureEvidence(source)); }

}  // namespace tarvo
