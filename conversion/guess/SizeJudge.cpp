#include "guess/SizeJudge.h"

#include <algorithm>
#include <cmath>

#include "guess/IconSquare.h"
#include "guess/JudgedWidths.h"
#include "guess/Relatives.h"

namespace tarvo {
namespace {

// The limits below, like those in JudgedWidths.h, were set on the corpus of
// tests/fixtures/size-corpus, each erring towards unsure.

// A picture of fewer than kFewestRows rows but at least this many (a bar, a
// line of text) is read at a width that dips alone, with no relative alike,
// where its dip stands this far out of the noise and no fraction of it dips
// (rows of a narrower picture folded into few long ones, or frames).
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
// Pixels copied exactly at the best width (kExactCopies), or a dip this
// deep, with a multiple that dips too: frames or tiles of that width side
// by side, so the picture may be any multiple of it.
constexpr double kExactDepth = 0.9;
// The multiples of the true width dip less and less deeply, and rows further
// apart differ more. One of the first kFewestMultiple that dips clearly
// deeper than a smaller one, or differs clearly less (by these shares), is a
// second structure: frames in a strip or a sheet, the multiple their strip's
// width.
constexpr double kDeeperMultiple = 0.9;
constexpr double kCloserMultiple = 0.9;
// A best width whose rows jump in their middle, this many times as much as
// along the picture and at their ends, and this far out of the noise
// (standard errors), ends a row there: two rows side by side, alike in
// every other row (scanlines), make it dip where the true width does not.
constexpr double kMiddleJump = 10.0;
constexpr double kMiddleJumpErrors = 3.0;
// Candidates named when unsure.
constexpr std::size_t kCandidatesNamed = 4;

using Width = JudgedWidth;

class Judgement {
 public:
  explicit Judgement(const PictureEvidence& evidence) : judged_(evidence) {}

  // From the dips; where they leave it unsure, a common icon's square. Not
  // where that reading would be two flat states read one above the other:
  // the bytes fit the states side by side as well.
  SizeGuess Decide() const {
    const SizeGuess guess = FromDips();
    const Width* sure = guess.sure() ? Find(guess.size.width) : IconSquare(judged_);
    if (!sure) return guess;
    if (judged_.TwoFlatStates(*sure)) return Repeating(sure, WidthOf(2 * sure->width));
    return Sure(*sure);
  }

 private:
  SizeGuess FromDips() const {
    const Width* best = nullptr;
    for (const Width& width : widths()) {
      if (Dips(width) && (!best || width.ratio < best->ratio)) best = &width;
    }
    if (!best) {
      if (const Width* width = EdgesAlone(judged_)) return Sure(*width);
      return Unsure(SizeGuess::Doubt::kTooLittleEvidence, ShallowBest());
    }
    if (JudgedWidths::RowsInPairs(*best)) return Repeating(best, WidthOf(2 * best->width));
    if (JumpsInTheMiddle(*best)) return Repeating(best, WidthOf(best->width / 2));

    std::vector<const Width*> ties, fractions, multiples;
    for (const Width& width : widths()) {
      if (&width == best || !Related(width.width, best->width)) continue;
      if (width.width % best->width == 0) multiples.push_back(&width);
      if (width.score < kFractionScore) continue;
      if (width.depth() >= kTie * best->depth()) ties.push_back(&width);
      if (IsFraction(width, *best) || AlternatesWithHalf(width, *best)) fractions.push_back(&width);
    }
    for (const Width& width : judged_.narrow()) {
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
      if (multiple->width / best->width > kFewestMultiple || judged_.RowsOf(*multiple) < kFewestRows) break;
      // Rows further apart that differ less: frames, where they are small
      // enough to be a strip's; in a wide picture, lines of text or panels.
      const bool closer = best->width <= kLargestFrame && multiple->difference < mostDifferent * kCloserMultiple;
      if (Dips(*multiple) && (multiple->ratio < shallowest * kDeeperMultiple || closer)) {
        return Settle(best, {multiple});
      }
      shallowest = std::max(shallowest, multiple->ratio);
      mostDifferent = std::max(mostDifferent, multiple->difference);
    }

    // A narrow frame with a squarish strip of it that dips: either.
    if (judged_.StripOf(*best)) return Repeating(best, {});

    std::vector<const Width*> rivals;
    for (const Width& width : widths()) {
      if (Dips(width) && !Related(width.width, best->width) && width.depth() >= kRival * best->depth()) {
        rivals.push_back(&width);
      }
    }
    if (!rivals.empty()) return Unsure(SizeGuess::Doubt::kRivalWidth, With(best, rivals));
    if (judged_.RowsOf(*best) < kFewestRows && !ThinPicture(*best)) {
      return Unsure(SizeGuess::Doubt::kTooLittleEvidence, {best});
    }
    return Sure(*best);
  }

