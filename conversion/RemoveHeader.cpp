#include "RemoveHeader.h"

#include <memory>
#include <optional>

#include "BmpFormat.h"
#include "ChannelOrder.h"
#include "Cleanup.h"
#include "Errors.h"
#include "FileObject.h"
#include "HeaderBytes.h"
#include "OutputFile.h"
#include "OutputName.h"
#include "OutputPath.h"
#include "PixelReader.h"
#include "Recolour.h"
#include "TransferBlock.h"

namespace tarvo {
namespace {

// Reads the header at the start of `input` and judges it; `header` keeps
// the bytes read. A refused file ends the conversion here, before any
// other file is touched.
BmpFormat ReadFormat(FileObject& input, std::string& header) {
  header = ReadHeaderBytes(input);
  const bool seekable = input.Seekable();
  BmpFormat format = DescribeBmp(header, seekable ? std::optional<std::uint64_t>(input.Size()) : std::nullopt);
  if (format.verdict == BmpFormat::Verdict::kRefused) throw RefusedError(format.refusal);
  if (format.bottomUp && !seekable) {
    throw RefusedError(
        "A BMP file with its rows stored bottom to top cannot be read from a pipe: give the saved file itself");
  }
  return format;
}

// Moves the pixels into the raw layout: inside the system where they need no
// change and the system copies faster, else block by block through the
// reader, turned, reordered and recoloured as needed.
void ConvertPixels(FileObject& input, const BmpFormat& format, std::uint64_t position,
                   Recolour* recolour, OutputFile& output) {
  if (recolour == nullptr && !format.bottomUp && format.KeepsChannelOrder()) {
    if (const auto copied = output.CopyInSystem(input, format.pixelOffset, format.PixelBytes())) {
      if (*copied < format.PixelBytes()) ThrowTruncatedPixels(format, *copied);
      return;
    }
  }
  // The block, and room for a block of rows read from the end before they
  // are turned: both in one buffer, which fits one huge page.
  const TransferBuffer buffers = MakeTransferBuffer(2 * kTransferBlockSize);
  char* const block = buffers.get();
  PixelReader pixels(input, format, position, block + kTransferBlockSize);
  for (std::size_t got; (got = pixels.Next(block, kTransferBlockSize)) > 0;) {
    if (!format.KeepsChannelOrder()) ToRawChannelOrder(block, got, format.sourceByte);
    if (recolour != nullptr) recolour->Apply(block, got);
    output.BlockWrite(block, got);
  }
}

}  // namespace

void RemoveHeader(const RemoveHeaderFields& fields, const StatusSink& showStatus,
                  std::string_view outputFolder) {
  const std::string outputPath = OutputPath(outputFolder, OutputName(fields.path, kBinExtension));
  FileObject input(fields.path);
  std::optional<OutputFile> output;
  input.OpenForReading();
  try {
    std::string header;
    const BmpFormat format = ReadFormat(input, header);
    RefuseOutputOverInput(input, outputPath);
    output.emplace(outputPath);
    output->Create();

    std::optional<Recolour> recolour;
    if (fields.recolour) recolour.emplace(fields.findColour, fields.replacementColour);
    ConvertPixels(input, format, header.size(), recolour ? &*recolour : nullptr, *output);

    input.Close();
    output->Close();
    showStatus(kRemoveHeaderDoneText);
  } catch (...) {
    CloseStillOpen({&input});  // the unfinished output goes with `output`
    throw;
  }
}

}  // namespace tarvo
