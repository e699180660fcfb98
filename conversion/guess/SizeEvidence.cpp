#include "guess/SizeEvidence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarvo {
namespace {

constexpr std::size_t kPixelBytes = kBytesPerPixel;

// Runs of at most this many consecutive pixels, at most this many of them:
// 64 Ki pixels, which is every pixel of a picture up to 256 x 256 and, in a
// large one, enough for a dip at the right width to stand far out of the
// noise. Small pictures get shorter runs, so there are always some dozens
// of runs to judge how steady a dip is.
constexpr std::uint64_t kLongestRun = 256;
constexpr std::uint64_t kMostRuns = 128;
constexpr std::uint64_t kRunsWanted = 64;

// The lags around a width reach this far either side of it.
constexpr std::uint64_t kReach = 8;

// Pixels read for one run are merged into one read where they lie this close
// together, up to this many pixels a read (64 KiB).
constexpr std::uint64_t kMergeGap = 1024;
constexpr std::uint64_t kLongestRead = 16 * 1024;

struct Run {
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

// A fixed, well-mixed sequence (splitmix64): where each run falls inside its
// stretch of the file, so that runs do not all start at the same column of
// a picture whose width divides the stretch.
std::uint64_t Mix(std::uint64_t value) {
  value += 0x9E37'79B9'7F4A'7C15;
  value = (value ^ (value >> 30)) * 0xBF58'476D'1CE4'E5B9;
  value = (value ^ (value >> 27)) * 0x94D0'49BB'1331'11EB;
  return value ^ (value >> 31);
}

std::vector<Run> ChooseRuns(std::uint64_t pixels) {
  const std::uint64_t length = std::clamp<std::uint64_t>(pixels / kRunsWanted, 4, kLongestRun);
  std::vector<Run> runs;
  if (pixels <= length * kMostRuns) {  // every pixel
    for (std::uint64_t first = 0; first < pixels; first += length) {
      runs.push_back({first, std::min(length, pixels - first)});
    }
    return runs;
  }
  const std::uint64_t stretch = pixels / kMostRuns;  // > length
  for (std::uint64_t i = 0; i < kMostRuns; ++i) {
    runs.push_back({i * stretch + Mix(i) % (stretch - length + 1), length});
  }
  return runs;
}

// No picture is taken to be more than this many times as wide as it is tall,
// or as tall as it is wide: a strip of 42 bricks is 42 times, and the lags of
// the absurd shapes of a large picture would cost as much as all the others.
constexpr std::uint64_t kMostElongated = 256;

std::vector<std::uint64_t> CandidateWidths(std::uint64_t pixels) {
  std::vector<std::uint64_t> small, large;
  for (std::uint64_t divisor = 1; divisor <= pixels / divisor; ++divisor) {
    if (pixels % divisor != 0) continue;
    small.push_back(divisor);
    if (divisor != pixels / divisor) large.push_back(pixels / divisor);
  }
  small.insert(small.end(), large.rbegin(), large.rend());
  std::vector<std::uint64_t> widths;
  for (const std::uint64_t width : small) {
    const std::uint64_t height = pixels / width;
    if (width >= 2 && height >= 2 && width <= height * kMostElongated && height <= width * kMostElongated) {
      widths.push_back(width);
    }
  }
  return widths;
}

// The summed difference of `count` pairs of pixels (all their bytes). Written
// as one loop over bytes, which compilers turn into sums of absolute
// differences over 16 or 32 bytes at a time.
std::uint64_t SumOfDifferences(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::uint32_t sum = 0;
  const std::size_t bytes = count * kPixelBytes;
  for (std::size_t k = 0; k < bytes; ++k) {
    sum += static_cast<std::uint32_t>(std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k])));
  }
  return sum;
}

// How much each of `count` pixels differs from the next one.
void HorizontalChanges(const std::uint8_t* pixels, std::size_t count, std::uint16_t* changes) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t change = 0;
    for (std::size_t k = 0; k < kPixelBytes; ++k) {
      change += static_cast<std::uint32_t>(
          std::abs(static_cast<int>(pixels[i * kPixelBytes + k]) - static_cast<int>(pixels[(i + 1) * kPixelBytes + k])));
    }
    changes[i] = static_cast<std::uint16_t>(change);
  }
}

// Sums over pairs of changes: how much they share, and how much there is.
struct EdgeSums {
  std::uint64_t shared = 0;
  std::uint64_t total = 0;
};

EdgeSums SumEdges(const std::uint16_t* a, const std::uint16_t* b, std::size_t count) {
  std::uint32_t shared = 0, total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    shared += std::min(a[i], b[i]);
    total += static_cast<std::uint32_t>(a[i]) + b[i];
  }
  return {shared, total};
}

