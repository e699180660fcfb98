// The failures a conversion can end with. Front ends show e.what() through
// ErrorBoxText(); nothing here prints.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvo {

// A field text that is not an integer (or a colour pair that is not two hex
// digits, which goes through the same parser).
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file operation that ended with a non-zero result code. The message is
// looked up from the code (IoErrorMessage).
class IoError : public std::runtime_error {
 public:
  explicit IoError(int code);
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// A conversion that we refuse to run because it would write a wrong file or
// destroy the user's input (output is the input, picture too large for a BMP,
// replacement colour too short). No file has been written when it is raised,
// except an output that was already created and is left empty.
class RefusedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarvo
