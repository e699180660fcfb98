/*
 * Builds test pictures in memory as raw bytes, four to a pixel, rows from the top down with no
 * padding between them. Drawn pictures start as a zeroed buffer of their full size and are painted
 * over in order, later shapes covering earlier ones. The remaining functions make a new picture
 * out of finished ones by copying pixels or whole rows, or by changing bytes. Each random picture
 * has its own generator, so no state passes from one call to the next.
 */
#include "SyntheticPictures.h"

#include <algorithm>
#include <utility>

namespace tarvo::testing {
namespace {

// A small fixed generator (xorshift32), the same on every platform.
class Random {
 public:
  // The 1 added keeps seed 0 from giving state 0, which the shifts and xors of Next() would never
  // leave.
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::uint32_t Below(std::uint32_t limit) { return Next() % limit; }

 private:
  std::uint32_t state_;
};

RawPicture Blank(std::uint32_t width, std::uint32_t height) {
  // Widening before the multiplication keeps the byte count from wrapping at 32 bits.
  return {width, height, std::string(std::size_t{width} * height * 4, '\0')};
}

void Put(RawPicture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t colour) {
  // No bounds check: x and y must lie inside the picture. The lowest byte of the colour goes
  // first, so 0xFF3366CC is stored as CC 66 33 FF.
  char* pixel = picture.bytes.data() + (std::size_t{y} * picture.width + x) * 4;
  for (int k = 0; k < 4; ++k) pixel[k] = static_cast<char>(colour >> (8 * k));
}

// Right and bottom are exclusive and clipped to the picture, so callers may pass boxes that run
// over its edge.
void Box(RawPicture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
         std::uint32_t colour) {
  for (std::uint32_t y = top; y < std::min(bottom, picture.height); ++y) {
    for (std::uint32_t x = left; x < std::min(right, picture.width); ++x) Put(picture, x, y, colour);
  }
}

}  // namespace

RawPicture ScreenPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
  Random random(seed);
  RawPicture picture = Blank(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint32_t shade = 40 + 150 * y / height;
    Box(picture, 0, y, width, y + 1, 0xFF000000u | shade << 16 | (shade / 2) << 8 | (255 - shade));
  }
  // 480 x 272 gives 4 + 130560 / 4000 = 36 boxes; even a tiny picture gets 4.
  const std::uint32_t boxes = 4 + width * height / 4000;
  for (std::uint32_t b = 0; b < boxes; ++b) {
    const std::uint32_t left = random.Below(width), top = random.Below(height);
    // At least 8 wide and 6 high, which leaves room for the outline and keeps bottom - top - 4
    // below from wrapping.
    const std::uint32_t right = left + 8 + random.Below(width / 3 + 1), bottom = top + 6 + random.Below(height / 3 + 1);
    const std::uint32_t colour = 0xFF000000u | random.Below(0x1000000);
    // The dark box goes first; the fill, one pixel smaller on each side, leaves it showing as an
    // outline.
    Box(picture, left, top, right, bottom, 0xFF202020u);
    Box(picture, left + 1, top + 1, right - 1, bottom - 1, colour);
    // marks like letters: short strokes of 1 to 3 pixels
    for (std::uint32_t x = left + 3; x + 3 < std::min(right, width); x += 2 + random.Below(4)) {
      const std::uint32_t y = top + 2 + random.Below(std::max(1u, bottom - top - 4));
      Box(picture, x, y, x + 1 + random.Below(3), y + 1 + random.Below(5), colour ^ 0x00FFFFFFu);
    }
  }
  // grain, as a photographed or scaled picture has: no two rows exactly alike
  for (std::size_t i = 0; i < picture.bytes.size(); ++i) {
    // Flips at most the two lowest bits, so a colour byte moves by 3 at most; the fourth byte
    // stays 0xFF.
    if (i % 4 != 3) picture.bytes[i] = static_cast<char>(static_cast<unsigned char>(picture.bytes[i]) ^ random.Below(4));
  }
  return picture;
}

RawPicture OneColourPicture(std::uint32_t width, std::uint32_t height) {
  RawPicture picture = Blank(width, height);
  Box(picture, 0, 0, width, height, 0xFF3366CCu);
  return picture;
}

// Coordinates wrap at the tile's size, so a tile that does not fit is cut at the right and bottom:
// 32 x 32 over 480 x 272 gives 15 across and 8 and a half down.
RawPicture TiledPicture(const RawPicture& tile, std::uint32_t width, std::uint32_t height) {
  RawPicture picture = Blank(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t from = (std::size_t{y % tile.height} * tile.width + x % tile.width) * 4;
      picture.bytes.replace((std::size_t{y} * width + x) * 4, 4, tile.bytes, from, 4);
    }
  }
  return picture;
}

