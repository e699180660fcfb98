// How a conversion fails: one error type for every failure, with its kind,
// a code, and the facts a front end needs to word it. The core never words a
// failure; the front ends' text library does.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "tarvo/BmpFacts.h"
#include "tarvo/PngFacts.h"
#include "tarvo/Refusal.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {

enum class FailureKind {
  kIo,            // a file operation failed: code() is its result code (ResultCodes.h)
  kNotAnInteger,  // subject() is a field text, or a colour pair as "$XX", that is no integer
  kRefused,       // the conversion will not run: code() is the Refusal
};

class Failure : public std::exception {
 public:
  static Failure Io(int code);
  static Failure NotAnInteger(std::string_view text);
  static Failure Refused(Refusal refusal, std::string_view subject = {});
  static Failure RefusedBmp(Refusal refusal, const BmpFacts& bmp);
  // Refuses a PNG file: `png.refusal`, with its chunk and offset.
  static Failure RefusedPng(const PngFacts& png);
  // Refuses a picture without a fourth byte, for the output at `outputPath`
  // where a file of `sizeThere` bytes (if any) stands.
  static Failure NoFourthByte(const BmpFacts& bmp, std::string_view outputPath,
                              std::optional<std::uint64_t> sizeThere);
  static Failure NoFourthByte(const PngFacts& png, std::string_view outputPath,
                              std::optional<std::uint64_t> sizeThere);
  // Refuses to guess a size the pixels do not make sure of.
  static Failure SizeUnsure(const SizeGuess& guess);

  FailureKind kind() const noexcept { return kind_; }
  int code() const noexcept { return code_; }
  Refusal refusal() const noexcept { return static_cast<Refusal>(code_); }
  const std::string& subject() const noexcept { return subject_; }
  const BmpFacts& bmp() const noexcept { return bmp_; }
  // What the PNG file's chunks say, where a PNG file is refused.
  const std::optional<PngFacts>& png() const noexcept { return png_; }
  const std::optional<std::uint64_t>& size() const noexcept { return size_; }
  const std::optional<SizeGuess>& sizeGuess() const noexcept { return sizeGuess_; }

  // Only names the type: the front ends' text library words a failure.
  const char* what() const noexcept override { return "tarvo::Failure"; }

 private:
  Failure(FailureKind kind, int code, std::string_view subject, const BmpFacts& bmp);

  FailureKind kind_;
  int code_;
  std::string subject_;
  BmpFacts bmp_;
  std::optional<PngFacts> png_;
  std::optional<std::uint64_t> size_;
  std::optional<SizeGuess> sizeGuess_;
};

}  // namespace tarvo
