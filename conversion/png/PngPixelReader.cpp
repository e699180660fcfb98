/*
 * Turns inflated scanlines into raw pixel rows: ReadScanline inflates and unfilters a row, Decode
 * converts its samples, and NextRow hands out the result. The two steps share prior_, so Decode
 * must follow ReadScanline directly. An interlaced picture goes through the same steps in the
 * constructor, which can therefore already refuse the file, and NextRow then only walks through
 * picture_.
 */
#include "png/PngPixelReader.h"

#include <algorithm>
#include <cstring>

#include "png/Adam7.h"
#include "png/PngLayout.h"
#include "png/Unfilter.h"
#include "tarvo/Layouts.h"

namespace tarvo::png {

PngPixelReader::PngPixelReader(ChunkReader& chunks, PngFormat& format)
    : format_(format), inflater_(chunks, format), decoder_(format),
      unit_(std::max(1u, format.BitsPerPixel() / 8)) {
  const std::size_t rowBytes = format.RowBytes(format.width);
  scanline_.resize(rowBytes + 1);
  // Starts as zeros, which is what the filters take as the row above the first.
  prior_.resize(rowBytes + 1);
  if (format.Interlaced()) {
    picture_.reset(new unsigned char[format.rawBytes]);
    DecodeInterlaced();
  } else {
    raw_.resize(std::size_t{format.width} * kBytesPerPixel);
  }
}

void PngPixelReader::ReadScanline(std::uint64_t pixels) {
  const std::size_t bytes = format_.RowBytes(pixels);
  inflater_.Read(scanline_.data(), bytes + 1);
  if (!Unfilter(scanline_[0], scanline_.data() + 1, prior_.data() + 1, bytes, unit_)) {
    inflater_.RefuseData(Refusal::kPngZlib);  // the pixels inflate to something no writer makes
  }
  scanline_.swap(prior_);  // the row just read is the next one's prior
}

void PngPixelReader::Decode(std::uint64_t pixels, unsigned char* raw) {
  // Reads prior_, not scanline_, because ReadScanline has just swapped them.
  if (const std::optional<std::uint32_t> index = decoder_.Decode(prior_.data() + 1, pixels, raw)) {
    format_.paletteIndex = *index;
    inflater_.RefuseData(Refusal::kPngPaletteIndex);
  }
}

void PngPixelReader::DecodeInterlaced() {
  const std::size_t rowSize = std::size_t{format_.width} * kBytesPerPixel;
  std::vector<unsigned char> passRow(rowSize);
  for (const Adam7Pass& pass : kAdam7) {
    const std::uint32_t width = pass.Width(format_.width);
    const std::uint32_t height = pass.Height(format_.height);
    if (width == 0 || height == 0) continue;  // an empty pass has no rows, not even filter bytes
    // Each pass is filtered as a picture of its own, so the last row of the pass before must not
    // serve as its prior row.
    std::fill(prior_.begin(), prior_.end(), 0);
    for (std::uint32_t y = 0; y < height; ++y) {
      ReadScanline(width);
      Decode(width, passRow.data());
      // In the fourth pass {2, 0, 4, 4}, the pixel at x = 1, y = 1 lands in column 6 of row 4.
      unsigned char* row = picture_.get() + (std::size_t{pass.startY} + std::size_t{y} * pass.stepY) * rowSize;
      for (std::uint32_t x = 0; x < width; ++x) {
        std::memcpy(row + (std::size_t{pass.startX} + std::size_t{x} * pass.stepX) * kBytesPerPixel,
                    passRow.data() + std::size_t{x} * kBytesPerPixel, kBytesPerPixel);
      }
    }
  }
  inflater_.Finish();
}

const unsigned char* PngPixelReader::NextRow() {
  if (nextRow_ == format_.height) return nullptr;
  const std::uint32_t row = nextRow_++;
  if (picture_) return picture_.get() + std::size_t{row} * format_.width * kBytesPerPixel;
  ReadScanline(format_.width);
  Decode(format_.width, raw_.data());
  // Runs before the last row is given out, so damage in the chunks after the pixels is thrown in
  // place of that row.
  if (nextRow_ == format_.height) inflater_.Finish();
  return raw_.data();
}

}  // namespace tarvo::png
