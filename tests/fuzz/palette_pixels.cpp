// Fuzzes remove header on pictures of palette indices, uncompressed (1, 4
// and 8 bits) and run-length encoded (RLE8, RLE4), against a model written
// another way: the whole picture decoded into a grid of indices, codes taken
// one after another, then looked up. Both convert to the same raw pixels,
// or both refuse for the same reason, and a refusal leaves the earlier file
// at the output name as it was. The files are in memory (MemoryFiles.h).
//
// Input: a byte of which the low 3 bits choose the coding (0-2: 1, 4 or 8
// bits uncompressed, 3: RLE8, 4+: RLE4) and the rest the width (1-32); a
// byte for the height (1-8, negative when its top bit is set); a byte for
// the palette's size (1-256, at most what the bits allow); then the pixel
// data as stored, whatever it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "MemoryFiles.h"
#include "tarvo/Failure.h"
#include "tarvo/RemoveHeader.h"

namespace {

using tarvo::Refusal;

std::string Le(std::uint32_t value, int bytes) {
  std::string encoded;
  for (int i = 0; i < bytes; ++i) encoded += static_cast<char>((value >> (8 * i)) & 0xFF);
  return encoded;
}

struct Picture {
  unsigned bits = 8;
  bool runLength = false;
  int width = 1, height = 1;  // height negative: rows top to bottom
  std::vector<std::uint8_t> palette;  // blue, green, red a colour
};

std::string File(const Picture& p, const std::string& pixels) {
  const std::size_t colours = p.palette.size() / 3;
  std::string palette;
  for (std::size_t i = 0; i < colours; ++i) {
    palette.append(reinterpret_cast<const char*>(&p.palette[i * 3]), 3);
    palette += '\0';
  }
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size());
  const std::uint32_t compression = p.runLength ? (p.bits == 8 ? 1 : 2) : 0;
  return "BM" + Le(offset + static_cast<std::uint32_t>(pixels.size()), 4) + Le(0, 4) + Le(offset, 4) + Le(40, 4) +
         Le(static_cast<std::uint32_t>(p.width), 4) + Le(static_cast<std::uint32_t>(p.height), 4) + Le(1, 2) +
         Le(p.bits, 2) + Le(compression, 4) + Le(static_cast<std::uint32_t>(pixels.size()), 4) + Le(0, 4) +
         Le(0, 4) + Le(static_cast<std::uint32_t>(colours), 4) + Le(0, 4) + palette + pixels;
}

struct Expected {
  std::optional<Refusal> refusal;
  std::string raw;  // top row first, the fourth byte 0x5A
};

// The grid of indices, bottom row first as stored, from codes read one by one.
std::optional<Refusal> RunLengthGrid(const Picture& p, const std::string& data,
                                     std::vector<std::vector<int>>& grid) {
  const int rows = p.height;
  const int perByte = p.bits == 8 ? 1 : 2;
  const int padded = (p.width * static_cast<int>(p.bits) + 31) / 32 * 32 / static_cast<int>(p.bits);
  std::size_t at = 0;
  int x = 0, y = 0;
  const auto byte = [&](int& value) {
    if (at >= data.size()) return false;
    value = static_cast<unsigned char>(data[at++]);
    return true;
  };
  for (;;) {
    int count, value;
    if (!byte(count) || !byte(value)) return Refusal::kRunLengthEndsEarly;
    std::vector<int> indices;
    if (count > 0) {
      for (int k = 0; k < count; ++k) indices.push_back(perByte == 1 ? value : (k % 2 == 0 ? value >> 4 : value & 15));
    } else if (value == 0) {
      x = 0;
      ++y;
      continue;
    } else if (value == 1) {
      return std::nullopt;
    } else if (value == 2) {
      int dx, dy;
      if (!byte(dx) || !byte(dy)) return Refusal::kRunLengthEndsEarly;
      if (x + dx > p.width || y + dy >= rows) return Refusal::kRunPastPicture;
      x += dx;
      y += dy;
      continue;
    } else {
      std::vector<int> literal;
      const int bytes = perByte == 1 ? value : (value + 1) / 2;
      for (int k = 0; k < bytes + bytes % 2; ++k) {
        int b;
        if (!byte(b)) return Refusal::kRunLengthEndsEarly;
        if (k < bytes) literal.push_back(b);
      }
      for (int k = 0; k < value; ++k) {
        indices.push_back(perByte == 1 ? literal[k] : (k % 2 == 0 ? literal[k / 2] >> 4 : literal[k / 2] & 15));
      }
    }
    if (y >= rows || x + static_cast<int>(indices.size()) > padded) return Refusal::kRunPastPicture;
    for (const int index : indices) {
      if (x < p.width) grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = index;
      ++x;
    }
  }
}

