#include "FuzzInput.h"

#include <algorithm>

namespace tarvo::fuzz {

std::string Stretch(const std::string& pattern, std::size_t size) {
  if (pattern.empty()) return {};
  std::string bytes = pattern.substr(0, size);
  bytes.reserve(size);
  // Doubling what is there: a few copies rather than one a pattern.
  while (bytes.size() < size) bytes.append(bytes, 0, std::min(bytes.size(), size - bytes.size()));
  return bytes;
}

std::string InputBytes::Take(std::size_t count) {
  const std::size_t available = std::min(count, size_ - at_);
  std::string bytes(reinterpret_cast<const char*>(data_ + at_), available);
  at_ += available;
  return bytes;
}

}  // namespace tarvo::fuzz
