// How a conversion fails: one error type for every failure, with its kind,
// a code, and the facts a front end needs to word it. The core never words a
// failure; the front ends' text library does.
#pragma once

#include <exception>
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
  kBitsPerPixel,          // not 32 bits a pixel
  kCompressed,            // a compression other than none or colour masks
  kMasksTruncated,        // the file ends inside the masks after its header
  kMasksNotWholeBytes,    // colour masks that do not each cover a whole byte of their own
  kNoPicture,             // a width or height that describes no picture
  kPixelsInsideHeader,    // a pixel offset inside the header
  kPixelsTruncated,       // the file is shorter than the pixels its header describes
  kPixelsEndEarly,        // the file ended while its pixels were read (pixelBytesRead)
  kBottomUpFromPipe,      // rows stored bottom to top, given through a pipe
};

class Failure : public std::exception {
 public:
  static Failure Io(int code);
  static Failure NotAnInteger(std::string_view text);
  static Failure Refused(Refusal refusal, std::string_view subject = {});
  static Failure RefusedBmp(Refusal refusal, const BmpFacts& bmp);

  FailureKind kind() const noexcept { return kind_; }
  int code() const noexcept { return code_; }
  Refusal refusal() const noexcept { return static_cast<Refusal>(code_); }
  const std::string& subject() const noexcept { return subject_; }
  const BmpFacts& bmp() const noexcept { return bmp_; }

  // Only names the type: the front ends' text library words a failure.
  const char* what() const noexcept override { return "tarvo::Failure"; }

 private:
  Failure(FailureKind kind, int code, std::string_view subject, const BmpFacts& bmp);

  FailureKind kind_;
  int code_;
  std::string subject_;
  BmpFacts bmp_;
};

}  // namespace tarvo