RawPicture FrameStrip(const RawPicture& frame, std::uint32_t count, bool across) {
  return TiledPicture(frame, across ? frame.width * count : frame.width, across ? frame.height : frame.height * count);
}

// Needs at least one frame, and all of the first one's size, as its width and height place every
// row.
RawPicture SideBySide(const std::vector<RawPicture>& frames) {
  const std::uint32_t width = frames.front().width, height = frames.front().height;
  const auto count = static_cast<std::uint32_t>(frames.size());
  RawPicture picture = Blank(width * count, height);
  const std::size_t rowBytes = std::size_t{width} * 4;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t k = 0; k < count; ++k) {
      picture.bytes.replace((std::size_t{y} * count + k) * rowBytes, rowBytes, frames[k].bytes, y * rowBytes, rowBytes);
    }
  }
  return picture;
}

// The band must lie within the picture: substr would cut the bytes short while the height still
// said `rows`.
RawPicture Band(const RawPicture& picture, std::uint32_t top, std::uint32_t rows) {
  const std::size_t rowBytes = std::size_t{picture.width} * 4;
  return {picture.width, rows, picture.bytes.substr(top * rowBytes, rows * rowBytes)};
}

namespace {

// Rows first, first + step, ... of `picture`, each colour byte scaled by
// `percent` and raised by `add` (within 0 to 255); the fourth bytes stay.
RawPicture ShadeRows(RawPicture picture, std::size_t first, std::size_t step, std::uint32_t percent,
                     std::uint32_t add) {
  const std::size_t rowBytes = std::size_t{picture.width} * 4;
  for (std::size_t row = first; row < picture.height; row += step) {
    for (std::size_t byte = row * rowBytes; byte < (row + 1) * rowBytes; ++byte) {
      if (byte % 4 == 3) continue;
      // Scaled before raised, with the fraction dropped: 201 at 50 per cent gives 100. The cast
      // keeps bytes above 127 from turning negative.
      const std::uint32_t value = static_cast<unsigned char>(picture.bytes[byte]) * percent / 100 + add;
      picture.bytes[byte] = static_cast<char>(std::min(value, 255u));
    }
  }
  return picture;
}

}  // namespace

// Rows count from 0, so the first row stays as it was.
RawPicture ShadeOddRows(RawPicture picture, std::uint32_t percent, std::uint32_t add) {
  return ShadeRows(std::move(picture), 1, 2, percent, add);
}

RawPicture Shade(RawPicture picture, std::uint32_t percent) { return ShadeRows(std::move(picture), 0, 1, percent, 0); }

RawPicture WithoutGrain(RawPicture picture) {
  for (std::size_t i = 0; i < picture.bytes.size(); ++i) {
    // Clears the two bits that the grain of ScreenPicture touches, so pixels drawn in one colour
    // are equal again, though not always at the drawn value: 0xEE becomes 0xEC.
    if (i % 4 != 3) picture.bytes[i] = static_cast<char>(picture.bytes[i] & ~3);
  }
  return picture;
}

RawPicture RowGradient(std::uint32_t width, std::uint32_t height) {
  RawPicture picture = Blank(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    // Neighbouring rows always differ, but the shades start again after 125 rows: row 124 has 248,
    // row 125 has 0.
    const std::uint32_t shade = 2 * y % 250;
    Box(picture, 0, y, width, y + 1, 0xFF000000u | shade << 16 | (250 - shade));
  }
  return picture;
}

RawPicture DocumentIcon(std::uint32_t side, std::uint32_t seed) {
  Random random(seed);
  RawPicture picture = Blank(side, side);
  Box(picture, 2, 1, side - 2, side - 1, 0xFF555753u);
  Box(picture, 3, 2, side - 3, side - 2, 0xFFEEEEECu);
  // Text falls on even rows only, with plain page between, so rows two apart are more alike than
  // neighbours. Side 16 has text on rows 4, 6, 8, 10 and 12.
  for (std::uint32_t y = 4; y + 3 < side; y += 2) {
    for (std::uint32_t x = 4; x + 4 < side; ++x) {
      if (random.Below(5) != 0) Put(picture, x, y, 0xFF888A85u);
    }
  }
  return picture;
}

RawPicture NoisePicture(std::uint32_t width, std::uint32_t height) {
  Random random(7);
  RawPicture picture = Blank(width, height);
  // Takes the top byte of each draw, and fills the fourth byte of a pixel with noise too.
  for (char& byte : picture.bytes) byte = static_cast<char>(random.Next() >> 24);
  return picture;
}

}  // namespace tarvo::testing
