/*
 * Maps result codes to message texts, and defines IoError's constructor, which fixes what() to
 * that text while code() keeps the number.
 */
#include "IoErrorMessage.h"

#include "Errors.h"
#include "ResultCodes.h"

namespace tarvo {

std::string IoErrorMessage(int code) {
  switch (code) {
    case result::kFileNotFound: return "File not found";
    case result::kPathNotFound: return "Invalid filename";
    case result::kTooManyOpenFiles: return "Too many open files";
    case result::kAccessDenied: return "File access denied";
    case result::kReadBeyondEnd: return "Read beyond end of file";
    case result::kDiskFullRtl: return "Disk full";
    case result::kInvalidNumericInput: return "Invalid numeric input";
    // Codes without a text of their own show the number, such as "I/O error 103" for a file that
    // is not open.
    default: return "I/O error " + std::to_string(code);
  }
}

IoError::IoError(int code) : std::runtime_error(IoErrorMessage(code)), code_(code) {}

}  // namespace tarvo
