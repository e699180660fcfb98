#include "tarvo/AddHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "AddHeaderJob.h"
#include "bmp/BmpLayout.h"
#include "files/FileObject.h"
#include "files/OutputFile.h"
#include "files/TransferBlock.h"
#include "png/PngWriter.h"
#include "tarvo/Failure.h"

namespace tarvo {
namespace {

constexpr char kTrailer[kTrailerSize] = {};

// Writes `lead`, the rest of `from` and the trailer through the transfer
// buffer, block by block until a read gives nothing or more than `expected`
// bytes have come; returns how many came (at most expected + 1). `lead`
// goes in front of the first block, so that every write starts where a
// block of the output does (on a disk, writes that begin inside a memory
// page took measurably longer than reads that do), and the trailer goes out
// with the last bytes where it fits behind them.
std::uint64_t CopyThroughBuffer(std::string_view lead, FileObject& from, OutputFile& to, std::uint64_t expected) {
  const TransferBuffer block = MakeTransferBuffer();
  if (!lead.empty()) std::memcpy(block.get(), lead.data(), lead.size());
  std::size_t filled = lead.size();
  std::uint64_t copied = 0;
  for (std::size_t got; copied <= expected &&
                        (got = from.BlockRead(block.get() + filled, kTransferBlockSize - filled)) > 0;) {
    filled += got;
    copied += got;
    if (filled == kTransferBlockSize) {
      to.BlockWrite(block.get(), filled);
      filled = 0;
    }
  }
  if (filled + kTrailerSize > kTransferBlockSize) {
    to.BlockWrite(block.get(), filled);
    filled = 0;
  }
  std::memcpy(block.get() + filled, kTrailer, kTrailerSize);
  to.BlockWrite(block.get(), filled + kTrailerSize);
  return copied;
}

// Writes the header, the input and the trailer: the input copied inside the
// system where that is faster, else through the buffer. Returns whether the
// input held exactly `expected` bytes, which a pipe shows only now and a
// file that changed since its size was taken may not.
bool WritePicture(const std::string& header, FileObject& from, OutputFile& to, std::uint64_t expected) {
  const bool inSystem = to.AppendsInSystemFrom(from);
  if (inSystem) to.BlockWrite(header.data(), header.size());
  const std::optional<std::uint64_t> copied =
      inSystem ? to.AppendInSystem(from, 0, expected + 1) : std::nullopt;
  if (copied) {
    to.BlockWrite(kTrailer, kTrailerSize);
    return *copied == expected;
  }
  return CopyThroughBuffer(inSystem ? std::string_view() : std::string_view(header), from, to, expected) == expected;
}

// Writes the input's rows as a PNG. Returns whether the input held exactly
// width x height x 4 bytes, as WritePicture does.
bool WritePng(FileObject& from, OutputFile& to, std::uint32_t width, std::uint32_t height, bool alpha) {
  png::PngWriter writer(to, width, height, alpha);
  const std::size_t rowBytes = std::size_t{width} * kBytesPerPixel;
  // Rows wider than a block are gathered in a buffer of their own.
  const TransferBuffer block = MakeTransferBuffer(std::max(rowBytes, kTransferBlockSize));
  const std::size_t capacity = std::max(rowBytes, kTransferBlockSize) / rowBytes * rowBytes;
  std::uint32_t rowsDone = 0;
  std::size_t filled = 0;
  for (std::size_t got; (got = from.BlockRead(block.get() + filled, capacity - filled)) > 0;) {
    filled += got;
    const std::size_t rows = filled / rowBytes;
    if (rowsDone + rows > height) return false;  // more bytes than the picture
    for (std::size_t row = 0; row < rows; ++row) writer.Row(block.get() + row * rowBytes);
    rowsDone += static_cast<std::uint32_t>(rows);
    std::memmove(block.get(), block.get() + rows * rowBytes, filled - rows * rowBytes);
    filled -= rows * rowBytes;
  }
  if (rowsDone != height || filled != 0) return false;
  writer.Finish();
  return true;
}

}  // namespace

Outcome AddHeaderJob::CarryOut() {
  if (plan_.stop) throw *plan_.stop;
  if (plan_.outcome == Outcome::kSizeMismatch) {
    input_.Close();
    return Outcome::kSizeMismatch;
  }
  OutputFile output(target_);  // an unfinished output is discarded when it goes
  output.Create();
  if (plan_.format == PictureFormat::kPng) {
    const bool whole = WritePng(input_, output, static_cast<std::uint32_t>(plan_.width),
                                static_cast<std::uint32_t>(plan_.height), plan_.pngAlpha);
    input_.Close();
    if (!whole) return Outcome::kSizeMismatch;
    output.Close();
    return Outcome::kHeaderAdded;
  }
  const std::string header = BmpHeader(plan_.width, plan_.height, static_cast<std::uint32_t>(plan_.pixelBytes));
  if (!WritePicture(header, input_, output, plan_.pixelBytes)) {
    input_.Close();
    return Outcome::kSizeMismatch;
  }
  output.Close();
  input_.Close();
  return Outcome::kHeaderAdded;
}

Outcome AddHeader(const AddHeaderFields& fields, std::string_view outputFolder, AddHeaderPlan* carriedOut) {
  AddHeaderJob job(fields, outputFolder);
  if (carriedOut != nullptr) *carriedOut = job.plan();
  return job.CarryOut();
}

}  // namespace tarvo
