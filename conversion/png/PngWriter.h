#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/OutputFile.h"

namespace tarvo::png {

// Writes raw pixels as a PNG, row by row: the signature, IHDR (8 bits a
// sample, RGB with alpha or RGB alone, no interlacing), the rows filtered
// and deflated into IDAT chunks, IEND. Nothing else: no time or text, so
// the same pixels always give the same file.
class PngWriter {
 public:
  // `alpha`: the fourth bytes become the alpha; else they are left out.
  PngWriter(OutputFile& output, std::uint32_t width, std::uint32_t height, bool alpha);
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // The next row, top first: width raw pixels (blue, green, red, fourth byte).
  void Row(const char* raw);
  // After the last row: the rest of the stream, and IEND.
  void Finish();

 private:
  void Deflate(const unsigned char* bytes, std::size_t count, int flush);
  void WriteChunk(const char* type, const unsigned char* data, std::size_t count);

  struct Stream;
  OutputFile& output_;
  std::uint32_t width_;
  bool alpha_;
  std::unique_ptr<Stream> stream_;
  std::vector<unsigned char> row_;       // the row as PNG samples
  std::vector<unsigned char> prior_;     // the row above, or zeros
  std::vector<unsigned char> filtered_;  // filter byte and filtered row
  std::vector<unsigned char> idat_;      // deflated bytes not yet written
};

}  // namespace tarvo::png
