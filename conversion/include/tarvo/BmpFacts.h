// What a BMP file's header says, as far as the file has it: enough for a
// front end to describe the file or to say why it cannot be converted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarvo {

struct BmpFacts {
  std::uint32_t fileSizeField = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t infoHeaderSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;  // the palette's size as declared (0: as many as the bits allow)
  // Red, green, blue and alpha masks, where the compression uses them (or
  // 16 bits a pixel implies them).
  std::optional<std::array<std::uint32_t, 4>> masks;
  bool masksAfterHeader = false;  // the 12 or 16 bytes after a 40-byte header
  std::size_t headerBytes = 0;    // file header, information header, masks after it
  std::size_t paletteColours = 0; // the palette's entries in the file

  // The file's real length; none for a pipe.
  std::optional<std::uint64_t> fileSize;
  // How many bytes of pixels the header describes, once it is understood
  // (for run-length pixels: none known), and how many raw bytes they make.
  std::uint64_t pixelBytes = 0;
  std::uint64_t rawBytes = 0;
  // For a file that ended inside its pixels: how far into them.
  std::uint64_t pixelBytesRead = 0;
  // For a palette index beyond the palette: the index.
  std::uint32_t paletteIndex = 0;
};

// Compression values of the information header.
namespace compression {
inline constexpr std::uint32_t kRgb = 0;
inline constexpr std::uint32_t kRle8 = 1;
inline constexpr std::uint32_t kRle4 = 2;
inline constexpr std::uint32_t kBitfields = 3;
inline constexpr std::uint32_t kJpeg = 4;
inline constexpr std::uint32_t kPng = 5;
inline constexpr std::uint32_t kAlphaBitfields = 6;
}  // namespace compression

}  // namespace tarvo