Expected Model(const Picture& p, const std::string& data) {
  Expected expected;
  const int rows = p.height < 0 ? -p.height : p.height;
  if (p.runLength && p.height < 0) return {Refusal::kRunLengthTopDown, {}};
  std::vector<std::vector<int>> grid(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(p.width), 0));
  if (p.runLength) {
    if (const auto refusal = RunLengthGrid(p, data, grid)) return {refusal, {}};
  } else {
    const std::size_t stride = (static_cast<std::size_t>(p.width) * p.bits + 31) / 32 * 4;
    if (data.size() < stride * static_cast<std::size_t>(rows)) return {Refusal::kPixelsTruncated, {}};
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const std::size_t bit = static_cast<std::size_t>(x) * p.bits;
        const int byte = static_cast<unsigned char>(data[static_cast<std::size_t>(y) * stride + bit / 8]);
        grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
            (byte >> (8 - p.bits - bit % 8)) & ((1 << p.bits) - 1);
      }
    }
  }
  // Rows as stored: bottom row first unless the height is negative.
  const std::size_t colours = p.palette.size() / 3;
  for (int r = 0; r < rows; ++r) {
    const auto& row = grid[static_cast<std::size_t>(p.height > 0 ? rows - 1 - r : r)];
    for (const int index : row) {
      if (static_cast<std::size_t>(index) >= colours) return {Refusal::kPaletteIndex, {}};
      expected.raw.append(reinterpret_cast<const char*>(&p.palette[static_cast<std::size_t>(index) * 3]), 3);
      expected.raw += '\x5A';
    }
  }
  return expected;
}

bool RunLengthRefusal(Refusal refusal) {
  return refusal == Refusal::kRunLengthEndsEarly || refusal == Refusal::kRunPastPicture ||
         refusal == Refusal::kPaletteIndex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvo::fuzz::InputBytes input(data, size);
  const std::uint8_t shape = input.Byte();
  const std::uint8_t rows = input.Byte();
  const std::uint8_t colours = input.Byte();
  Picture p;
  const unsigned coding = shape & 7;
  p.bits = coding == 0 ? 1 : coding == 1 ? 4 : coding == 2 ? 8 : coding == 3 ? 8 : 4;
  p.runLength = coding >= 3;
  p.width = (shape >> 3) + 1;
  p.height = (rows & 7) + 1;
  if (rows & 0x80) p.height = -p.height;
  const unsigned most = 1u << p.bits;
  const unsigned paletteSize = colours % most + 1;
  for (unsigned i = 0; i < paletteSize; ++i) {
    p.palette.push_back(static_cast<std::uint8_t>(i * 37));
    p.palette.push_back(static_cast<std::uint8_t>(i * 11 + 1));
    p.palette.push_back(static_cast<std::uint8_t>(255 - i));
  }
  const std::string pixels = input.Rest();

  tarvo::memory::Clear();
  tarvo::memory::PutFile("w/in.bmp", File(p, pixels));
  tarvo::memory::PutFile("w/in.bin", "an earlier output");
  const Expected expected = Model(p, pixels);
  std::optional<Refusal> refusal;
  try {
    if (tarvo::RemoveHeader({"w/in.bmp", false, "", "", 0x5A}, "w") != tarvo::Outcome::kHeaderRemoved) std::abort();
  } catch (const tarvo::Failure& failure) {
    if (failure.kind() != tarvo::FailureKind::kRefused) std::abort();
    refusal = failure.refusal();
  }
  if (refusal.has_value() != expected.refusal.has_value()) std::abort();
  if (refusal) {
    // Where a stream has faults of several kinds, the two read it in
    // different orders; each must still name one of its faults.
    if (*refusal != *expected.refusal && !(RunLengthRefusal(*refusal) && RunLengthRefusal(*expected.refusal))) {
      std::abort();
    }
    if (tarvo::memory::FileAt("w/in.bin") != "an earlier output") std::abort();
  } else if (tarvo::memory::FileAt("w/in.bin") != expected.raw) {
    std::abort();
  }
  if (tarvo::memory::Paths() != std::vector<std::string>{"w/in.bin", "w/in.bmp"}) std::abort();
  return 0;
}
