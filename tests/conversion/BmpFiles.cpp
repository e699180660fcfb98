/*
 * Builds BMP files in memory from raw four-byte pixels, and computes the pixels that should come
 * back out of them. MakeBmp works out the sizes and offsets from a SavedLayout, packs the pixels
 * row by row, then appends headers, masks, palette, gap, pixels and trailing bytes in file order.
 * Decoded applies the same loss of bits to the raw pixels without going through a file, so both
 * have to agree on the masks, which is why they share SixteenBitMasks. The remaining functions
 * prepare or alter raw pixels for comparisons.
 */
#include "BmpFiles.h"

#include <bit>
#include <cstdlib>

#include "TestFiles.h"
#include "bmp/BmpLayout.h"

namespace tarvo::testing {
namespace {

// Appends at the end, least significant byte first, so the order of the calls in MakeBmp is the
// order of the fields in the file.
void Put32(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

// Gives the byte a mask covers, counted from the lowest: 0x00FF0000 gives 2. A mask that is not
// exactly one whole byte, such as 0 or 0x7C00, gives -1.
int ByteOf(std::uint32_t mask) {
  for (int i = 0; i < 4; ++i) {
    if (mask == 0xFFu << (8 * i)) return i;
  }
  return -1;
}

// 16 bits: a channel's 8 bits cut to the mask's width, and put under it.
std::uint32_t UnderMask(unsigned char value, std::uint32_t mask) {
  // Without this return the shift below would be by 32, the count of trailing zeros of 0, which is
  // undefined for a 32-bit value.
  if (mask == 0) return 0;
  const int width = std::popcount(mask);
  // 0xFF under 0x03E0 has width 5: shifted right by 3 it is 31, and moved left by 5 it fills the
  // mask. The mask must be one unbroken run of at most 8 bits.
  return (std::uint32_t{value} >> (8 - width)) << std::countr_zero(mask);
}

std::array<std::uint32_t, 4> SixteenBitMasks(const SavedLayout& layout) {
  // BI_RGB carries no masks, so layout.masks is ignored and 5-5-5 applies, with nothing kept of
  // the fourth byte.
  if (layout.compression == 0) return {0x7C00, 0x03E0, 0x001F, 0};
  return layout.masks;
}

// One stored pixel from a raw one.
void StorePixel(const SavedLayout& layout, const char* pixel, const int* target, std::string& row) {
  switch (layout.bitsPerPixel) {
    case 32:
      // The caller has already appended the pixel's zero bytes to the row, so every case here
      // writes backwards from the row's end.
      for (int i = 0; i < 4; ++i) row[row.size() - 4 + static_cast<std::size_t>(target[i])] = pixel[i];
      return;
    case 24:
      row.replace(row.size() - 3, 3, pixel, 3);
      return;
    case 16: {
      const auto m = SixteenBitMasks(layout);
      const auto* p = reinterpret_cast<const unsigned char*>(pixel);
      // The indexes cross over because raw pixels start with blue while the masks start with red.
      const std::uint32_t value = UnderMask(p[2], m[0]) | UnderMask(p[1], m[1]) | UnderMask(p[0], m[2]) | UnderMask(p[3], m[3]);
      row[row.size() - 2] = static_cast<char>(value & 0xFF);
      row[row.size() - 1] = static_cast<char>(value >> 8);
      return;
    }
    default:
      return;
  }
}

// The index of the raw pixel's colour in the palette.
unsigned IndexOf(const SavedLayout& layout, const char* pixel) {
  for (std::size_t i = 0; i + 3 <= layout.palette.size(); i += 3) {
    if (layout.palette.compare(i, 3, pixel, 3) == 0) return static_cast<unsigned>(i / 3);
  }
  std::abort();  // a test picture with a colour its palette lacks
}

}  // namespace

// Needs raw to hold four bytes for each pixel of the layout. Layouts meant to be refused are built
// too, so odd header sizes, masks and plane counts are written as given.
std::string MakeBmp(const SavedLayout& layout, const std::string& raw) {
  const bool bitfields = layout.compression == 3 || layout.compression == 6;
  const bool core = layout.infoHeaderSize == 12;
  // A 40-byte header has no room for masks, so they follow it: three (12 bytes) for compression 3,
  // four (16 bytes) for 6. Longer headers hold them inside.
  const std::size_t masksAfter =
      layout.infoHeaderSize == 40 && bitfields ? (layout.compression == 6 ? 16 : 12) : 0;
  const std::size_t entryBytes = core ? 3 : 4;
  const std::size_t paletteBytes = layout.palette.size() / 3 * entryBytes;
  const std::uint32_t offset =
      static_cast<std::uint32_t>(14 + layout.infoHeaderSize + masksAfter + paletteBytes + layout.gapBytes);
  const std::size_t width = static_cast<std::size_t>(std::abs(layout.width));
  const std::size_t rows = static_cast<std::size_t>(std::abs(layout.height));
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32
  // * 4 gives 12 bytes for 9 bytes of data.
  const std::size_t stride = (width * layout.bitsPerPixel + 31) / 32 * 4;

  // 32 bits: where each raw byte (blue, green, red, fourth) goes in a stored pixel.
  int target[4] = {0, 1, 2, 3};
  const int blue = ByteOf(layout.masks[2]), green = ByteOf(layout.masks[1]), red = ByteOf(layout.masks[0]);
  // The byte numbers 0 to 3 add up to 6, so without an alpha mask the byte left over is 6 less the
  // other three; blue 0, green 1 and red 2 leave 3.
  const int alpha = layout.masks[3] != 0 ? ByteOf(layout.masks[3]) : 6 - blue - green - red;
  // Three different colour bytes and a sum of 6 leave just one possible value for alpha, so it
  // needs no comparison of its own.
  const bool wholeBytes = blue >= 0 && green >= 0 && red >= 0 && alpha >= 0 && alpha <= 3 &&
                          blue + green + red + alpha == 6 && blue != green && green != red && red != blue;
  if (bitfields && wholeBytes) {  // other masks (to be refused) leave the bytes in their order
    target[0] = blue;
    target[1] = green;
    target[2] = red;
    target[3] = alpha;
  }
  // Starting from zeros gives each row its padding, since only the pixel bytes are replaced below.
  std::string pixels(stride * rows, '\0');
  for (std::size_t row = 0; row < rows && stride > 0; ++row) {
    // A positive height stores the bottom row first, so of 3 rows raw row 0 goes to place 2.
    const std::size_t stored = layout.height > 0 ? rows - 1 - row : row;
    std::string bytes;
    for (std::size_t x = 0; x < width; ++x) {
      const char* pixel = raw.data() + (row * width + x) * 4;
      if (layout.bitsPerPixel <= 8) {
        const unsigned bits = layout.bitsPerPixel;
        const std::size_t bit = x * bits;
        if (bit / 8 >= bytes.size()) bytes += '\0';
        // The leftmost pixel takes the highest bits: with 4 bits, pixel 0 is shifted by 4 and
        // pixel 1 by 0 within the same byte.
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | IndexOf(layout, pixel) << (8 - bits - bit % 8));
        continue;
      }
      bytes.append(layout.bitsPerPixel / 8, '\0');
      StorePixel(layout, pixel, target, bytes);
    }
    pixels.replace(stored * stride, bytes.size(), bytes);
  }

  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(offset + pixels.size() + layout.after.size()));
  Put32(file, 0);
  Put32(file, offset);
  std::string info;
  Put32(info, layout.infoHeaderSize);
  if (core) {
    Put16(info, static_cast<std::uint16_t>(layout.width));
    Put16(info, static_cast<std::uint16_t>(layout.height));
    Put16(info, layout.planes);
    Put16(info, layout.bitsPerPixel);
  } else {
    Put32(info, static_cast<std::uint32_t>(layout.width));
    Put32(info, static_cast<std::uint32_t>(layout.height));
    Put16(info, layout.planes);
    Put16(info, layout.bitsPerPixel);
    Put32(info, layout.compression);
    Put32(info, static_cast<std::uint32_t>(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, static_cast<std::uint32_t>(layout.palette.size() / 3));
    Put32(info, 0);
    // Masks are written only as far as the header reaches, whatever the compression: none at 40
    // bytes, three at 52, four from 56 on.
    for (std::size_t i = 0; info.size() < layout.infoHeaderSize && i < 4; ++i) Put32(info, layout.masks[i]);
    if (layout.infoHeaderSize >= 108 && info.size() < layout.infoHeaderSize) Put32(info, 0x73524742);  // 'sRGB'
  }
  // Pads or cuts the header to the size it declares, which keeps the pixel offset computed above
  // true for any size.
  info.resize(layout.infoHeaderSize, '\0');
  file += info;
  for (std::size_t i = 0; i < masksAfter / 4; ++i) Put32(file, layout.masks[i]);
  for (std::size_t i = 0; i + 3 <= layout.palette.size(); i += 3) {
    file += layout.palette.substr(i, 3);
    // Palette entries have a fourth, zero byte except after the 12-byte header; this must agree
    // with entryBytes.
    if (!core) file += '\0';
  }
  file.append(layout.gapBytes, '\x5A');
  return file + pixels + layout.after;
}

// At 32 bits nothing is lost and the raw bytes come back unchanged; below that the fourth byte is
// zeroed, or goes through its mask at 16 bits.
std::string Decoded(const SavedLayout& layout, const std::string& raw) {
  std::string decoded = raw;
  for (std::size_t at = 0; at + 4 <= decoded.size(); at += 4) {
    auto* pixel = reinterpret_cast<unsigned char*>(decoded.data() + at);
    if (layout.bitsPerPixel == 16) {
      const auto m = SixteenBitMasks(layout);
      const std::uint32_t channelMasks[] = {m[2], m[1], m[0], m[3]};
      for (int c = 0; c < 4; ++c) {
        const std::uint32_t mask = channelMasks[c];
        const int width = std::popcount(mask);
        std::uint32_t value = width == 0 ? 0 : pixel[c] >> (8 - width);
        std::uint32_t widened = 0;
        int filled = 0;
        // Repeats the kept bits until at least 8 are filled, then drops the surplus: 130 cut to 5
        // bits is 16, twice in a row that is 528, and without the 2 extra bits 132. Testing width
        // also ends the loop for an empty mask, which would never fill anything.
        for (; width > 0 && filled < 8; filled += width) widened = widened << width | value;
        pixel[c] = static_cast<unsigned char>(width == 0 ? 0 : widened >> (filled - 8));
      }
    } else if (layout.bitsPerPixel < 32) {
      pixel[3] = 0;
    }
  }
  return decoded;
}

std::string WithFourthBytes(std::string pixels, const std::string& from) {
  for (std::size_t at = 3; at < pixels.size() && at < from.size(); at += 4) pixels[at] = from[at];
  return pixels;
}

std::string WithFourthBytes(std::string pixels, char byte) {
  for (std::size_t at = 3; at < pixels.size(); at += 4) pixels[at] = byte;
  return pixels;
}

std::string AsAddHeaderWrites(std::int32_t width, std::int32_t height, const std::string& pixels) {
  return BmpHeader(width, height, static_cast<std::uint32_t>(pixels.size())) + pixels +
         std::string(kTrailerSize, '\0');
}

std::string MarkedPixels(std::size_t count, std::size_t every, std::uint32_t seed) {
  std::string pixels = SomeBytes(count * kBytesPerPixel, seed);
  // every must be above zero, or the loop would not advance; with 5 pixels and every second one,
  // pixels 0, 2 and 4 are marked.
  for (std::size_t i = 0; i < count; i += every) pixels.replace(i * kBytesPerPixel, 3, "\xFE\xFE\xFE");
  return pixels;
}

// Moves by whole pixels, so a match that straddles two pixels does not count. Both colours need
// three bytes: a find of another length matches nothing, and a shorter replacement would shift the
// pixels after it.
std::string Recoloured(std::string pixels, std::string_view find, std::string_view replacement) {
  for (std::size_t i = 0; i + kBytesPerPixel <= pixels.size(); i += kBytesPerPixel) {
    if (pixels.compare(i, 3, find) == 0) pixels.replace(i, 3, replacement.substr(0, 3));
  }
  return pixels;
}

}  // namespace tarvo::testing
