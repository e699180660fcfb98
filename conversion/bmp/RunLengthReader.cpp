#include "bmp/RunLengthReader.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tarvo {

// The stream's commands, one at a time, read through a buffer that a jump
// back to an earlier row's commands mostly finds already filled. Both
// following the stream and decoding it read their commands here, so the
// two cannot read a command differently.
class RunLengthCommands {
 public:
  struct Command {
    enum class Kind { kRun, kLiteral, kEndOfLine, kEndOfPicture, kMove };
    Kind kind;
    unsigned pixels = 0;  // of a run or a literal
    std::uint8_t right = 0;
    std::uint8_t up = 0;
  };

  RunLengthCommands(FileObject& input, bool rle4) : input_(input), rle4_(rle4), buffer_(kBufferBytes, '\0') {}

  void Seek(std::uint64_t offset) {
    if (offset >= offset_ && offset - offset_ <= size_) {
      at_ = static_cast<std::size_t>(offset - offset_);
      return;
    }
    offset_ = offset;
    at_ = size_ = 0;
  }
  std::uint64_t Offset() const { return offset_ + at_; }

  // The next command; none where the file ends inside it.
  std::optional<Command> Next() {
    const std::optional<std::uint8_t> count = Byte();
    const std::optional<std::uint8_t> second = Byte();
    if (!count || !second) return std::nullopt;
    if (*count > 0) {  // a run of one index (RLE8) or two alternating ones (RLE4)
      run_ = *second;
      literal_ = false;
      return Command{Command::Kind::kRun, *count};
    }
    switch (*second) {
      case kEndOfLine: return Command{Command::Kind::kEndOfLine};
      case kEndOfPicture: return Command{Command::Kind::kEndOfPicture};
      case kMove: {
        const std::optional<std::uint8_t> right = Byte();
        const std::optional<std::uint8_t> up = Byte();
        if (!right || !up) return std::nullopt;
        return Command{Command::Kind::kMove, 0, *right, *up};
      }
      default: {  // `second` indices as they stand, their bytes padded to a whole 16-bit word
        const unsigned bytes = rle4_ ? (*second + 1u) / 2 : *second;
        for (unsigned i = 0; i < bytes + bytes % 2; ++i) {
          const std::optional<std::uint8_t> byte = Byte();
          if (!byte) return std::nullopt;
          if (i < bytes) literalBytes_[i] = *byte;
        }
        literal_ = true;
        return Command{Command::Kind::kLiteral, *second};
      }
    }
  }

  // The palette index of pixel `i` of the run or literal read last; RLE4
  // holds two a byte, the first in the high half.
  std::uint8_t Index(unsigned i) const {
    const std::uint8_t byte = literal_ ? literalBytes_[rle4_ ? i / 2 : i] : run_;
    if (!rle4_) return byte;
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
  }

 private:
  // The escapes: a zero count, then one of these.
  static constexpr std::uint8_t kEndOfLine = 0;
  static constexpr std::uint8_t kEndOfPicture = 1;
  static constexpr std::uint8_t kMove = 2;
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  std::optional<std::uint8_t> Byte() {
    if (at_ == size_) {
      offset_ += size_;
      at_ = 0;
      size_ = input_.BlockReadAt(buffer_.data(), buffer_.size(), offset_);
      if (size_ == 0) return std::nullopt;
    }
    return static_cast<std::uint8_t>(buffer_[at_++]);
  }

  FileObject& input_;
  bool rle4_;
  std::string buffer_;
  std::uint64_t offset_ = 0;  // of buffer_[0]
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  bool literal_ = false;
  std::uint8_t run_ = 0;
  std::array<std::uint8_t, 255> literalBytes_{};
};

namespace {

using Command = RunLengthCommands::Command;

bool Rle4(const BmpFormat& format) { return format.coding == PixelCoding::kRunLength4; }

// A row's pixels with its padding to 4 bytes, which a run may reach into.
std::uint64_t PaddedRowPixels(const BmpFormat& format) {
  const unsigned bits = Rle4(format) ? 4 : 8;
  const std::uint64_t width = static_cast<std::uint32_t>(format.width);
  return (width * bits + 31) / 32 * 32 / bits;
}

[[noreturn]] void Refuse(const BmpFormat& format, Refusal refusal) { throw Failure::RefusedBmp(refusal, format); }

}  // namespace

