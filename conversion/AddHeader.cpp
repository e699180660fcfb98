#include "AddHeader.h"

#include <cstdint>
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

// Copies the whole input after the header: inside the system where that is
// faster, else through the transfer buffer, block by block until a read
// gives nothing.
void CopyPixels(FileObject& from, OutputFile& to) {
  if (to.CopyInSystem(from, 0, std::numeric_limits<std::uint64_t>::max())) return;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kTransferBlockSize);
  for (;;) {
    const std::size_t got = from.BlockRead(buffer.get(), kTransferBlockSize);
    if (got == 0) return;
    to.BlockWrite(buffer.get(), got);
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

    const std::string header = BmpHeader(width, height, static_cast<std::uint32_t>(size));
    output->BlockWrite(header.data(), header.size());
    CopyPixels(input, *output);
    const char trailer[kTrailerSize] = {};
    output->BlockWrite(trailer, sizeof trailer);
    output->Close();
    showStatus(kAddHeaderDoneText);
    input.Close();
  } catch (...) {
    CloseStillOpen({&input});  // the unfinished output goes with `output`
    throw;
  }
}

}  // namespace tarvo
