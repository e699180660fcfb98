// Fuzzes remove header on pictures of any pixels in add header's layout and
// any colour texts, against a model of what it must do: the output is the
// picture's pixel bytes; with recolouring, the find colour is decoded at the
// first pixel and the replacement at the first match, and every matching
// pixel gets the replacement in its first three bytes. A failure leaves the
// earlier file at the output name as it was, and nothing beside it. The
// files are in memory (MemoryFiles.h).
//
// Input: a flags byte (bit 0 recolour; bits 1 and 2 both set: stretch the
// pixels over the first block boundary; bit 4, unless stretched: read the
// file from a pipe that gives it in chunks; bits 5 to 7: up to that many rows
// more), the lengths of the two colour texts, a signed offset from the block
// size; with bit 4 a count byte (1 to 4 chunk sizes) and that many sizes (1
// to 256 bytes, used in turn); the texts, then the pixels (whole ones).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "MemoryFiles.h"
#include "bmp/BmpLayout.h"
#include "files/TransferBlock.h"
#include "tarvo/Failure.h"
#include "tarvo/RemoveHeader.h"
#include "texts/FailureText.h"

namespace {

using namespace tarvo::fuzz;

constexpr std::size_t kPixel = 4;

// What sits at the output name before each run.
const std::string kEarlierOutput = "an earlier output";

struct Expected {
  std::string output;  // on success
  char failure = 0;    // 0 none, 'C' not an integer (`text`, the pair with its "$"), 'R' refused
  std::string text;
};

// One byte per pair of hex digits, or the first bad pair with its "$".
bool DecodeColour(const std::string& text, std::string& bytes, std::string& message) {
  const auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
    if (nibble(text[at]) < 0 || nibble(text[at + 1]) < 0) {
      message = "$" + text.substr(at, 2);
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
  if (!DecodeColour(findText, find, expected.text)) {
    expected.failure = 'C';
    return expected;
  }
  bool decoded = false;
  for (std::size_t i = 0; find.size() == 3 && i < wholePixels; ++i) {
    if (pixels.compare(i * kPixel, 3, find) != 0) continue;
    if (!decoded) {
      if (!DecodeColour(replacementText, replacement, expected.text)) {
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

  const std::string folder = "work";
  const std::string bmp = folder + "/in.bmp";
  const std::string raw = folder + "/in.bin";
  tarvo::memory::Clear();
  if (pipe) {
    tarvo::memory::PutPipe(bmp, contents, chunks);
  } else {
    tarvo::memory::PutFile(bmp, contents);
  }
  tarvo::memory::PutFile(raw, kEarlierOutput);

  const Expected expected = Model(pixels, recolour, findText, replacementText);
  bool converted = false;
  char failure = 0;
  std::string text;
  try {
    converted = tarvo::RemoveHeader({bmp, recolour, findText, replacementText}, folder) ==
                tarvo::Outcome::kHeaderRemoved;
  } catch (const tarvo::Failure& caught) {
    if (caught.kind() == tarvo::FailureKind::kNotAnInteger) {
      failure = 'C';
      text = caught.subject();
    } else if (caught.kind() == tarvo::FailureKind::kRefused &&
               caught.refusal() == tarvo::Refusal::kReplacementTooShort) {
      failure = 'R';
      if (tarvo::FailureMessage(caught).rfind("Replacement colour has fewer than six hexadecimal digits", 0) != 0) {
        std::abort();
      }
    } else {
      std::abort();
    }
  }
  // Every other exception escapes and ends the run as a finding.

  if (failure != expected.failure) std::abort();
  if (failure == 'C' && text != expected.text) std::abort();
  if (converted != (failure == 0)) std::abort();
  // A failure changes nothing at the output name.
  if (tarvo::memory::FileAt(raw) != (failure == 0 ? expected.output : kEarlierOutput)) std::abort();
  if (!pipe && tarvo::memory::FileAt(bmp) != contents) std::abort();  // the input is only read
  // Nothing left beside them, and no file left open.
  if (tarvo::memory::Paths() != std::vector<std::string>{raw, bmp}) std::abort();
  if (tarvo::memory::OpenCount() != 0) std::abort();
  return 0;
}