// How strongly edges recur, from their sums: 1 where each change recurs
// whole, 0 where none does (or there are none).
double Recurrence(std::uint64_t shared, std::uint64_t total) {
  return total == 0 ? 0 : 2.0 * static_cast<double>(shared) / static_cast<double>(total);
}

// A change to the right this large (all four bytes summed) is an edge.
constexpr std::uint16_t kEdgeChange = 32;

std::uint32_t Word(const std::uint8_t* pixel) {
  std::uint32_t word;
  std::memcpy(&word, pixel, sizeof word);
  return word;
}

// Exact copies among `count` pairs of pixels; `changes` are the first pixels'
// changes to the right. Both spans hold one pixel more than `count`.
struct CopyCounts {
  std::uint64_t copies = 0;
  std::uint64_t edges = 0;
  std::uint64_t edgeCopies = 0;
};

CopyCounts CountCopies(const std::uint8_t* a, const std::uint8_t* b, const std::uint16_t* changes, std::size_t count) {
  CopyCounts counts;
  for (std::size_t i = 0; i < count; ++i) {
    const bool same = Word(a + i * kPixelBytes) == Word(b + i * kPixelBytes);
    counts.copies += same;
    if (changes[i] >= kEdgeChange) {
      ++counts.edges;
      counts.edgeCopies += same && Word(a + (i + 1) * kPixelBytes) == Word(b + (i + 1) * kPixelBytes);
    }
  }
  return counts;
}

// A mean and its standard error, summed up one value at a time.
struct MeanOfValues {
  double sum = 0, squares = 0;
  std::uint64_t count = 0;

  void Add(double value) {
    sum += value;
    squares += value * value;
    ++count;
  }
  double Mean() const { return count ? sum / static_cast<double>(count) : 0; }
  double Error() const {
    if (count < 2) return 0;
    const double n = static_cast<double>(count);
    const double variance = std::max(0.0, (squares - n * Mean() * Mean()) / (n - 1));
    return std::sqrt(variance / n);
  }
  ColumnChange AsColumnChange() const { return {Mean(), Error(), count}; }
};

// Running totals for one candidate width over all runs.
struct WidthTotals {
  std::array<std::uint64_t, kLagCount> difference{};
  std::array<std::uint64_t, kLagCount> pairs{};
  std::array<std::uint64_t, kLagCount> edgeShared{};
  std::array<std::uint64_t, kLagCount> edgeTotal{};
  MeanOfValues dips;  // a run's dip: its neighbours' mean difference less its own
  CopyCounts copies;
  MeanOfValues rowEnd, rowMiddle;
  std::array<std::uint64_t, kRowClassSlots> classDifference{}, classPairs{};
  std::array<std::uint64_t, kRowClassSlots> classEdgeShared{}, classEdgeTotal{};
};

// One span of pixels to read for a run: the run itself (candidate -1) or the
// pixels a candidate width further on, with the reach either side.
struct Span {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  std::ptrdiff_t candidate = -1;
};

class Measurer {
 public:
  explicit Measurer(PixelSource& source)
      : source_(source),
        pixels_(source.PixelCount()),
        widths_(CandidateWidths(pixels_)),
        totals_(widths_.size()),
        scratch_(new std::uint8_t[kLongestRead * kPixelBytes]),
        base_(new std::uint8_t[(kLongestRun + 1) * kPixelBytes]),
        runChanges_(kLongestRun + 1),
        spanChanges_(kLongestRun + 2 * kReach + 2) {}

  PictureEvidence Measure() {
    PictureEvidence evidence;
    evidence.pixelCount = pixels_;
    if (pixels_ < 2) return evidence;
    for (const Run& run : ChooseRuns(pixels_)) {
      MeasureRun(run);
      evidence.pixelsLookedAt += run.length;
    }
    evidence.oneColour = oneColour_;
    evidence.meanChange = changes_.Mean();
    for (std::size_t c = 0; c < widths_.size(); ++c) evidence.widths.push_back(Summarise(widths_[c], totals_[c]));
    return evidence;
  }

 private:
  std::vector<Span> SpansOf(const Run& run) const {
    std::vector<Span> spans;
    spans.push_back({run.first, std::min(pixels_, run.first + run.length + 1), -1});
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      const std::uint64_t from = run.first + widths_[c];
      const std::uint64_t first = from > kReach ? from - kReach : 0;
      const std::uint64_t end = std::min(pixels_, from + run.length + kReach + 1);
      if (first < end) spans.push_back({first, end, static_cast<std::ptrdiff_t>(c)});
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    return spans;
  }

