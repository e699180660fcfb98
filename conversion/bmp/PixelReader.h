#pragma once

#include <cstddef>
#include <cstdint>

#include "bmp/BmpFormat.h"
#include "bmp/PixelDecoder.h"
#include "files/FileObject.h"

namespace tarvo {

// Stored pixels of one row, `pixels` of them in the bytes from `bytes` on.
struct StoredPixels {
  const char* bytes = nullptr;
  std::size_t pixels = 0;  // 0: the picture is done
};

// Reads an uncompressed BMP file's stored pixels in the raw row order, top
// row first, whatever order the file stores its rows in: whole rows without
// their padding, or pieces of a row where a row is longer than a read. Rows
// stored top to bottom are read straight on, so a pipe serves as well as a
// file; rows stored bottom to top are read in blocks of rows from the end
// of a file. A file that ends before its pixels do is refused as truncated.
class PixelReader {
 public:
  // `input` has been read up to `position` (its header); `format` is not
  // refused. Reads go into `buffer`, `capacity` bytes; no piece holds more
  // than `maxPixels` pixels.
  PixelReader(FileObject& input, const BmpFormat& format, const PixelDecoder& decoder, std::uint64_t position,
              char* buffer, std::size_t capacity, std::size_t maxPixels);

  StoredPixels Next();
  // For pixels stored as raw pixels top row first (kRawWords, not
  // bottom-up), whose rows have no padding: the next run of them, as many
  // as one read gives, from the start of the buffer.
  StoredPixels NextRun();

 private:
  bool WholeRows() const;
  void ReadRows();
  StoredPixels NextPiece();
  void ReadInFileOrder(char* into, std::size_t count);
  void SkipInFileOrder(std::uint64_t count);
  void ReadAt(char* into, std::size_t count, std::uint64_t offset);
  std::uint64_t RowOffset(std::uint64_t rowFromTop) const;

  FileObject& input_;
  const BmpFormat& format_;
  const PixelDecoder& decoder_;
  std::uint64_t position_;  // of the next byte BlockRead gives
  char* buffer_;
  std::size_t capacity_;
  std::size_t maxPixels_;
  std::uint64_t rowPixels_;    // pixels a row
  std::uint64_t rowStored_;    // bytes of a row's pixels, without the padding
  std::uint64_t nextRow_ = 0;  // from the top
  // Whole rows read and not yet given: `buffered_` of them, the next at
  // `bufferedAt_` in the buffer, going down or (read from the end) up.
  std::uint64_t buffered_ = 0;
  std::size_t bufferedAt_ = 0;
  std::uint64_t pieceDone_ = 0;  // pixels of the current row given, when a row comes in pieces
};

// Refuses a file that ended `pixelBytesRead` bytes into the pixels its
// header describes.
[[noreturn]] void ThrowTruncatedPixels(const BmpFormat& format, std::uint64_t pixelBytesRead);

}  // namespace tarvo
