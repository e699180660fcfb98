// Where the size guess reads pixels: a picture held in memory, or a file
// read at offsets. The measures on pixels (SizeEvidence) see only this, so
// they run the same on a test's buffer as on a 256 MiB file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tarvo/Layouts.h"

namespace tarvo {

class PixelSource {
 public:
  virtual ~PixelSource() = default;
  virtual std::uint64_t PixelCount() const = 0;
  // Pixels [first, first + count), which lie inside the picture: either the
  // source's own memory or `scratch` (room for `count` pixels) filled.
  virtual const std::uint8_t* Pixels(std::uint64_t first, std::size_t count, std::uint8_t* scratch) = 0;
};

// A whole picture in memory; a partial pixel at the end is left out.
class MemoryPixels final : public PixelSource {
 public:
  explicit MemoryPixels(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t PixelCount() const override { return bytes_.size() / kBytesPerPixel; }
  const std::uint8_t* Pixels(std::uint64_t first, std::size_t, std::uint8_t*) override {
    return bytes_.data() + first * kBytesPerPixel;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace tarvo
