#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "png/ChunkReader.h"
#include "png/Inflater.h"
#include "png/PngFormat.h"
#include "png/SampleDecoder.h"

namespace tarvo::png {

// Gives a PNG file's picture as raw pixels (blue, green, red, alpha), one
// row at a time, top row first. A picture without interlacing streams:
// two rows of samples and one of raw pixels are all it holds. An
// interlaced picture has its last rows only in its last pass, so it is
// decoded whole into memory first.
class PngPixelReader {
 public:
  // The chunk reader stands in the first IDAT's data (ReadPngHeader).
  PngPixelReader(ChunkReader& chunks, PngFormat& format);

  // The next row, width x 4 bytes; null once every row has been given,
  // when the chunks after the pixels have been read up to IEND.
  const unsigned char* NextRow();

 private:
  // Reads and unfilters the next row of `pixels` pixels into scanline_
  // (after its filter byte), prior_ holding the row above.
  void ReadScanline(std::uint64_t pixels);
  void Decode(std::uint64_t pixels, unsigned char* raw);
  void DecodeInterlaced();

  PngFormat& format_;
  Inflater inflater_;
  SampleDecoder decoder_;
  std::size_t unit_;  // bytes of a pixel for the filters, at least 1
  std::vector<unsigned char> scanline_;  // filter byte, then the row's bytes
  std::vector<unsigned char> prior_;     // the same for the row above
  std::vector<unsigned char> raw_;       // a row of raw pixels
  std::unique_ptr<unsigned char[]> picture_;  // an interlaced picture, whole
  std::uint32_t nextRow_ = 0;
};

}  // namespace tarvo::png
