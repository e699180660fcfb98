#include "tarvo/AddHeader.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "IntegerParser.h"
#include "bmp/BmpLayout.h"
#include "files/FileObject.h"
#include "files/OutputFile.h"
#include "files/OutputName.h"
#include "files/OutputPath.h"
#include "files/TransferBlock.h"
#include "tarvo/Failure.h"

namespace tarvo {
namespace {

constexpr char kTrailer[kTrailerSize] = {};

// Compares exactly: no wrap-around can make an empty file match a huge
// picture, and a negative product matches nothing but an empty file of 0 x n.
bool SizeMatches(std::int64_t fileSize, std::int32_t width, std::int32_t height) {
  const std::int64_t pixels = std::int64_t{width} * height;
  return fileSize % static_cast<std::int64_t>(kBytesPerPixel) == 0 &&
         fileSize / static_cast<std::int64_t>(kBytesPerPixel) == pixels;
}

// Writes `lead`, the rest of `from` and the trailer through the transfer
// buffer, block by block until a read gives nothing. `lead` goes in front of
// the first block, so that every write starts where a block of the output
// does (on a disk, writes that begin inside a memory page took measurably
// longer than reads that do), and the trailer goes out with the last bytes
// where it fits behind them.
void CopyThroughBuffer(std::string_view lead, FileObject& from, OutputFile& to) {
  const TransferBuffer block = MakeTransferBuffer();
  std::memcpy(block.get(), lead.data(), lead.size());
  std::size_t filled = lead.size();
  for (std::size_t got; (got = from.BlockRead(block.get() + filled, kTransferBlockSize - filled)) > 0;) {
    filled += got;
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
}

// Writes the header, the whole input and the trailer: the input copied
// inside the system where that is faster, else through the buffer.
void WritePicture(const std::string& header, FileObject& from, OutputFile& to) {
  const bool inSystem = to.AppendsInSystemFrom(from);
  if (inSystem) to.BlockWrite(header.data(), header.size());
  const bool copied = inSystem && to.AppendInSystem(from, 0, std::numeric_limits<std::uint64_t>::max());
  if (copied) {
    to.BlockWrite(kTrailer, kTrailerSize);
  } else {
    CopyThroughBuffer(inSystem ? std::string_view() : std::string_view(header), from, to);
  }
}

}  // namespace

Outcome AddHeader(const AddHeaderFields& fields, std::string_view outputFolder) {
  FileObject input(fields.path);
  // The input is opened before the fields are parsed, so an unopenable file
  // is what gets reported even when a field is bad too.
  input.OpenForReading();
  const std::int32_t width = ParseInteger(fields.width);
  const std::int32_t height = ParseInteger(fields.height);
  const std::int64_t size = input.Size();
  if (!SizeMatches(size, width, height)) {
    input.Close();
    return Outcome::kSizeMismatch;
  }
  if (static_cast<std::uint64_t>(size) > kMaxPixelBytes) throw Failure::Refused(Refusal::kPictureTooLarge);

  const std::string outputPath = OutputPath(outputFolder, OutputName(fields.path, kBmpExtension));
  RefuseOutputOverInput(input, outputPath);
  OutputFile output(outputPath);  // an unfinished output is discarded when a failure passes
  output.Create();
  WritePicture(BmpHeader(width, height, static_cast<std::uint32_t>(size)), input, output);
  output.Close();
  input.Close();
  return Outcome::kHeaderAdded;
}

}  // namespace tarvo