  void MeasureRun(const Run& run) {
    std::vector<Span> spans = SpansOf(run);
    // The run first, kept apart from the reads that follow: its pixels and
    // changes are compared with every candidate's.
    const std::uint64_t end = std::min(pixels_, run.first + run.length + 1);
    baseCount_ = end - run.first;
    const std::uint8_t* base = base_.get();
    std::memcpy(base_.get(), source_.Pixels(run.first, baseCount_, scratch_.get()), baseCount_ * kPixelBytes);
    LookForColours(base, baseCount_);
    HorizontalChanges(base, baseCount_ - 1, runChanges_.data());
    for (std::uint64_t t = 0; t + 1 < baseCount_; ++t) changes_.Add(runChanges_[t]);
    for (std::size_t c = 0; c < widths_.size(); ++c) MeasureRowEnds(run.first, widths_[c], totals_[c]);
    for (std::size_t i = 0; i < spans.size();) {
      // Merge the spans that lie close together into one read.
      std::uint64_t first = spans[i].first, end = spans[i].end;
      std::size_t j = i + 1;
      while (j < spans.size() && spans[j].first <= end + kMergeGap &&
             std::max(end, spans[j].end) - first <= kLongestRead) {
        end = std::max(end, spans[j].end);
        ++j;
      }
      const std::uint8_t* read = source_.Pixels(first, end - first, scratch_.get());
      for (std::size_t k = i; k < j; ++k) {
        if (spans[k].candidate < 0) continue;
        const auto c = static_cast<std::size_t>(spans[k].candidate);
        MeasureWidth(run, base, read + (spans[k].first - first) * kPixelBytes, spans[k], totals_[c], widths_[c]);
      }
      i = j;
    }
  }

  // The run's changes where a row `width` wide would end, and in the middle
  // of such a row.
  void MeasureRowEnds(std::uint64_t first, std::uint64_t width, WidthTotals& totals) {
    const auto addColumn = [&](std::uint64_t column, MeanOfValues& into) {
      for (std::uint64_t t = (width + column - first % width) % width; t + 1 < baseCount_; t += width) {
        into.Add(runChanges_[t]);
      }
    };
    addColumn(width - 1, totals.rowEnd);
    addColumn(width / 2 - 1, totals.rowMiddle);
  }

  void LookForColours(const std::uint8_t* pixels, std::uint64_t count) {
    if (!oneColour_) return;
    if (!haveColour_) {
      std::memcpy(colour_, pixels, kPixelBytes);
      haveColour_ = true;
    }
    for (std::uint64_t i = 0; i < count && oneColour_; ++i) {
      oneColour_ = std::memcmp(pixels + i * kPixelBytes, colour_, kPixelBytes) == 0;
    }
  }

  // Compares the run with the pixels `width` (and the lags around it) on;
  // `span` holds pixels [span.first, span.end).
  void MeasureWidth(const Run& run, const std::uint8_t* base, const std::uint8_t* span, const Span& where,
                    WidthTotals& totals, std::uint64_t width) {
    const std::uint64_t spanCount = where.end - where.first;
    LookForColours(span, spanCount);
    HorizontalChanges(span, spanCount - 1, spanChanges_.data());
    std::array<double, kLagCount> mean{};
    std::array<bool, kLagCount> measured{};
    for (std::size_t k = 0; k < kLagCount; ++k) {
      const std::int64_t lag = static_cast<std::int64_t>(width) + kLagOffsets[k];
      if (lag < 1) continue;
      // Pairs (run.first + t, run.first + t + lag), for t from 0 while both
      // pixels and the pixel after each lie inside the picture and the span.
      const std::uint64_t partner = run.first + static_cast<std::uint64_t>(lag);
      if (partner < where.first || partner + 1 >= where.end) continue;
      const std::uint64_t count = std::min<std::uint64_t>({baseCount_ - 1, where.end - 1 - partner});
      if (count == 0) continue;
      const std::uint8_t* far = span + (partner - where.first) * kPixelBytes;
      const std::uint16_t* farChanges = spanChanges_.data() + (partner - where.first);
      std::uint64_t difference = 0;
      EdgeSums edges;
      if (k == 0) {
        SumByRowClass(run.first, {base, runChanges_.data()}, {far, farChanges}, count, width, totals, difference, edges);
      } else {
        difference = SumOfDifferences(base, far, count);
        edges = SumEdges(runChanges_.data(), farChanges, count);
      }
      totals.difference[k] += difference;
      totals.pairs[k] += count;
      totals.edgeShared[k] += edges.shared;
      totals.edgeTotal[k] += edges.total;
      mean[k] = static_cast<double>(difference) / static_cast<double>(count);
      if (k == 0) {
        const CopyCounts copies = CountCopies(base, far, runChanges_.data(), count);
        totals.copies.copies += copies.copies;
        totals.copies.edges += copies.edges;
        totals.copies.edgeCopies += copies.edgeCopies;
      }
      measured[k] = true;
    }
    if (!measured[0]) return;
    double neighbours = 0;
    int counted = 0;
    for (std::size_t k = 1; k < kLagCount; ++k) {
      if (!measured[k]) continue;
      neighbours += mean[k];
      ++counted;
    }
    if (counted < 2) return;
    totals.dips.Add(neighbours / counted - mean[0]);
  }