RunLengthLayout FollowRunLength(FileObject& input, const BmpFormat& format) {
  const std::uint64_t width = static_cast<std::uint32_t>(format.width);
  const std::uint64_t height = format.rows;
  const std::uint64_t padded = PaddedRowPixels(format);
  RunLengthCommands commands(input, Rle4(format));
  commands.Seek(format.pixelOffset);
  RunLengthLayout layout;
  layout.starts.push_back({0, commands.Offset(), 0});
  std::uint64_t x = 0, y = 0;
  for (;;) {
    const std::optional<Command> command = commands.Next();
    if (!command) Refuse(format, Refusal::kRunLengthEndsEarly);
    switch (command->kind) {
      case Command::Kind::kRun:
      case Command::Kind::kLiteral:
        if (y >= height || x + command->pixels > padded) Refuse(format, Refusal::kRunPastPicture);
        x += command->pixels;
        break;
      case Command::Kind::kEndOfLine:
        x = 0;
        if (++y < height) layout.starts.push_back({y, commands.Offset(), 0});
        break;
      case Command::Kind::kEndOfPicture:
        layout.end = commands.Offset();
        return layout;
      case Command::Kind::kMove:
        if (x + command->right > width || y + command->up >= height) Refuse(format, Refusal::kRunPastPicture);
        x += command->right;
        if (command->up > 0) {
          y += command->up;
          layout.starts.push_back({y, commands.Offset(), x});
        }
        break;
    }
  }
}

RunLengthReader::RunLengthReader(FileObject& input, const BmpFormat& format, const RunLengthLayout& layout,
                                 std::size_t maxPixels)
    : format_(format), layout_(layout), maxPixels_(maxPixels),
      commands_(std::make_unique<RunLengthCommands>(input, Rle4(format))) {}

RunLengthReader::~RunLengthReader() = default;

StoredPixels RunLengthReader::Next() {
  if (nextRow_ == format_.rows) return {};
  const std::uint64_t width = static_cast<std::uint32_t>(format_.width);
  const std::uint64_t storedRow = format_.rows - 1 - nextRow_;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(maxPixels_, width - pieceDone_));
  indices_.assign(count, '\0');
  const auto start = std::lower_bound(layout_.starts.begin(), layout_.starts.end(), storedRow,
                                      [](const RunLengthLayout::RowStart& s, std::uint64_t row) { return s.row < row; });
  if (start != layout_.starts.end() && start->row == storedRow) DecodeRow(*start, pieceDone_, count);
  pieceDone_ += count;
  if (pieceDone_ == width) {
    pieceDone_ = 0;
    ++nextRow_;
  }
  return {indices_.data(), count};
}

// Puts the row's indices for columns [from, from + count) into indices_,
// following the row's commands from where it begins until it ends.
void RunLengthReader::DecodeRow(const RunLengthLayout::RowStart& start, std::uint64_t from, std::size_t count) {
  commands_->Seek(start.offset);
  for (std::uint64_t x = start.column; x < from + count;) {
    const std::optional<Command> command = commands_->Next();
    if (!command) Refuse(format_, Refusal::kRunLengthEndsEarly);  // the file changed since it was followed
    switch (command->kind) {
      case Command::Kind::kRun:
      case Command::Kind::kLiteral:
        for (unsigned i = 0; i < command->pixels; ++i, ++x) {
          if (x >= from && x < from + count) indices_[static_cast<std::size_t>(x - from)] = static_cast<char>(commands_->Index(i));
        }
        break;
      case Command::Kind::kEndOfLine:
      case Command::Kind::kEndOfPicture: return;
      case Command::Kind::kMove:
        if (command->up > 0) return;  // on to another row
        x += command->right;
        break;
    }
  }
}

}  // namespace tarvo
