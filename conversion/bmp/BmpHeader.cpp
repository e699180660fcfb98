/*
 * Builds the header by appending its fields in file order, so the order of the appends alone sets
 * each field's offset.
 */
#include "bmp/BmpLayout.h"
#include "IntToBytes.h"

namespace tarvo {
namespace {

std::string Field(std::uint32_t value) { return IntToBytes(static_cast<std::int32_t>(value)); }

std::string Field(std::int32_t value) { return IntToBytes(value); }

}  // namespace

std::string BmpHeader(std::int32_t width, std::int32_t height, std::uint32_t pixelBytes) {
  using namespace std::string_literals;
  std::string header;
  header += "BM";
  // For 2 x 2 pixels: 16 + 54 + 2 = 72.
  header += Field(static_cast<std::uint32_t>(pixelBytes + kHeaderSize + kTrailerSize));
  // The s suffix keeps the zero bytes; a plain literal would end at the first one and append
  // nothing.
  header += "\0\0\0\0"s;                                       // reserved words
  header += Field(static_cast<std::uint32_t>(kHeaderSize));   // offset of the pixels
  header += Field(static_cast<std::uint32_t>(kInfoHeaderSize));
  header += Field(width);
  // Negated as unsigned, where wrapping is defined: 2 becomes -2, and the lowest 32-bit value
  // stays itself instead of overflowing.
  header += Field(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(height)));
  header += "\x01\x00\x20\x00"s;                              // one plane, 32 bits per pixel
  header += Field(0u);                                        // no compression
  header += Field(static_cast<std::uint32_t>(pixelBytes + kTrailerSize));
  header += Field(kPixelsPerMetre);
  header += Field(kPixelsPerMetre);
  header += Field(0u);                                        // colours used
  header += Field(0u);                                        // important colours
  return header;
}

}  // namespace tarvo
