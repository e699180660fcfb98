// Raw pictures (4 bytes a pixel, rows top to bottom) drawn for the size
// guess's tests: what each one shows decides what the guess must answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::testing {

// A raw picture, its bytes and its size.
struct RawPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string bytes;
};

// Like an interface screen: a vertical gradient with framed boxes of other
// colours and short marks like text in them, and a grain of the lowest two
// bits of each colour byte; nothing repeats.
RawPicture ScreenPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed = 1);
// Every pixel the same.
RawPicture OneColourPicture(std::uint32_t width, std::uint32_t height);
// `tile` repeated across and down over width x height.
RawPicture TiledPicture(const RawPicture& tile, std::uint32_t width, std::uint32_t height);
// `count` copies of `frame` side by side (across) or one above the other.
RawPicture FrameStrip(const RawPicture& frame, std::uint32_t count, bool across);
// Independent random pixels: no width fits better than another.
RawPicture NoisePicture(std::uint32_t width, std::uint32_t height);
// Frames of one size side by side, in order.
RawPicture SideBySide(const std::vector<RawPicture>& frames);
// Rows [top, top + rows) of `picture`.
RawPicture Band(const RawPicture& picture, std::uint32_t top, std::uint32_t rows);
// `picture` with each colour byte of its odd rows scaled by `percent` and
// then raised by `add` (within 0 to 255): scanlines, interlacing.
RawPicture ShadeOddRows(RawPicture picture, std::uint32_t percent, std::uint32_t add);
// `picture` with each colour byte of every row scaled by `percent`: a
// darker state of a button.
RawPicture Shade(RawPicture picture, std::uint32_t percent);
// `picture` without the grain in the lowest two bits of each colour byte: a
// flat drawing, whose rows repeat wherever nothing changes down the picture.
RawPicture WithoutGrain(RawPicture picture);
// Every row one colour, a step further each row: a gradient whose only
// changes along the rows are where they end.
RawPicture RowGradient(std::uint32_t width, std::uint32_t height);
// A document icon `side` pixels square: a framed page with lines of text on
// every other row, so that rows two apart are more alike than neighbours.
RawPicture DocumentIcon(std::uint32_t side, std::uint32_t seed);

}  // namespace tarvo::testing
