// BMP files of the layouts image editors save, built from a picture's raw
// pixels, for the tests of remove header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::testing {

struct SavedLayout {
  std::uint32_t infoHeaderSize = 40;  // 12 (OS/2), 40, 52, 56, 108, 124 (or any, to be refused)
  std::int32_t width = 1;
  std::int32_t height = 1;            // positive: rows bottom to top
  std::uint16_t planes = 1;
  std::uint16_t bitsPerPixel = 32;    // 32, 24, 16, or 8, 4, 1 with `palette`
  std::uint32_t compression = 0;      // 0 BI_RGB, 3 BI_BITFIELDS, 6 BI_ALPHABITFIELDS
  // Red, green, blue, alpha masks, written where the compression asks for
  // them (in a 52+ byte header, else after the 40-byte one); 16-bit pixels
  // are packed by them (by 5-5-5 with BI_RGB).
  std::array<std::uint32_t, 4> masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  // Palette indices: the colours, blue, green, red, one entry each; every
  // pixel's first three bytes must be one of them.
  std::string palette = {};
  std::uint32_t gapBytes = 0;         // a colour table or padding before the pixels
  std::string after = std::string(2, '\0');  // bytes after the pixels
};

// A file of `layout`'s layout holding `raw`, a picture of layout.width x
// |layout.height| pixels in the raw layout (blue, green, red, fourth byte;
// rows top to bottom). Each raw byte is stored where the masks put it; the
// fourth byte goes under the alpha mask, or into the byte no mask covers.
std::string MakeBmp(const SavedLayout& layout, const std::string& raw);

// A file exactly as add header writes it for a picture of `width` x
// `height` pixels: its 54-byte header, `pixels`, two zero bytes.
std::string AsAddHeaderWrites(std::int32_t width, std::int32_t height, const std::string& pixels);

// The raw pixels remove header decodes `layout` (built from `raw`) to,
// their fourth bytes 0 where the layout keeps none: 16-bit channels are cut
// to their masks' bits and widened again by repeating them.
std::string Decoded(const SavedLayout& layout, const std::string& raw);

// `pixels` with the fourth byte of each taken from `from` (raw pixels of
// the same size), or set to `byte`.
std::string WithFourthBytes(std::string pixels, const std::string& from);
std::string WithFourthBytes(std::string pixels, char byte);

// `count` pixels, every `every`-th of them (from the first) FE FE FE, the
// colour remove header replaces by default, the rest and every fourth byte
// pseudo-random.
std::string MarkedPixels(std::size_t count, std::size_t every, std::uint32_t seed = 7);

// `pixels` with every whole pixel whose first three bytes are `find` given
// `replacement` in them, as remove header --recolour gives them (by default
// with the default colours, FE FE FE made FF 00 FF).
std::string Recoloured(std::string pixels, std::string_view find = std::string_view("\xFE\xFE\xFE", 3),
                       std::string_view replacement = std::string_view("\xFF\x00\xFF", 3));

}  // namespace tarvo::testing