  // `best` and the related widths that fit alike: the relative the edges
  // or the row ends show to be the width, else a repeating picture.
  SizeGuess Settle(const Width* best, const std::vector<const Width*>& alike) const {
    std::vector<const Width*> family = alike;
    for (const Width& width : widths()) {
      const bool alsoAlike = &width == best || (Related(width.width, best->width) && Dips(width));
      if (alsoAlike && std::find(alike.begin(), alike.end(), &width) == alike.end()) family.push_back(&width);
    }
    if (const Width* width = SettleRelatives(judged_, *best, family)) return Sure(*width);
    return Repeating(best, alike);
  }

  // Repeating: `best` and the related widths that fit alike, with the strip
  // its frames would make named second, so that both readings are offered.
  SizeGuess Repeating(const Width* best, std::vector<const Width*> alike) const {
    std::vector<const Width*> named = With(best, std::move(alike));
    if (const Width* strip = judged_.StripOf(*best)) {
      named.erase(std::remove(named.begin(), named.end(), strip), named.end());
      named.insert(named.begin() + 1, strip);
    }
    return Unsure(SizeGuess::Doubt::kRepeatingPattern, named);
  }

  // The candidate `width` pixels wide, where there is one.
  std::vector<const Width*> WidthOf(std::uint64_t width) const {
    std::vector<const Width*> found;
    for (const Width& other : widths()) {
      if (other.width == width) found.push_back(&other);
    }
    return found;
  }

  // The candidate `width` pixels wide, or nullptr.
  const Width* Find(std::uint64_t width) const {
    const std::vector<const Width*> found = WidthOf(width);
    return found.empty() ? nullptr : found.front();
  }

  bool JumpsInTheMiddle(const Width& width) const {
    const ColumnChange& middle = width.rowMiddle;
    const ColumnChange& end = width.rowEnd;
    const double along = judged_.meanChange();
    return width.width % 2 == 0 && middle.rows >= kFewestRows && middle.mean >= kMiddleJump * along &&
           middle.mean >= kMiddleJump * end.mean && middle.mean - along >= kMiddleJumpErrors * middle.error &&
           middle.mean - end.mean >= kMiddleJumpErrors * std::hypot(middle.error, end.error);
  }

  bool ThinPicture(const Width& best) const {
    if (judged_.RowsOf(best) < kFewestThinRows || best.score < kThinDipScore) return false;
    return std::none_of(widths().begin(), widths().end(), [&](const Width& frame) {
      return frame.width < best.width && best.width % frame.width == 0 && Dips(frame);
    });
  }

  static bool Dips(const Width& width) { return JudgedWidths::Dips(width); }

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

  // `first`, then the others from the deepest dip on.
  static std::vector<const Width*> With(const Width* first, std::vector<const Width*> others) {
    std::stable_sort(others.begin(), others.end(), [](const Width* a, const Width* b) { return a->ratio < b->ratio; });
    others.insert(others.begin(), first);
    return others;
  }

  // Where nothing dips clearly: the widths that dip at all, deepest first.
  std::vector<const Width*> ShallowBest() const {
    std::vector<const Width*> dipping;
    for (const Width& width : widths()) {
      if (width.ratio < 1 && width.score > 0) dipping.push_back(&width);
    }
    std::stable_sort(dipping.begin(), dipping.end(), [](const Width* a, const Width* b) { return a->ratio < b->ratio; });
    return dipping;
  }

  SizeGuess Sure(const Width& width) const {
    SizeGuess guess;
    guess.doubt = SizeGuess::Doubt::kNone;
    guess.size = judged_.SizeOf(width);
    return guess;
  }

  SizeGuess Unsure(SizeGuess::Doubt doubt, const std::vector<const Width*>& candidates) const {
    SizeGuess guess;
    guess.doubt = doubt;
    for (const Width* width : candidates) {
      if (guess.candidates.size() == kCandidatesNamed) break;
      const SizeGuess::Size size = judged_.SizeOf(*width);
      if (std::find(guess.candidates.begin(), guess.candidates.end(), size) == guess.candidates.end()) {
        guess.candidates.push_back(size);
      }
    }
    return guess;
  }

  // kNarrowest and wider: the possible answers
  const std::vector<Width>& widths() const { return judged_.widths(); }

  JudgedWidths judged_;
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
