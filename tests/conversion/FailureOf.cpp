#include "FailureOf.h"

#include "tarvo/ResultCodes.h"

namespace tarvo {
namespace {

const char* NameOf(Refusal refusal) {
  switch (refusal) {
    case Refusal::kOutputIsInput: return "kOutputIsInput";
    case Refusal::kPictureTooLarge: return "kPictureTooLarge";
    case Refusal::kReplacementTooShort: return "kReplacementTooShort";
    case Refusal::kNoTemporaryName: return "kNoTemporaryName";
    case Refusal::kEmptyFile: return "kEmptyFile";
    case Refusal::kNotBmp: return "kNotBmp";
    case Refusal::kHeaderTruncated: return "kHeaderTruncated";
    case Refusal::kOs2Header: return "kOs2Header";
    case Refusal::kUnknownHeaderSize: return "kUnknownHeaderSize";
    case Refusal::kPlanes: return "kPlanes";
    case Refusal::kEmbeddedImage: return "kEmbeddedImage";
    case Refusal::kBitsPerPixel: return "kBitsPerPixel";
    case Refusal::kCompressed: return "kCompressed";
    case Refusal::kMasksTruncated: return "kMasksTruncated";
    case Refusal::kMasksNotWholeBytes: return "kMasksNotWholeBytes";
    case Refusal::kMasksNotContiguous: return "kMasksNotContiguous";
    case Refusal::kNoPicture: return "kNoPicture";
    case Refusal::kRunLengthTopDown: return "kRunLengthTopDown";
    case Refusal::kPixelsInsideHeader: return "kPixelsInsideHeader";
    case Refusal::kPaletteTruncated: return "kPaletteTruncated";
    case Refusal::kPixelsTruncated: return "kPixelsTruncated";
    case Refusal::kBottomUpFromPipe: return "kBottomUpFromPipe";
    case Refusal::kPixelsEndEarly: return "kPixelsEndEarly";
    case Refusal::kRunLengthEndsEarly: return "kRunLengthEndsEarly";
    case Refusal::kRunPastPicture: return "kRunPastPicture";
    case Refusal::kPaletteIndex: return "kPaletteIndex";
    case Refusal::kNoFourthByte: return "kNoFourthByte";
    case Refusal::kPngSignature: return "kPngSignature";
    case Refusal::kPngCrc: return "kPngCrc";
    case Refusal::kPngTruncated: return "kPngTruncated";
    case Refusal::kPngHeaderOutOfRange: return "kPngHeaderOutOfRange";
    case Refusal::kPngTooLarge: return "kPngTooLarge";
    case Refusal::kPngChunkMissing: return "kPngChunkMissing";
    case Refusal::kPngChunkMisplaced: return "kPngChunkMisplaced";
    case Refusal::kPngChunkLength: return "kPngChunkLength";
    case Refusal::kPngUnknownCritical: return "kPngUnknownCritical";
    case Refusal::kPngZlib: return "kPngZlib";
    case Refusal::kPngPaletteIndex: return "kPngPaletteIndex";
    case Refusal::kPngNoPicture: return "kPngNoPicture";
    case Refusal::kSizeUnsure: return "kSizeUnsure";
  }
  return nullptr;
}

// The name of a result code the core raises or maps to, if it has one.
const char* ResultCodeName(int code) {
  switch (code) {
    case result::kCloseRefused: return "kCloseRefused";
    case result::kFileNotFound: return "kFileNotFound";
    case result::kPathNotFound: return "kPathNotFound";
    case result::kTooManyOpenFiles: return "kTooManyOpenFiles";
    case result::kAccessDenied: return "kAccessDenied";
    case result::kInvalidHandle: return "kInvalidHandle";
    case result::kSharingViolation: return "kSharingViolation";
    case result::kNotOpen: return "kNotOpen";
    case result::kDiskFull: return "kDiskFull";
    case result::kInvalidName: return "kInvalidName";
    case result::kNameTooLong: return "kNameTooLong";
    default: return nullptr;
  }
}

}  // namespace

void PrintTo(Outcome outcome, std::ostream* out) {
  switch (outcome) {
    case Outcome::kHeaderAdded: *out << "kHeaderAdded"; return;
    case Outcome::kSizeMismatch: *out << "kSizeMismatch"; return;
    case Outcome::kHeaderRemoved: *out << "kHeaderRemoved"; return;
  }
  *out << "Outcome " << static_cast<int>(outcome);
}

void PrintTo(Refusal refusal, std::ostream* out) {
  if (const char* name = NameOf(refusal)) {
    *out << name;
  } else {
    *out << "Refusal " << static_cast<int>(refusal);
  }
}

void PrintTo(FailureKind kind, std::ostream* out) {
  switch (kind) {
    case FailureKind::kIo: *out << "kIo"; return;
    case FailureKind::kNotAnInteger: *out << "kNotAnInteger"; return;
    case FailureKind::kRefused: *out << "kRefused"; return;
  }
  *out << "FailureKind " << static_cast<int>(kind);
}

namespace testing {

FailureValue ValueOf(const Failure& failure) { return {failure.kind(), failure.code(), failure.subject()}; }

FailureValue IoFailure(int code) { return ValueOf(Failure::Io(code)); }

FailureValue NotAnInteger(std::string text) { return ValueOf(Failure::NotAnInteger(text)); }

FailureValue Refused(Refusal refusal, std::string subject) { return ValueOf(Failure::Refused(refusal, subject)); }

void PrintTo(const FailureValue& failure, std::ostream* out) {
  switch (failure.kind) {
    case FailureKind::kIo:
      *out << "I/O failure " << failure.code;
      if (const char* name = ResultCodeName(failure.code)) *out << " (" << name << ")";
      break;
    case FailureKind::kNotAnInteger:
      *out << "not an integer";
      break;
    case FailureKind::kRefused:
      *out << "refused ";
      tarvo::PrintTo(static_cast<Refusal>(failure.code), out);
      break;
    default:
      tarvo::PrintTo(failure.kind, out);
      *out << " " << failure.code;
  }
  if (!failure.subject.empty() || failure.kind == FailureKind::kNotAnInteger) {
    *out << ": \"" << failure.subject << '"';
  }
}

}  // namespace testing
}  // namespace tarvo