  // Pixels and their changes to the right, from one place on.
  struct PixelsAt {
    const std::uint8_t* pixels;
    const std::uint16_t* changes;
  };

  // The difference and the edges at the width itself: summed apart for the
  // pixels of each class of rows of that width, and whole.
  static void SumByRowClass(std::uint64_t first, PixelsAt near, PixelsAt far, std::uint64_t count,
                            std::uint64_t width, WidthTotals& totals, std::uint64_t& difference, EdgeSums& edges) {
    for (std::uint64_t t = 0; t < count;) {
      const std::uint64_t row = (first + t) / width;
      const std::uint64_t end = std::min(count, (row + 1) * width - first);
      const std::uint64_t rowDifference =
          SumOfDifferences(near.pixels + t * kPixelBytes, far.pixels + t * kPixelBytes, end - t);
      const EdgeSums rowEdges = SumEdges(near.changes + t, far.changes + t, end - t);
      for (std::uint64_t modulus = 2; modulus <= kMostRowClasses; ++modulus) {
        const std::size_t slot = RowClassSlot(modulus, row % modulus);
        totals.classDifference[slot] += rowDifference;
        totals.classPairs[slot] += end - t;
        totals.classEdgeShared[slot] += rowEdges.shared;
        totals.classEdgeTotal[slot] += rowEdges.total;
      }
      difference += rowDifference;
      edges.shared += rowEdges.shared;
      edges.total += rowEdges.total;
      t = end;
    }
  }

  static WidthEvidence Summarise(std::uint64_t width, const WidthTotals& totals) {
    WidthEvidence evidence;
    evidence.width = width;
    for (std::size_t k = 0; k < kLagCount; ++k) {
      const bool measured = totals.pairs[k] > 0;
      evidence.difference[k] =
          measured ? static_cast<double>(totals.difference[k]) / static_cast<double>(totals.pairs[k]) : -1;
      evidence.edgeRecurrence[k] = measured ? Recurrence(totals.edgeShared[k], totals.edgeTotal[k]) : -1;
    }
    evidence.runs = totals.dips.count;
    evidence.rowEnd = totals.rowEnd.AsColumnChange();
    evidence.rowMiddle = totals.rowMiddle.AsColumnChange();
    for (std::size_t slot = 0; slot < kRowClassSlots; ++slot) {
      const auto pairs = static_cast<double>(totals.classPairs[slot]);
      evidence.differenceByRowClass[slot] = pairs > 0 ? static_cast<double>(totals.classDifference[slot]) / pairs : -1;
      evidence.edgesByRowClass[slot] =
          pairs > 0 ? Recurrence(totals.classEdgeShared[slot], totals.classEdgeTotal[slot]) : -1;
    }
    if (totals.pairs[0] > 0) {
      evidence.copies = static_cast<double>(totals.copies.copies) / static_cast<double>(totals.pairs[0]);
    }
    if (totals.copies.edges > 0) {
      evidence.edgeCopies = static_cast<double>(totals.copies.edgeCopies) / static_cast<double>(totals.copies.edges);
    }
    if (totals.dips.count >= 2) {
      const double mean = totals.dips.Mean(), error = totals.dips.Error();
      evidence.dipScore = error > 0 ? mean / error : (mean > 0 ? 1e9 : 0);
    }
    return evidence;
  }

  PixelSource& source_;
  std::uint64_t pixels_;
  std::vector<std::uint64_t> widths_;
  std::vector<WidthTotals> totals_;
  std::unique_ptr<std::uint8_t[]> scratch_;
  std::unique_ptr<std::uint8_t[]> base_;
  std::vector<std::uint16_t> runChanges_;
  std::vector<std::uint16_t> spanChanges_;
  std::uint64_t baseCount_ = 0;
  MeanOfValues changes_;  // every change from a pixel to the next in the runs
  bool oneColour_ = true;
  bool haveColour_ = false;
  std::uint8_t colour_[kPixelBytes] = {};
};

}  // namespace

PictureEvidence MeasureEvidence(PixelSource& source) { return Measurer(source).Measure(); }

}  // namespace tarvo
