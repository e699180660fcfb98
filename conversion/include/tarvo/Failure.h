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

namespace tarvo {

enum class FailureKind {
  kIo,            // a file operation failed: code() is its result code (ResultCodes.h)
  kNotAnInteger,  // subject() is a field text, or a colour pair as "$XX", that is no integer
  kRefused,       // the conversion will not run: code() is the Refusal
};

// Why a conversion is refused. Nothing has been written when it is raised.
enum class Refusal {
  // The output.
  kOutputIsInput = 1,    // subject(): the output path, which designates the input file
  kPictureTooLarge,      // more pixel bytes than a BMP's 32-bit size fields hold
  kReplacementTooShort,  // subject(): a replacement colour text of fewer than three bytes
  kNoTemporaryName,      // every temporary name tried in the output folder was taken
  // The BMP file; bmp() holds what its header says.
  kEmptyFile,
  kNotBmp,                // no "BM" in front
  kHeaderTruncated,       // the file ends inside its header
  kOs2Header,             // an OS/2 information header
  kUnknownHeaderSize,     // an information header size no BMP version has
  kPlanes,                // not one colour plane
  kEmbeddedImage,         // a JPEG or PNG picture inside
  kBitsPerPixel,          // a number of bits a pixel no BMP file has
  kCompressed,            // a compression this number of bits does not take
  kMasksTruncated,        // the file ends inside the masks after its header
  kMasksNotWholeBytes,    // 32 bits: colour masks that do not each cover a whole byte of their own
  kMasksNotContiguous,    // 16 bits: colour masks that are not each one run of bits of their own
  kNoPicture,             // a width or height that describes no picture
  kRunLengthTopDown,      // run-length pixels with rows stored top to bottom
  kPixelsInsideHeader,    // a pixel offset inside the header
  kPaletteTruncated,      // the file ends inside its palette
  kPixelsTruncated,       // the file is shorter than the pixels its header describes
  kPixelsEndEarly,        // the file ended while its pixels were read (pixelBytesRead)
  kRunLengthEndsEarly,    // the run-length pixels end before the picture does
  kRunPastPicture,        // a run or a move of the run-length pixels goes past the picture
  kPaletteIndex,          // a pixel names a colour beyond the palette (paletteIndex)
  kBottomUpFromPipe,      // rows stored bottom to top, given through a pipe
  kNoFourthByte,          // the picture has no fourth byte and nothing gives it; subject(): the output
                          // path, size(): the size of the file there, if any
};

class Failure : public std::exception {
 public:
  static Failure Io(int code);
  static Failure NotAnInteger(std::string_view text);
  static Failure Refused(Refusal refusal, std::string_view subject = {});
  static Failure RefusedBmp(Refusal refusal, const BmpFacts& bmp);
  // Refuses a picture without a fourth byte, for the output at `outputPath`
  // where a file of `sizeThere` bytes (if any) stands.
  static Failure NoFourthByte(const BmpFacts& bmp, std::string_view outputPath,
                              std::optional<std::uint64_t> sizeThere);

  FailureKind kind() const noexcept { return kind_; }
  int code() const noexcept { return code_; }
  Refusal refusal() const noexcept { return static_cast<Refusal>(code_); }
  const std::string& subject() const noexcept { return subject_; }
  const BmpFacts& bmp() const noexcept { return bmp_; }
  const std::optional<std::uint64_t>& size() const noexcept { return size_; }

  // Only names the type: the front ends' text library words a failure.
  const char* what() const noexcept override { return "tarvo::Failure"; }

 private:
  Failure(FailureKind kind, int code, std::string_view subject, const BmpFacts& bmp);

  FailureKind kind_;
  int code_;
  std::string subject_;
  BmpFacts bmp_;
  std::optional<std::uint64_t> size_;
};

}  // namespace tarvo
