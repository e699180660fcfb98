#include "tarvo/RemoveHeader.h"

#include <optional>

#include "Recolour.h"
#include "bmp/BmpFormat.h"
#include "bmp/ChannelOrder.h"
#include "bmp/HeaderBytes.h"
#include "bmp/PixelReader.h"
#include "files/FileObject.h"
#include "files/OutputFile.h"
#include "files/OutputName.h"
#include "files/OutputPath.h"
#include "files/TransferBlock.h"
#include "tarvo/Failure.h"

namespace tarvo {
namespace {

// Reads the header at the start of `input` and judges it; `header` keeps
// the bytes read. A refused file ends the conversion here, before any
// other file is touched.
BmpFormat ReadFormat(FileObject& input, std::string& header) {
  header = ReadHeaderBytes(input);
  const bool seekable = input.Seekable();
  const BmpFormat format =
      DescribeBmp(header, seekable ? std::optional<std::uint64_t>(input.Size()) : std::nullopt);
  if (format.verdict == BmpFormat::Verdict::kRefused) throw Failure::RefusedBmp(format.refusal, format);
  if (format.bottomUp && !seekable) throw Failure::RefusedBmp(Refusal::kBottomUpFromPipe, format);
  return format;
}

// Moves the pixels into the raw layout: inside the system where they need no
// change and the system copies faster, else block by block through the
// reader, turned, reordered and recoloured as needed.
void ConvertPixels(FileObject& input, const BmpFormat& format, std::uint64_t position,
                   Recolour* recolour, OutputFile& output) {
  const bool asStored = recolour == nullptr && !format.bottomUp && format.KeepsChannelOrder();
  if (asStored && output.AppendsInSystemFrom(input)) {
    if (const auto copied = output.AppendInSystem(input, format.pixelOffset, format.PixelBytes())) {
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

Outcome RemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder) {
  const std::string outputPath = OutputPath(outputFolder, OutputName(fields.path, kBinExtension));
  FileObject input(fields.path);
  input.OpenForReading();
  std::string header;
  const BmpFormat format = ReadFormat(input, header);
  RefuseOutputOverInput(input, outputPath);
  OutputFile output(outputPath);  // an unfinished output is discarded when a failure passes
  output.Create();

  std::optional<Recolour> recolour;
  if (fields.recolour) recolour.emplace(fields.findColour, fields.replacementColour);
  ConvertPixels(input, format, header.size(), recolour ? &*recolour : nullptr, output);

  input.Close();
  output.Close();
  return Outcome::kHeaderRemoved;
}

}  // namespace tarvo
