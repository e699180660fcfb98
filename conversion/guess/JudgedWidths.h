// The candidate widths of one picture, each judged against its neighbours,
// and the questions that the judge (SizeJudge) and the tie-breakers
// (Relatives, IconSquare) ask of them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "guess/SizeEvidence.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {

// The limits below were set on a corpus of real pictures (icons, document
// pictures, screenshots, photos, drawn UI screens, game sprites), whole and
// cut to firmware sizes: tests/fixtures/size-corpus. A wrong size costs the
// user a sheared picture, an "unsure" only a typed size, so each limit errs
// towards unsure. Those that more than one part of the judgement uses:

// Narrower widths have no neighbours 8 either side to be judged against
// (and lags of a few pixels are horizontal neighbours, alike in any picture):
// never the answer, they are judged against the neighbours they have only
// to refuse a wider width that repeats them.
inline constexpr std::uint64_t kNarrowest = 9;
// Nor is a reading of fewer rows as a rule: its dip rests on a handful of
// row pairs, and a strip's frames are no thinner.
inline constexpr std::uint64_t kFewestRows = 8;
// Pixels copied exactly at a width, edges and all: frames, tiles or stripes
// of that width, which fit any multiple of it alike.
inline constexpr double kExactCopies = 0.8;
// Sprites and button states are laid out as strips of frames side by side,
// whose frames are about square and small, at most this many in a strip.
inline constexpr std::uint64_t kLargestFrame = 128;
inline constexpr double kSquarest = 2.0 / 3.0;
inline constexpr std::uint64_t kFewestMultiple = 16;
// An unrelated width that dips this nearly as deeply is a rival.
inline constexpr double kRival = 0.8;
// Along the true width the picture's edges continue from row to row: one
// width along which they recur by this factor better than along a relative
// is the more likely of the two.
inline constexpr double kEdgesBetter = 1.1;

inline bool Related(std::uint64_t a, std::uint64_t b) { return a % b == 0 || b % a == 0; }

// One width's evidence, judged.
struct JudgedWidth {
  std::uint64_t width = 0;
  double difference = 0;
  double ratio = 1;    // its difference over its neighbours' (1: no dip)
  double score = 0;    // how far the dip stands out of the noise
  double edgeCopies = 0;
  double edges = 0;    // how well its horizontal changes recur a width on (0 to 1)
  double edgeDip = 0;  // how much better than at its neighbours
  ColumnChange rowEnd, rowMiddle;
  std::array<double, kRowClassSlots> byRowClass{};       // its difference in each class of rows
  std::array<double, kRowClassSlots> edgesByRowClass{};  // its edges' recurrence in each
  double depth() const { return 1 - ratio; }
  // Its difference in each class of rows modulo `modulus` (2 to
  // kMostRowClasses), negative where a class was not measured.
  std::span<const double> RowClasses(std::uint64_t modulus) const {
    return std::span(byRowClass).subspan(RowClassSlot(modulus, 0), modulus);
  }
  // How well its edges recur in each class of rows likewise.
  std::span<const double> RowClassEdges(std::uint64_t modulus) const {
    return std::span(edgesByRowClass).subspan(RowClassSlot(modulus, 0), modulus);
  }
  // The least and the most of them.
  std::pair<double, double> RowClassesRange(std::uint64_t modulus) const;
};

class JudgedWidths {
 public:
  explicit JudgedWidths(const PictureEvidence& evidence);

  const std::vector<JudgedWidth>& widths() const { return widths_; }  // kNarrowest and wider: the possible answers
  const std::vector<JudgedWidth>& narrow() const { return narrow_; }  // narrower: only ever a reason to refuse
  double meanChange() const { return meanChange_; }  // from a pixel to the next, the picture over

  std::uint64_t RowsOf(const JudgedWidth& width) const { return pixels_ / width.width; }
  SizeGuess::Size SizeOf(const JudgedWidth& width) const { return {width.width, pixels_ / width.width}; }

  // A dip that stands out of the noise and is deep enough to count.
  static bool Dips(const JudgedWidth& width);
  // Every other row all but a copy of the next: the picture is as much twice
  // as wide (frames side by side, every other one alike, read two to a row,
  // or a picture stretched to twice its height).
  static bool RowsInPairs(const JudgedWidth& width);
  // Whether `strip`, k times as wide as `frame` (k up to kMostRowClasses),
  // would hold k frames nearly alike side by side: read a frame a row, every
  // k-th row is a frame's row beside the next row of the first frame, the
  // others a frame beside the next, and that class of rows stands out, in
  // its difference or in how poorly its edges recur (frames alike in shape,
  // not in colour).
  static bool AlikeFramesOf(const JudgedWidth& frame, const JudgedWidth& strip);
  // Whether `width` reads two states side by side, each about twice as wide
  // as tall (a button and its pressed state), one above the other: an about
  // square picture whose every other row is a state beside the other. Alike
  // in shape, their edges lie in the same places, so that those rows continue
  // the edges of the rows above far better than the rest do; a picture of
  // its own width continues them alike in every row.
  bool TwoFlatStates(const JudgedWidth& width) const;
  // The multiple of `frame` whose reading makes it a strip of about square
  // frames side by side (the squarest, if several dip), or nullptr.
  const JudgedWidth* StripOf(const JudgedWidth& frame) const;
  // Whether a multiple of `frame` that dips holds whole frames about as tall
  // as wide in its rows: a sheet of frames in a grid (or a strip).
  bool FrameOfSheet(const JudgedWidth& frame) const;
  // Whether an unrelated width dips about as deeply.
  bool HasRival(const JudgedWidth& width) const;
  // The side of a common icon (16 to 256 pixels) whose square the pixel
  // count is, or 0.
  std::uint64_t IconSide() const;

 private:
  std::uint64_t pixels_;
  double meanChange_;
  std::vector<JudgedWidth> widths_;
  std::vector<JudgedWidth> narrow_;
};

}  // namespace tarvo
