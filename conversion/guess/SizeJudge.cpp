#include "guess/SizeJudge.h"

#include <algorithm>

namespace tarvo {
namespace {

double Depth(const WidthEvidence& width) {
  std::vector<double> around;
  for (std::size_t k = 1; k < kLagCount; ++k) {
    if (width.difference[k] >= 0) around.push_back(width.difference[k]);
  }
  if (around.empty() || width.difference[0] < 0) return 1;
  std::sort(around.begin(), around.end());
  const double middle = around[around.size() / 2];
  return middle > 0 ? width.difference[0] / middle : 1;
}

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
  const WidthEvidence* best = nullptr;
  for (const WidthEvidence& width : evidence.widths) {
    if (width.dipScore < 4) continue;
    if (!best || Depth(width) < Depth(*best)) best = &width;
  }
  if (!best || Depth(*best) > 0.7) {
    guess.doubt = SizeGuess::Doubt::kTooLittleEvidence;
    return guess;
  }
  guess.doubt = SizeGuess::Doubt::kNone;
  guess.size = {best->width, evidence.pixelCount / best->width};
  return guess;
}

SizeGuess GuessSizeOfPixels(PixelSource& source) { return JudgeSize(MeasureEvidence(source)); }

}  // namespace tarvo
