#include "AddHeader.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "BmpLayout.h"
#include "Cleanup.h"
#include "Errors.h"
#include "FileObject.h"
#include "IntegerParser.h"
#include "OutputFile.h"
#include "OutputName.h"
#include "OutputPath.h"
#include "TransferBlock.h"

namespace tarvo {
namespace {

// Compares exactly: no wrap-around can make an empty file match a huge
// picture, and a negative product matches nothing but an empty file of 0 x n.
bool SizeMatches(std::int64_t fileSize, std::int32_t width, std::int32_t height) {
  const std::int64_t pixels = std::int64_t{width} * height;
  return fileSize % static_cast<std::int64_t>(kBytesPerPixel) == 0 &&
         fileSize / static_cast<std::int64_t>(kBytesPerPixel) == pixels;
}

// Writes the header, the whole input and the trailer. Inside the system
// where that is faster; else through the transfer buffer, block by block
// until a read gives nothing, the header in front of the first block, so
// that every write starts where a block of the output does (on a disk,
// writes that begin inside a memory page took measurably longer than reads
// that do).
void WritePicture(const std::string& header, FileObject& from, OutputFile& to) {
  const TransferBuffer block = MakeTransferBuffer();
  const char trailer[kTrailerSize] = {};
  std::memcpy(block.get(), header.data(), header.size());
  std::size_t filled = header.size();
  if (to.CopiesInSystemFrom(from)) {
    to.BlockWrite(block.get(), filled);
    filled = 0;
    if (to.CopyInSystem(from, 0, std::numeric_limits<std::uint64_t>::max())) {
      to.BlockWrite(trailer, sizeof trailer);
      return;
    }
  }
  for (;;) {
    const std::size_t got = from.BlockRead(block.get() + filled, kTransferBlockSize - filled);
    if (got == 0) break;
    filled += got;
    if (filled == kTransferBlockSize) {
      to.BlockWrite(block.get(), filled);
      filled = 0;
    }
  }
  // The trailer goes out with the last bytes where it fits behind them.
  if (filled + sizeof trailer <= kTransferBlockSize) {
    std::memcpy(block.get() + filled, trailer, sizeof trailer);
    to.BlockWrite(block.get(), filled + sizeof trailer);
  } else {
    to.BlockWrite(block.get(), filled);
    to.BlockWrite(trailer, sizeof trailer);
  }
}

}  // namespace

void AddHeader(const AddHeaderFields& fields, const StatusSink& showStatus,
               std::string_view outputFolder) {
  FileObject input(fields.path);
  std::optional<OutputFile> output;
  // The input is opened before the fields are parsed, so an unopenable file
  // is what gets reported even when a field is bad too.
  input.OpenForReading();
  try {
    const std::int32_t width = ParseInteger(fields.width);
    const std::int32_t height = ParseInteger(fields.height);
    const std::int64_t size = input.Size();
    if (!SizeMatches(size, width, height)) {
      showStatus(kSizeMismatchText);
      input.Close();
      return;
    }
    if (static_cast<std::uint64_t>(size) > kMaxPixelBytes) {
      throw RefusedError("Picture too large for a BMP file: at most " +
                         std::to_string(kMaxPixelBytes) + " pixel bytes fit");
    }

    const std::string outputPath = OutputPath(outputFolder, OutputName(fields.path, kBmpExtension));
    RefuseOutputOverInput(input, outputPath);
    output.emplace(outputPath);
    output->Create();

    WritePicture(BmpHeader(width, height, static_cast<std::uint32_t>(size)), input, *output);
    output->Close();
    showStatus(kAddHeaderDoneText);
    input.Close();
  } catch (...) {
    CloseStillOpen({&input});  // the unfinished output goes with `output`
    throw;
  }
}

}  // namespace tarvo
