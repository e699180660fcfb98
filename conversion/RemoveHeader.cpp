#include "RemoveHeader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "BmpLayout.h"
#include "Cleanup.h"
#include "FileObject.h"
#include "OutputFile.h"
#include "OutputName.h"
#include "OutputPath.h"
#include "Recolour.h"
#include "TransferBlock.h"

namespace tarvo {
namespace {

// Room in front of each block for the bytes carried over from the previous
// one: at most a partial pixel (3) and the held-back trailer (2).
constexpr std::size_t kCarryRoom = 8;
static_assert(kCarryRoom >= kBytesPerPixel - 1 + kTrailerSize);

// Streams the input's bytes from offset 54 up to, not including, its last
// two bytes through `recolour` (may be null) into `output`.
//
// A block is written only once the next read has shown whether the file goes
// on, so the last block goes out whole in one write, trailer cut. The bytes
// of a block that may still belong to the trailer or to a pixel that
// continues in the next block are carried to the front of the next one.
void StreamPixels(FileObject& input, Recolour* recolour, OutputFile& output) {
  constexpr std::size_t kSlot = kCarryRoom + kTransferBlockSize;
  const auto storage = std::make_unique_for_overwrite<char[]>(2 * kSlot);
  char* current = storage.get();
  char* next = storage.get() + kSlot;
  std::size_t headerLeft = kHeaderSize;

  auto write = [&output](const char* bytes, std::size_t count) { output.BlockWrite(bytes, count); };
  // Drops what is left of the header from the front of freshly read bytes.
  auto skipHeader = [&headerLeft](char*& data, std::size_t& available) {
    const std::size_t skip = std::min(headerLeft, available);
    headerLeft -= skip;
    data += skip;
    available -= skip;
  };

  std::size_t got = input.BlockRead(current + kCarryRoom, kTransferBlockSize);
  char* data = current + kCarryRoom;
  std::size_t available = got;
  skipHeader(data, available);
  for (;;) {
    const std::size_t pixelBytes = available > kTrailerSize ? available - kTrailerSize : 0;
    const std::size_t wholePixels = pixelBytes - pixelBytes % kBytesPerPixel;
    if (recolour != nullptr) recolour->Apply(data, wholePixels);
    if (got == 0) {  // an empty input: nothing follows the first read
      write(data, pixelBytes);
      return;
    }

    const std::size_t carried = available - wholePixels;
    std::memcpy(next + kCarryRoom - carried, data + wholePixels, carried);
    got = input.BlockRead(next + kCarryRoom, kTransferBlockSize);
    if (got == 0) {  // this was the last block: its partial pixel goes out as it is
      write(data, pixelBytes);
      return;
    }
    write(data, wholePixels);

    std::swap(current, next);
    data = current + kCarryRoom - carried;
    available = carried + got;
    skipHeader(data, available);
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
    RefuseOutputOverInput(input, outputPath);
    output.emplace(outputPath);
    output->Create();

    std::optional<Recolour> recolour;
    if (fields.recolour) recolour.emplace(fields.findColour, fields.replacementColour);
    StreamPixels(input, recolour ? &*recolour : nullptr, *output);

    input.Close();
    output->Close();
    showStatus(kRemoveHeaderDoneText);
  } catch (...) {
    CloseStillOpen({&input});  // the unfinished output goes with `output`
    throw;
  }
}

}  // namespace tarvo
