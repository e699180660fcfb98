#include "tarvo/RemoveHeader.h"

#include <optional>

#include "FourthByte.h"
#include "Recolour.h"
#include "bmp/BmpFormat.h"
#include "bmp/HeaderBytes.h"
#include "bmp/PixelDecoder.h"
#include "bmp/PixelReader.h"
#include "bmp/RunLengthReader.h"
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

// Raw pixels at last: recoloured if asked, and written.
void Write(char* raw, std::size_t bytes, Recolour* recolour, OutputFile& output) {
  if (recolour != nullptr) recolour->Apply(raw, bytes);
  output.BlockWrite(raw, bytes);
}

// Decodes pieces of rows from `source` into `block`, with the export's
// pixels where they give the fourth bytes, and writes the block whenever
// the next piece would not fit.
template <typename Source>
void DecodeAll(Source& source, const PixelDecoder& decoder, FourthByte& fourth, char* block, Recolour* recolour,
               OutputFile& output) {
  std::size_t filled = 0;
  for (StoredPixels piece; (piece = source.Next()).pixels > 0;) {
    if (filled + piece.pixels * 4 > kTransferBlockSize) {
      Write(block, filled, recolour, output);
      filled = 0;
    }
    const char* exported = fourth.FromExport() ? fourth.NextExport(piece.pixels) : nullptr;
    decoder.Decode(piece.bytes, piece.pixels, block + filled, exported);
    filled += piece.pixels * 4;
  }
  if (filled > 0) Write(block, filled, recolour, output);
}

// Moves the pixels into the raw layout. Pixels stored as raw pixels, top row
// first, with their own fourth bytes, go inside the system where nothing
// changes them and the system copies faster, else straight from the reads;
// all others are decoded.
void ConvertPixels(FileObject& input, const BmpFormat& format, std::uint64_t position, FourthByte& fourth,
                   Recolour* recolour, OutputFile& output) {
  const bool rawInFileOrder = format.KeepsPixelBytes() && !format.bottomUp && !fourth.Fills();
  if (rawInFileOrder && recolour == nullptr && output.AppendsInSystemFrom(input)) {
    if (const auto copied = output.AppendInSystem(input, format.pixelOffset, format.PixelBytes())) {
      if (*copied < format.PixelBytes()) ThrowTruncatedPixels(format, *copied);
      return;
    }
  }
  // The block of raw pixels, the stored pixels read, and the export read
  // ahead: in one buffer of two huge pages.
  const TransferBuffer buffers = MakeTransferBuffer(3 * kTransferBlockSize);
  char* const block = buffers.get();
  char* const stored = block + kTransferBlockSize;
  fourth.UseBuffer(block + 2 * kTransferBlockSize, kTransferBlockSize);
  const PixelDecoder decoder(format, fourth.DecoderFourthBytes(), fourth.Given());
  constexpr std::size_t kMostPixels = kTransferBlockSize / 4;
  if (format.RunLength()) {
    RunLengthReader indices(input, format, kMostPixels);
    DecodeAll(indices, decoder, fourth, block, recolour, output);
  } else if (rawInFileOrder) {
    PixelReader pixels(input, format, decoder, position, block, kTransferBlockSize, kMostPixels);
    for (StoredPixels run; (run = pixels.NextRun()).pixels > 0;) Write(block, run.pixels * 4, recolour, output);
  } else {
    PixelReader pixels(input, format, decoder, position, stored, kTransferBlockSize, kMostPixels);
    DecodeAll(pixels, decoder, fourth, block, recolour, output);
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
  FourthByte fourth(format, fields.fourthByte, outputPath);
  OutputFile output(outputPath);  // an unfinished output is discarded when a failure passes
  output.Create();

  std::optional<Recolour> recolour;
  if (fields.recolour) recolour.emplace(fields.findColour, fields.replacementColour);
  ConvertPixels(input, format, header.size(), fourth, recolour ? &*recolour : nullptr, output);

  input.Close();
  fourth.Close();
  output.Close();
  return Outcome::kHeaderRemoved;
}

}  // namespace tarvo
