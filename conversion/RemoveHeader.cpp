#include "tarvo/RemoveHeader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "ExportPixels.h"
#include "Recolour.h"
#include "RemoveHeaderJob.h"
#include "bmp/PixelDecoder.h"
#include "bmp/PixelReader.h"
#include "bmp/RunLengthReader.h"
#include "files/OutputFile.h"
#include "files/TransferBlock.h"
#include "png/PngPixelReader.h"
#include "tarvo/Failure.h"
#include "tarvo/Layouts.h"

namespace tarvo {
namespace {

// Raw pixels at last: recoloured if asked, and written.
void Write(char* raw, std::size_t bytes, Recolour* recolour, OutputFile& output) {
  if (recolour != nullptr) recolour->Apply(raw, bytes);
  output.BlockWrite(raw, bytes);
}

// Decodes pieces of rows from `source` into `block`, with the export's
// pixels where they give the fourth bytes, and writes the block whenever
// the next piece would not fit.
template <typename Source>
void DecodeAll(Source& source, const PixelDecoder& decoder, ExportPixels* exported, char* block, Recolour* recolour,
               OutputFile& output) {
  std::size_t filled = 0;
  for (StoredPixels piece; (piece = source.Next()).pixels > 0;) {
    if (filled + piece.pixels * 4 > kTransferBlockSize) {
      Write(block, filled, recolour, output);
      filled = 0;
    }
    decoder.Decode(piece.bytes, piece.pixels, block + filled,
                   exported != nullptr ? exported->Next(piece.pixels) : nullptr);
    filled += piece.pixels * 4;
  }
  if (filled > 0) Write(block, filled, recolour, output);
}

// A PNG's pixels without alpha get their fourth byte as planned: the byte
// given, or the export's.
void SetFourthBytes(char* raw, std::size_t pixels, FourthByteSource fourth, std::uint8_t given,
                    const char* exported) {
  if (fourth == FourthByteSource::kGiven) {
    for (std::size_t i = 0; i < pixels; ++i) raw[4 * i + 3] = static_cast<char>(given);
  } else if (fourth == FourthByteSource::kExport) {
    for (std::size_t i = 0; i < pixels; ++i) raw[4 * i + 3] = exported[4 * i + 3];
  }
}

}  // namespace

// A PNG's rows, decoded one at a time, gathered into blocks of raw pixels.
void RemoveHeaderJob::ConvertPng(OutputFile& output, Recolour* recolour) {
  const TransferBuffer buffers = MakeTransferBuffer(2 * kTransferBlockSize);
  char* const block = buffers.get();
  std::optional<ExportPixels> exported;
  if (export_) {
    exported.emplace(*export_, [this](std::uint64_t sizeThere) {
      return Failure::NoFourthByte(png_, plan_.output.path, sizeThere);
    });
    exported->UseBuffer(block + kTransferBlockSize, kTransferBlockSize);
  }
  const FourthByteSource fourth = *plan_.fourthByte;
  const std::uint8_t given = plan_.givenFourthByte.value_or(0);
  png::PngPixelReader rows(*pngChunks_, png_);
  const std::size_t rowBytes = std::size_t{png_.width} * kBytesPerPixel;
  std::size_t filled = 0;
  for (const unsigned char* row; (row = rows.NextRow()) != nullptr;) {
    // A row wider than a block goes in pieces.
    for (std::size_t done = 0; done < rowBytes;) {
      if (filled == kTransferBlockSize) {
        Write(block, filled, recolour, output);
        filled = 0;
      }
      const std::size_t piece = std::min(rowBytes - done, kTransferBlockSize - filled);
      std::memcpy(block + filled, row + done, piece);
      const std::size_t pixels = piece / kBytesPerPixel;
      SetFourthBytes(block + filled, pixels, fourth, given, exported ? exported->Next(pixels) : nullptr);
      filled += piece;
      done += piece;
    }
  }
  if (filled > 0) Write(block, filled, recolour, output);
}

// Moves the pixels into the raw layout. Pixels stored as raw pixels, top row
// first, with their own fourth bytes, go inside the system where nothing
// changes them and the system copies faster, else straight from the reads;
// all others are decoded.
void RemoveHeaderJob::ConvertPixels(OutputFile& output, Recolour* recolour) {
  const FourthByteSource fourth = *plan_.fourthByte;
  const bool picturesOwnFourthByte = fourth != FourthByteSource::kGiven && fourth != FourthByteSource::kExport;
  const bool rawInFileOrder = format_.coding == PixelCoding::kRawWords && !format_.bottomUp && picturesOwnFourthByte;
  if (rawInFileOrder && recolour == nullptr && output.AppendsInSystemFrom(input_)) {
    if (const auto copied = output.AppendInSystem(input_, format_.pixelOffset, format_.StoredPixelBytes())) {
      if (*copied < format_.StoredPixelBytes()) ThrowTruncatedPixels(format_, *copied);
      return;
    }
  }
  // The block of raw pixels, the stored pixels read, and the export read
  // ahead: in one buffer of two huge pages.
  const TransferBuffer buffers = MakeTransferBuffer(3 * kTransferBlockSize);
  char* const block = buffers.get();
  char* const stored = block + kTransferBlockSize;
  std::optional<ExportPixels> exported;
  if (export_) {
    exported.emplace(*export_, [this](std::uint64_t sizeThere) {
      return Failure::NoFourthByte(format_, plan_.output.path, sizeThere);
    });
    exported->UseBuffer(block + 2 * kTransferBlockSize, kTransferBlockSize);
  }
  ExportPixels* const exportedPixels = exported ? &*exported : nullptr;
  const PixelDecoder decoder(format_, fourth, plan_.givenFourthByte.value_or(0));
  constexpr std::size_t kMostPixels = kTransferBlockSize / 4;
  if (format_.RunLength()) {
    RunLengthReader indices(input_, format_, runLength_, kMostPixels);
    DecodeAll(indices, decoder, exportedPixels, block, recolour, output);
  } else if (rawInFileOrder) {
    PixelReader pixels(input_, format_, decoder, header_.size(), block, kTransferBlockSize, kMostPixels);
    for (StoredPixels run; (run = pixels.NextRun()).pixels > 0;) Write(block, run.pixels * 4, recolour, output);
  } else {
    PixelReader pixels(input_, format_, decoder, header_.size(), stored, kTransferBlockSize, kMostPixels);
    DecodeAll(pixels, decoder, exportedPixels, block, recolour, output);
  }
}

Outcome RemoveHeaderJob::CarryOut() {
  if (plan_.stop) throw *plan_.stop;
  OutputFile output(target_);  // an unfinished output is discarded when a failure passes
  output.Create();
  std::optional<Recolour> recolour;
  if (plan_.recolour) recolour.emplace(plan_.findColour, plan_.replacementColour);
  if (plan_.isPng) {
    ConvertPng(output, recolour ? &*recolour : nullptr);
  } else {
    ConvertPixels(output, recolour ? &*recolour : nullptr);
  }
  input_.Close();
  // The export is closed before the output replaces it: Windows replaces no
  // file another handle has open.
  if (export_) export_->Close();
  output.Close();
  return Outcome::kHeaderRemoved;
}

Outcome RemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder) {
  return RemoveHeaderJob(fields, outputFolder).CarryOut();
}

}  // namespace tarvo
