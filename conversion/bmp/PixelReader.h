#pragma once

#include <cstddef>
#include <cstdint>

#include "bmp/BmpFormat.h"
#include "files/FileObject.h"

namespace tarvo {

// Reads a BMP file's pixels in the raw row order, top row first, a block at
// a time, whatever order the file stores its rows in. Rows stored top to
// bottom are read straight on, so a pipe serves as well as a file; rows
// stored bottom to top are read in blocks of rows from the end of a file.
class PixelReader {
 public:
  // `input` has been read up to `position` (its header); `format` is not
  // refused. `rows` is room for a block of rows as stored, before they are
  // turned, as large as the blocks asked for.
  PixelReader(FileObject& input, const BmpFormat& format, std::uint64_t position, char* rows);

  // Fills `block` with up to `capacity` bytes (a multiple of 4) of the next
  // pixels; returns how many, 0 after the last. A file that ends before its
  // pixels do is refused as truncated.
  std::size_t Next(char* block, std::size_t capacity);

 private:
  std::size_t NextInFileOrder(char* block, std::size_t capacity);
  std::size_t NextFromTheEnd(char* block, std::size_t capacity);
  void ReadAt(char* buffer, std::size_t count, std::uint64_t offset);

  FileObject& input_;
  const BmpFormat& format_;
  std::uint64_t position_;      // of the next byte BlockRead gives
  std::uint64_t pixelsLeft_;    // bytes, in file order
  std::uint64_t rowsLeft_;      // rows not yet given, from the end
  std::uint64_t rowDone_ = 0;   // bytes of the current row given, when a row exceeds a block
  char* rows_;
};

// Refuses a file that ended `pixelBytesRead` bytes into the pixels its
// header describes.
[[noreturn]] void ThrowTruncatedPixels(const BmpFormat& format, std::uint64_t pixelBytesRead);

}  // namespace tarvo
