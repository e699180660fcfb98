/*
 * Builds failures through named factories that share one constructor. What the code means depends
 * on the kind: a file operation's result code for kIo, a Refusal cast to int for kRefused, and an
 * unused 0 for kNotAnInteger. Facts the constructor does not take are set on the finished object
 * before it is returned.
 */
#include "tarvo/Failure.h"

namespace tarvo {

Failure::Failure(FailureKind kind, int code, std::string_view subject, const BmpFacts& bmp)
    : kind_(kind), code_(code), subject_(subject), bmp_(bmp) {}

Failure Failure::Io(int code) { return Failure(FailureKind::kIo, code, {}, {}); }

Failure Failure::NotAnInteger(std::string_view text) { return Failure(FailureKind::kNotAnInteger, 0, text, {}); }

Failure Failure::Refused(Refusal refusal, std::string_view subject) {
  return Failure(FailureKind::kRefused, static_cast<int>(refusal), subject, {});
}

Failure Failure::RefusedBmp(Refusal refusal, const BmpFacts& bmp) {
  return Failure(FailureKind::kRefused, static_cast<int>(refusal), {}, bmp);
}

Failure Failure::NoFourthByte(const BmpFacts& bmp, std::string_view outputPath,
                              std::optional<std::uint64_t> sizeThere) {
  Failure failure(FailureKind::kRefused, static_cast<int>(Refusal::kNoFourthByte), outputPath, bmp);
  // Stays empty when no file was measured, which keeps that case apart from a file of size 0.
  failure.size_ = sizeThere;
  return failure;
}

Failure Failure::RefusedPng(const PngFacts& png) {
  // The code is taken from the facts themselves, so the two cannot disagree.
  Failure failure(FailureKind::kRefused, static_cast<int>(png.refusal), {}, {});
  failure.png_ = png;
  return failure;
}

Failure Failure::NoFourthByte(const PngFacts& png, std::string_view outputPath,
                              std::optional<std::uint64_t> sizeThere) {
  // Unlike RefusedPng, this sets the refusal itself, whatever png.refusal holds.
  Failure failure(FailureKind::kRefused, static_cast<int>(Refusal::kNoFourthByte), outputPath, {});
  failure.png_ = png;
  failure.size_ = sizeThere;
  return failure;
}

Failure Failure::SizeUnsure(const SizeGuess& guess) {
  Failure failure(FailureKind::kRefused, static_cast<int>(Refusal::kSizeUnsure), {}, {});
  failure.sizeGuess_ = guess;
  return failure;
}

}  // namespace tarvo
