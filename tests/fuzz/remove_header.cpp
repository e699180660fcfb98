// Fuzzes remove header on pictures of any pixels in add header's layout and
// any colour texts, against a model of what it must do: the output is the
// picture's pixel bytes; with recolouring, the find colour is decoded at the
// first pixel and the replacement at the first match, and every matching
// pixel gets the replacement in its first three bytes. A failure leaves the
// earlier file at the output name as it was, and nothing beside it.
//
// Input: a flags byte (bit 0 recolour; bits 1 and 2 both set: stretch the
// pixels over the first block boundary; bit 4, unless stretched: read the
// file from a named pipe fed in chunks; bits 5 to 7: up to that many rows
// more), the lengths of the two colour texts, a signed offset from the block
// size; with bit 4 a count byte (1 to 4 chunk sizes) and that many sizes (1
// to 256 bytes, used in turn); the texts, then the pixels (whole ones).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmp/BmpLayout.h"
#include "ChunkedPipe.h"
#include "Errors.h"
#include "FuzzFiles.h"
#include "tarvo/RemoveHeader.h"
#include "files/TransferBlock.h"

namespace {

using namespace tarvo::fuzz;

constexpr std::size_t kPixel = 4;

// What sits at the output name before each run.
const std::string kEarlierOutput = "an earlier output";

struct Expected {
  std::string output;  // on success
  char failure = 0;    // 0 none, 'C' conversion error (message below), 'R' refused
  std::string message;
};

// One byte per pair of hex digits, or the parser's message for the first bad pair.
bool DecodeColour(const std::string& text, std::string& bytes, std::string& message) {
  const auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
    if (nibble(text[at]) < 0 || nibble(text[at + 1]) < 0) {
      message = "'$" + text.substr(at, 2) + "' is not a valid integer value";
      return false;
    }
    bytes += static_cast<char>(nibble(text[at]) * 16 + nibble(text[at + 1]));
  }
  return true;
}

Expected Model(std::string pixels, bool recolour, const std::string& findText, const std::string& replacementText) {
  Expected expected;
  const std::size_t wholePixels = pixels.size() / kPixel;
  std::string find, replacement;
  if (!recolour || wholePixels == 0) {
    expected.output = pixels;
    return expected;
  }
  if (!DecodeColour(findText, find, expected.message)) {
    expected.failure = 'C';
    return expected;
  }
  bool decoded = false;
  for (std::size_t i = 0; find.size() == 3 && i < wholePixels; ++i) {
    if (pixels.compare(i * kPixel, 3, find) != 0) continue;
    if (!decoded) {
      if (!DecodeColour(replacementText, replacement, expected.message)) {
        expected.failure = 'C';
        return expected;
      }
      if (replacement.size() < 3) {
        expected.failure = 'R';
        return expected;
      }
      decoded = true;
    }
    pixels.replace(i * kPixel, 3, replacement, 0, 3);
  }
  expected.output = pixels;
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::size_t findLength = input.Byte() % 12;
  const std::size_t replacementLength = input.Byte() % 12;
  const auto offset = static_cast<std::int8_t>(input.Byte());
  const bool recolour = (flags & 1) != 0;
  const bool stretch = (flags & 6) == 6;  // slow: a quarter of the inputs at most
  const bool pipe = (flags & 16) != 0 && !stretch;  // a byte at a time over a block would be slower still
  std::vector<std::size_t> chunks;
  if (pipe) {
    for (int count = input.Byte() % 4 + 1; count > 0; --count) chunks.push_back(std::size_t{input.Byte()} + 1);
  }
  const std::string findText = input.Take(findLength);
  const std::string replacementText = input.Take(replacementLength);
  std::string pixels = input.Rest();
  if (stretch) {
    pixels = Stretch(pixels, static_cast<std::size_t>(static_cast<std::int64_t>(tarvo::kTransferBlockSize) + offset));
  }
  pixels.resize(pixels.size() - pixels.size() % kPixel);
  // As many rows as divide the pixels, up to the number the flags ask for.
  const std::size_t count = pixels.size() / kPixel;
  std::size_t rows = (flags >> 5) + 1;
  while (rows > 1 && count % rows != 0) --rows;
  const std::string contents =
      tarvo::BmpHeader(static_cast<std::int32_t>(count / rows), static_cast<std::int32_t>(rows),
                       static_cast<std::uint32_t>(pixels.size())) +
      pixels + std::string(tarvo::kTrailerSize, '\0');

  const std::string folder = ScratchFolder();
  const std::string bmp = folder + "/in.bmp";
  const std::string raw = folder + "/in.bin";
  RemoveFile(bmp);
  if (pipe) {
    if (::mkfifo(bmp.c_str(), 0600) != 0) std::abort();
  } else {
    WriteFile(bmp, contents);
  }
  WriteFile(raw, kEarlierOutput);

  const Expected expected = Model(pixels, recolour, findText, replacementText);
  std::string status;
  char failure = 0;
  std::string message;
  {
    std::optional<tarvo::testing::PipeFeed> feed;
    if (pipe) feed.emplace(bmp, contents, chunks);
    try {
      tarvo::RemoveHeader({bmp, recolour, findText, replacementText},
                          [&status](std::string_view text) { status = text; }, folder);
    } catch (const tarvo::ConversionError& error) {
      failure = 'C';
      message = error.what();
    } catch (const tarvo::RefusedError& error) {
      failure = 'R';
      message = std::string(error.what()).substr(0, 55);
    }
    // Every other exception escapes and ends the run as a finding.
    if (feed && !feed->Finish().problem.empty()) std::abort();
  }

  if (failure != expected.failure) std::abort();
  // what() is a C string: a colour text with a zero byte in it shows up to there.
  if (failure == 'C' && message != expected.message.substr(0, expected.message.find('\0'))) std::abort();
  if (failure == 'R' && message != "Replacement colour has fewer than six hexadecimal digit") std::abort();
  if (failure == 0 && status != tarvo::kRemoveHeaderDoneText) std::abort();
  if (failure != 0 && !status.empty()) std::abort();
  // A failure changes nothing at the output name.
  if (ReadFile(raw) != (failure == 0 ? expected.output : kEarlierOutput)) std::abort();
  if (!pipe && ReadFile(bmp) != contents) std::abort();  // the input is only read
  if (Entries(folder) != std::vector<std::string>{"in.bin", "in.bmp"}) std::abort();  // nothing left beside them
  return 0;
}
