#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bmp/BmpFormat.h"
#include "bmp/PixelReader.h"
#include "files/FileObject.h"

namespace tarvo {

// Where each row's commands begin in a run-length stream, and where the
// stream ends, as following it the whole way found.
struct RunLengthLayout {
  struct RowStart {
    std::uint64_t row;  // counted from the bottom, as stored
    std::uint64_t offset;
    std::uint64_t column;
  };
  std::vector<RowStart> starts;  // by row, bottom first
  std::uint64_t end = 0;         // the offset after the end-of-picture escape
};

// Follows the run-length stream of an RLE8 or RLE4 file from its pixel
// offset to its end-of-picture escape, refusing a run or a move past the
// picture (kRunPastPicture) and a stream that ends before that escape
// (kRunLengthEndsEarly), and notes where each row begins. A run may reach
// into the row's padding to 4 bytes (some encoders write the padding as
// pixels). Such files store their rows bottom to top, so they are read from
// a file, not a pipe.
RunLengthLayout FollowRunLength(FileObject& input, const BmpFormat& format);

class RunLengthCommands;

// Reads the run-length pixels of a file that FollowRunLength let through as
// 8-bit palette indices, top row first, a row at a time (in pieces where a
// row is longer than `maxPixels`), each row decoded from where it begins.
// Moves skip pixels, which take palette entry 0, as do the rows and the
// ends of rows the stream leaves out; pixels a run puts in the row's
// padding are dropped.
class RunLengthReader {
 public:
  RunLengthReader(FileObject& input, const BmpFormat& format, const RunLengthLayout& layout, std::size_t maxPixels);
  ~RunLengthReader();

  StoredPixels Next();

 private:
  void DecodeRow(const RunLengthLayout::RowStart& start, std::uint64_t from, std::size_t count);

  const BmpFormat& format_;
  const RunLengthLayout& layout_;
  std::size_t maxPixels_;
  std::unique_ptr<RunLengthCommands> commands_;
  std::string indices_;          // the piece given last
  std::uint64_t nextRow_ = 0;    // from the top
  std::uint64_t pieceDone_ = 0;  // pixels of that row given
};

}  // namespace tarvo
