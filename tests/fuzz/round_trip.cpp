// Fuzzes the round trip: any bytes, as a raw pixel file, through add header
// with a width and height that match its size, give a BMP whose header is
// the one the format prescribes (built here field by field), and through
// remove header give back exactly the same bytes. A height one too large
// must give the size mismatch and create no output. The files are in memory
// (MemoryFiles.h).
//
// Input: a flags byte (bits 0 and 1 both set: stretch the pixels over the
// first block boundary; bit 2 negate width and height, bit 3 ask for the
// mismatch, bits 4-5 how the numbers are written), a byte that picks the
// width among the divisors of the pixel count, a signed offset in pixels
// from the block size, then the pixel bytes (cut to whole pixels).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "MemoryFiles.h"
#include "files/TransferBlock.h"
#include "tarvo/AddHeader.h"
#include "tarvo/RemoveHeader.h"

namespace {

using namespace tarvo::fuzz;

std::string Le(std::uint32_t value, int bytes) {
  std::string encoded;
  for (int i = 0; i < bytes; ++i) encoded += static_cast<char>((value >> (8 * i)) & 0xFF);
  return encoded;
}

// The 54-byte header, field by field, for `pixelBytes` of pixels.
std::string ExpectedHeader(std::int32_t width, std::int32_t height, std::uint32_t pixelBytes) {
  return "BM" + Le(pixelBytes + 56, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) + Le(static_cast<std::uint32_t>(width), 4) +
         Le(0u - static_cast<std::uint32_t>(height), 4) + Le(1, 2) + Le(32, 2) + Le(0, 4) + Le(pixelBytes + 2, 4) +
         Le(3779, 4) + Le(3779, 4) + Le(0, 4) + Le(0, 4);
}

// The number as the user might type it: decimal, "$hex", "0xhex", or decimal
// after leading spaces, all accepted by the parser.
std::string AsTyped(std::int32_t value, int form) {
  const bool negative = value < 0;
  const std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char digits[16];
  switch (form) {
    case 1: std::snprintf(digits, sizeof digits, "$%X", magnitude); break;
    case 2: std::snprintf(digits, sizeof digits, "0x%x", magnitude); break;
    default: std::snprintf(digits, sizeof digits, "%u", magnitude); break;
  }
  return std::string(form == 3 ? "  " : "") + (negative ? "-" : "") + digits;
}

std::vector<std::uint32_t> Divisors(std::uint32_t n) {
  std::vector<std::uint32_t> divisors;
  for (std::uint32_t d = 1; d * d <= n; ++d) {
    if (n % d != 0) continue;
    divisors.push_back(d);
    if (d != n / d) divisors.push_back(n / d);
  }
  return divisors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::uint8_t widthPick = input.Byte();
  const auto offset = static_cast<std::int8_t>(input.Byte());
  std::string pixels = input.Rest();
  if ((flags & 3) == 3) {  // slow: a quarter of the inputs at most
    pixels = Stretch(pixels, static_cast<std::size_t>(static_cast<std::int64_t>(tarvo::kTransferBlockSize) + 4 * offset));
  }
  pixels.resize(pixels.size() - pixels.size() % 4);

  // A width and height whose product is the pixel count; an empty picture
  // is 0 wide (or 0 high) and anything in the other direction.
  const auto count = static_cast<std::uint32_t>(pixels.size() / 4);
  std::int32_t width, height;
  if (count == 0) {
    width = (widthPick & 1) != 0 ? 0 : widthPick;
    height = (widthPick & 1) != 0 ? widthPick : 0;
  } else {
    const std::vector<std::uint32_t> divisors = Divisors(count);
    width = static_cast<std::int32_t>(divisors[widthPick % divisors.size()]);
    height = static_cast<std::int32_t>(count / static_cast<std::uint32_t>(width));
  }
  if ((flags & 4) != 0) {
    width = -width;
    height = -height;
  }
  const bool mismatch = (flags & 8) != 0 && count != 0;
  const int form = (flags >> 4) & 3;
  const std::string widthText = AsTyped(width, form);
  const std::string heightText = AsTyped(mismatch ? height + (height < 0 ? -1 : 1) : height, form);

  const std::string folder = "work";
  const std::string raw = folder + "/pic.bin";
  const std::string bmp = folder + "/pic.bmp";
  tarvo::memory::Clear();
  tarvo::memory::PutFile(raw, pixels);

  // Any exception is a finding.
  const tarvo::Outcome added = tarvo::AddHeader({raw, widthText, heightText}, folder);
  if (mismatch) {
    if (added != tarvo::Outcome::kSizeMismatch || tarvo::memory::FileAt(bmp)) std::abort();
    return 0;
  }
  if (added != tarvo::Outcome::kHeaderAdded) std::abort();
  if (tarvo::memory::FileAt(bmp) != ExpectedHeader(width, height, static_cast<std::uint32_t>(pixels.size())) +
                                        pixels + std::string(2, '\0')) {
    std::abort();
  }

  tarvo::memory::PutFile(raw, "an earlier output");
  if (tarvo::RemoveHeader({bmp, false, "", ""}, folder) != tarvo::Outcome::kHeaderRemoved ||
      tarvo::memory::FileAt(raw) != pixels || tarvo::memory::OpenCount() != 0) {
    std::abort();
  }
  return 0;
}
