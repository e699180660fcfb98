#include "bmp/RunLengthReader.h"

#include <algorithm>
#include <optional>

namespace tarvo {
namespace {

// The stream's escapes: a zero count, then one of these.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfPicture = 1;
constexpr std::uint8_t kMove = 2;
constexpr std::size_t kStreamBuffer = 64 * 1024;

// The file's bytes from an offset on, one at a time, through a buffer.
class StreamBytes {
 public:
  StreamBytes(FileObject& input, std::uint64_t offset) : input_(input), offset_(offset), buffer_(kStreamBuffer) {}

  // The next byte; none at the end of the file.
  std::optional<std::uint8_t> Next() {
    if (at_ == size_) {
      offset_ += size_;
      at_ = 0;
      size_ = input_.BlockReadAt(buffer_.data(), buffer_.size(), offset_);
      if (size_ == 0) return std::nullopt;
    }
    return static_cast<std::uint8_t>(buffer_[at_++]);
  }
  std::uint64_t Offset() const { return offset_ + at_; }

 private:
  FileObject& input_;
  std::uint64_t offset_;  // of buffer_[0]
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
};

[[noreturn]] void Refuse(const BmpFormat& format, Refusal refusal) { throw Failure::RefusedBmp(refusal, format); }

}  // namespace

RunLengthReader::RunLengthReader(FileObject& input, const BmpFormat& format, std::size_t maxPixels)
    : input_(input), format_(format), maxPixels_(maxPixels) {
  Scan();
}

// Follows the whole stream, refusing a run or a move past the picture and
// a stream that ends before its end-of-picture escape, and notes where each
// row begins. A run may reach into the row's padding to 4 bytes (some
// encoders write the padding as pixels); those pixels are dropped.
void RunLengthReader::Scan() {
  const std::uint64_t width = static_cast<std::uint32_t>(format_.width);
  const std::uint64_t height = format_.rows;
  const bool rle4 = format_.coding == PixelCoding::kRunLength4;
  const unsigned bits = rle4 ? 4 : 8;
  const std::uint64_t padded = (width * bits + 31) / 32 * 32 / bits;
  StreamBytes stream(input_, format_.pixelOffset);
  std::uint64_t x = 0, y = 0;
  starts_.push_back({0, stream.Offset(), 0});
  const auto next = [&] {
    const std::optional<std::uint8_t> byte = stream.Next();
    if (!byte) Refuse(format_, Refusal::kRunLengthEndsEarly);
    return *byte;
  };
  const auto cover = [&](std::uint64_t pixels) {
    if (y >= height || x + pixels > padded) Refuse(format_, Refusal::kRunPastPicture);
    x += pixels;
  };
  for (;;) {
    const std::uint8_t count = next();
    const std::uint8_t second = next();
    if (count > 0) {  // a run of one index (RLE8) or two alternating ones (RLE4)
      cover(count);
      continue;
    }
    switch (second) {
      case kEndOfLine:
        x = 0;
        if (++y < height) starts_.push_back({y, stream.Offset(), 0});
        break;
      case kEndOfPicture:
        return;
      case kMove: {
        const std::uint8_t right = next();
        const std::uint8_t up = next();
        if (x + right > width || y + up >= height) Refuse(format_, Refusal::kRunPastPicture);
        x += right;
        if (up > 0) {
          y += up;
          starts_.push_back({y, stream.Offset(), x});
        }
        break;
      }
      default: {  // `second` indices as they stand, padded to a whole 16-bit word
        std::size_t bytes = rle4 ? (second + 1u) / 2 : second;
        bytes += bytes % 2;
        for (std::size_t i = 0; i < bytes; ++i) next();
        cover(second);
        break;
      }
    }
  }
}

StoredPixels RunLengthReader::Next() {
  if (nextRow_ == format_.rows) return {};
  const std::uint64_t width = static_cast<std::uint32_t>(format_.width);
  const std::uint64_t storedRow = format_.rows - 1 - nextRow_;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(maxPixels_, width - pieceDone_));
  indices_.assign(count, '\0');
  const auto start = std::lower_bound(starts_.begin(), starts_.end(), storedRow,
                                      [](const RowStart& s, std::uint64_t row) { return s.row < row; });
  if (start != starts_.end() && start->row == storedRow) DecodeRow(*start, pieceDone_, count);
  pieceDone_ += count;
  if (pieceDone_ == width) {
    pieceDone_ = 0;
    ++nextRow_;
  }
  return {indices_.data(), count};
}

// Puts the row's indices for columns [from, from + count) into indices_,
// following the row's commands from where it begins until it ends. The
// stream was checked by Scan.
void RunLengthReader::DecodeRow(const RowStart& start, std::uint64_t from, std::size_t count) {
  const bool rle4 = format_.coding == PixelCoding::kRunLength4;
  StreamBytes stream(input_, start.offset);
  const auto next = [&stream] { return stream.Next().value_or(0); };
  const auto put = [&](std::uint64_t column, std::uint8_t index) {
    if (column >= from && column < from + count) indices_[static_cast<std::size_t>(column - from)] = static_cast<char>(index);
  };
  std::uint64_t x = start.column;
  while (x < from + count) {
    const std::optional<std::uint8_t> runLength = stream.Next();
    if (!runLength) return;
    const std::uint8_t second = next();
    if (*runLength > 0) {
      for (unsigned i = 0; i < *runLength; ++i, ++x) {
        put(x, rle4 ? (i % 2 == 0 ? second >> 4 : second & 0x0F) : second);
      }
      continue;
    }
    if (second == kEndOfLine || second == kEndOfPicture) return;
    if (second == kMove) {
      const std::uint8_t right = next();
      if (next() > 0) return;  // on to another row
      x += right;
      continue;
    }
    std::uint8_t byte = 0;
    for (unsigned i = 0; i < second; ++i, ++x) {
      if (!rle4 || i % 2 == 0) byte = next();
      put(x, rle4 ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
    }
    const unsigned bytes = rle4 ? (second + 1u) / 2 : second;
    if (bytes % 2 != 0) next();
  }
}

}  // namespace tarvo
