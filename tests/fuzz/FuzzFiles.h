// Files for the fuzz targets that run whole conversions: one scratch folder
// per process, in $TARVO_FUZZ_SCRATCH or else in memory (/dev/shm) where
// there is one, removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::fuzz {

// The scratch folder, made on first use.
const std::string& ScratchFolder();

void WriteFile(const std::string& path, const std::string& bytes);
// The file's bytes; aborts when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);
// The names in `folder`, sorted.
std::vector<std::string> Entries(const std::string& folder);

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
