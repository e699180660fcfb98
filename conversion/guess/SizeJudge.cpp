#include "guess/SizeJudge.h"

#include <algorithm>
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
// and a strip's frames are no thinner.
constexpr std::uint64_t kFewestRows = 8;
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
  double depth() const { return 1 - ratio; }
};

// The width's difference over the mean of its neighbours either side, taken
// in pairs (width - d, width + d), so that a smooth rise of the difference
// with the lag makes no dip. A width without all four pairs is left out,
// but for a narrow one, judged by the pairs it has.
bool Judge(const WidthEvidence& evidence, Width& width) {
  if (evidence.difference[0] < 0) return false;
  const bool narrow = evidence.width < kNarrowest;
  double around = 0;
  int pairs = 0;
  for (std::size_t k = 1; k + 1 < kLagCount; k += 2) {
    if (evidence.difference[k] < 0 || evidence.difference[k + 1] < 0) {
      if (narrow) continue;
      return false;
    }
    around += (evidence.difference[k] + evidence.difference[k + 1]) / 2;
    ++pairs;
  }
  if (pairs == 0) return false;
  around /= pairs;
  width.width = evidence.width;
  width.difference = evidence.difference[0];
  width.ratio = around > 0 ? evidence.difference[0] / around : 1;
  width.score = evidence.dipScore;
  width.edgeCopies = evidence.edgeCopies;
  return true;
}

class Judgement {
 public:
  Judgement(const PictureEvidence& evidence) : pixels_(evidence.pixelCount) {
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
    const Width* best = nullptr;
    for (const Width& width : widths_) {
      if (Dips(width) && (!best || width.ratio < best->ratio)) best = &width;
    }
    if (!best) return Unsure(SizeGuess::Doubt::kTooLittleEvidence, ShallowBest());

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
    if (!ties.empty()) return Repeating(best, ties);
    if (!fractions.empty()) return Repeating(best, fractions);

    const Width* dippingMultiple = nullptr;
    for (const Width* multiple : multiples) {
      if (Dips(*multiple) && (!dippingMultiple || multiple->ratio < dippingMultiple->ratio)) dippingMultiple = multiple;
    }
    if (dippingMultiple && (best->edgeCopies >= kExactCopies || best->depth() >= kExactDepth)) {
      return Repeating(best, {dippingMultiple});
    }
    double shallowest = best->ratio, mostDifferent = best->difference;
    for (const Width* multiple : multiples) {
      if (multiple->width / best->width > kFewestMultiple || RowsOf(*multiple) < kFewestRows) break;
      // Rows further apart that differ less: frames, where they are small
      // enough to be a strip's; in a wide picture, lines of text or panels.
      const bool closer = best->width <= kLargestFrame && multiple->difference < mostDifferent * kCloserMultiple;
      if (Dips(*multiple) && (multiple->ratio < shallowest * kDeeperMultiple || closer)) {
        return Repeating(best, {multiple});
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
    if (RowsOf(*best) < kFewestRows) return Unsure(SizeGuess::Doubt::kTooLittleEvidence, {best});

    SizeGuess guess;
    guess.doubt = SizeGuess::Doubt::kNone;
    guess.size = SizeOf(*best);
    return guess;
  }

 private:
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
