// Reading a fuzz input as the fields of a test case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo::fuzz {

// `pattern` repeated and cut to `size` bytes (empty when the pattern is):
// small fuzz inputs stretched over block boundaries.
std::string Stretch(const std::string& pattern, std::size_t size);

// Reads fuzz input bytes front to back; past the end it gives zeros.
class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Take(std::size_t count);
  std::string Rest() { return Take(size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace tarvo::fuzz
