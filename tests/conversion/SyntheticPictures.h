// Raw pictures (4 bytes a pixel, rows top to bottom) drawn for the size
// guess's tests: what each one shows decides what the guess must answer.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace tarvo::testing
