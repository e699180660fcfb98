#include "bmp/PixelReader.h"

#include <algorithm>

namespace tarvo {

PixelReader::PixelReader(FileObject& input, const BmpFormat& format, const PixelDecoder& decoder,
                         std::uint64_t position, char* buffer, std::size_t capacity, std::size_t maxPixels)
    : input_(input), format_(format), decoder_(decoder), position_(position), buffer_(buffer), capacity_(capacity),
      maxPixels_(maxPixels), rowPixels_(format.RawRowBytes() / 4), rowStored_(decoder.StoredBytes(rowPixels_)) {}

bool PixelReader::WholeRows() const { return rowPixels_ <= maxPixels_ && format_.rowBytes <= capacity_; }

StoredPixels PixelReader::Next() {
  if (!WholeRows()) return NextPiece();
  if (buffered_ == 0) {
    if (nextRow_ == format_.rows) return {};
    ReadRows();
  }
  const StoredPixels row{buffer_ + bufferedAt_, static_cast<std::size_t>(rowPixels_)};
  const auto step = static_cast<std::size_t>(format_.rowBytes);
  if (--buffered_ > 0) bufferedAt_ = format_.bottomUp ? bufferedAt_ - step : bufferedAt_ + step;
  ++nextRow_;
  return row;
}

StoredPixels PixelReader::NextRun() {
  if (!WholeRows()) return NextPiece();
  if (nextRow_ == format_.rows) return {};
  ReadRows();
  const StoredPixels run{buffer_, static_cast<std::size_t>(buffered_ * rowPixels_)};
  nextRow_ += buffered_;
  buffered_ = 0;
  return run;
}

// As many whole rows as fit: in file order, or the rows below those given
// so far, read in one go from the end and given from the last of them.
void PixelReader::ReadRows() {
  const std::uint64_t count = std::min<std::uint64_t>(capacity_ / format_.rowBytes, format_.rows - nextRow_);
  const auto bytes = static_cast<std::size_t>(count * format_.rowBytes);
  if (format_.bottomUp) {
    ReadAt(buffer_, bytes, RowOffset(nextRow_ + count - 1));
    bufferedAt_ = bytes - static_cast<std::size_t>(format_.rowBytes);
  } else {
    ReadInFileOrder(buffer_, bytes);
    bufferedAt_ = 0;
  }
  buffered_ = count;
}

// A row longer than a read: its pixels in pieces from its start, each a
// whole number of bytes.
StoredPixels PixelReader::NextPiece() {
  if (nextRow_ == format_.rows) return {};
  if (pieceDone_ == 0 && nextRow_ > 0 && !format_.bottomUp) SkipInFileOrder(format_.rowBytes - rowStored_);
  const std::size_t group = decoder_.GroupPixels();
  const std::size_t most = std::min(maxPixels_, capacity_ / decoder_.GroupBytes() * group) / group * group;
  const auto pixels = static_cast<std::size_t>(std::min<std::uint64_t>(most, rowPixels_ - pieceDone_));
  const std::uint64_t from = decoder_.StoredBytes(pieceDone_);
  const auto bytes = static_cast<std::size_t>(decoder_.StoredBytes(pieceDone_ + pixels) - from);
  if (format_.bottomUp) {
    ReadAt(buffer_, bytes, RowOffset(nextRow_) + from);
  } else {
    ReadInFileOrder(buffer_, bytes);
  }
  pieceDone_ += pixels;
  if (pieceDone_ == rowPixels_) {
    pieceDone_ = 0;
    ++nextRow_;
  }
  return {buffer_, pixels};
}

std::uint64_t PixelReader::RowOffset(std::uint64_t rowFromTop) const {
  const std::uint64_t stored = format_.bottomUp ? format_.rows - 1 - rowFromTop : rowFromTop;
  return format_.pixelOffset + stored * format_.rowBytes;
}

// Reads are repeated until all bytes are there: a pipe gives what it has.
// Whatever lies between the header and the pixels (a colour table, a gap)
// is read past first, since a pipe cannot skip it.
void PixelReader::ReadInFileOrder(char* into, std::size_t count) {
  if (position_ < format_.pixelOffset) SkipInFileOrder(format_.pixelOffset - position_);
  for (std::size_t filled = 0; filled < count;) {
    const std::size_t got = input_.BlockRead(into + filled, count - filled);
    if (got == 0) ThrowTruncatedPixels(format_, position_ + filled - format_.pixelOffset);
    filled += got;
  }
  position_ += count;
}

void PixelReader::SkipInFileOrder(std::uint64_t count) {
  while (count > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity_, count));
    const std::size_t got = input_.BlockRead(buffer_, want);
    if (got == 0) {
      ThrowTruncatedPixels(format_, position_ > format_.pixelOffset ? position_ - format_.pixelOffset : 0);
    }
    position_ += got;
    count -= got;
  }
}

void PixelReader::ReadAt(char* into, std::size_t count, std::uint64_t offset) {
  for (std::size_t filled = 0; filled < count;) {
    const std::size_t got = input_.BlockReadAt(into + filled, count - filled, offset + filled);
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
