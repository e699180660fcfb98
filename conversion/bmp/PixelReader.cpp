#include "bmp/PixelReader.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

PixelReader::PixelReader(FileObject& input, const BmpFormat& format, std::uint64_t position, char* rows)
    : input_(input), format_(format), position_(position), pixelsLeft_(format.PixelBytes()),
      rowsLeft_(format.rows), rows_(rows) {}

std::size_t PixelReader::Next(char* block, std::size_t capacity) {
  return format_.bottomUp ? NextFromTheEnd(block, capacity) : NextInFileOrder(block, capacity);
}

std::size_t PixelReader::NextInFileOrder(char* block, std::size_t capacity) {
  // Whatever lies between the header and the pixels (a colour table, a gap)
  // is read past, since a pipe cannot skip it.
  while (position_ < format_.pixelOffset) {
    const std::size_t skip = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, format_.pixelOffset - position_));
    const std::size_t got = input_.BlockRead(block, skip);
    if (got == 0) ThrowTruncatedPixels(format_, 0);
    position_ += got;
  }
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, pixelsLeft_));
  // Reads are repeated until the block is full: a pipe gives what it has.
  for (std::size_t filled = 0; filled < want;) {
    const std::size_t got = input_.BlockRead(block + filled, want - filled);
    if (got == 0) ThrowTruncatedPixels(format_, format_.PixelBytes() - pixelsLeft_ + filled);
    filled += got;
  }
  pixelsLeft_ -= want;
  position_ += want;
  return want;
}

std::size_t PixelReader::NextFromTheEnd(char* block, std::size_t capacity) {
  if (rowsLeft_ == 0) return 0;
  const std::uint64_t rowBytes = format_.rowBytes;
  if (rowBytes <= capacity) {
    // As many whole rows as fit, read in one go from below the rows given
    // so far, then put top row first.
    const std::uint64_t count = std::min<std::uint64_t>(capacity / rowBytes, rowsLeft_);
    const auto bytes = static_cast<std::size_t>(count * rowBytes);
    ReadAt(rows_, bytes, format_.pixelOffset + (rowsLeft_ - count) * rowBytes);
    const auto row = static_cast<std::size_t>(rowBytes);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(block + i * row, rows_ + (count - 1 - i) * row, row);
    rowsLeft_ -= count;
    return bytes;
  }
  // A row longer than a block: the rows from the last, each in pieces from its start.
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, rowBytes - rowDone_));
  ReadAt(block, want, format_.pixelOffset + (rowsLeft_ - 1) * rowBytes + rowDone_);
  rowDone_ += want;
  if (rowDone_ == rowBytes) {
    rowDone_ = 0;
    --rowsLeft_;
  }
  return want;
}

void PixelReader::ReadAt(char* buffer, std::size_t count, std::uint64_t offset) {
  for (std::size_t filled = 0; filled < count;) {
    const std::size_t got = input_.BlockReadAt(buffer + filled, count - filled, offset + filled);
    if (got == 0) ThrowTruncatedPixels(format_, offset + filled - format_.pixelOffset);
    filled += got;
  }
}

void ThrowTruncatedPixels(const BmpFormat& format, std::uint64_t pixelBytesRead) {
  BmpFacts facts = format;
  facts.pixelBytesRead = pixelBytesRead;
  throw Failure::RefusedBmp(Refusal::kPixelsEndEarly, facts);
}

}  // namespace tarvo
