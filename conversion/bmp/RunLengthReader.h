#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bmp/BmpFormat.h"
#include "bmp/PixelReader.h"
#include "files/FileObject.h"

namespace tarvo {

// Reads the run-length pixels of an RLE8 or RLE4 file as 8-bit palette
// indices, top row first, a row at a time (in pieces where a row is longer
// than `maxPixels`). Such files store their rows bottom to top, so they are
// read from a file, not a pipe: the whole stream is checked first, noting
// where each row begins, so that a damaged one is refused before a pixel is
// given; then each row is decoded from where it begins. Every escape is
// followed: end of line, end of picture, and moves, whose skipped pixels
// take palette entry 0, as do the rows and the ends of rows the stream
// leaves out. Pixels a run puts in the row's padding are dropped.
class RunLengthReader {
 public:
  RunLengthReader(FileObject& input, const BmpFormat& format, std::size_t maxPixels);

  StoredPixels Next();

 private:
  // Where the stream's commands for a row begin, and at which column.
  struct RowStart {
    std::uint64_t row;  // counted from the bottom, as stored
    std::uint64_t offset;
    std::uint64_t column;
  };
  void Scan();
  void DecodeRow(const RowStart& start, std::uint64_t from, std::size_t count);

  FileObject& input_;
  const BmpFormat& format_;
  std::size_t maxPixels_;
  std::vector<RowStart> starts_;  // by row, bottom first
  std::string indices_;           // the piece given last
  std::uint64_t nextRow_ = 0;     // from the top
  std::uint64_t pieceDone_ = 0;   // pixels of that row given
};

}  // namespace tarvo
