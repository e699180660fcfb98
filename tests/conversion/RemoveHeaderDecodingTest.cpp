// Remove header on pictures without 32 bits a pixel: 24 and 16 bits,
// palettes, run-length pixels and the OS/2 header decode to the picture's
// raw pixels, narrow channels widened by repeating their bits; the fourth
// byte comes from --fourth-byte, else from the export at the output name,
// else from what a 32-bit file stores, else the file is refused before
// anything is made.
#include <gtest/gtest.h>

#include <filesystem>

#include "BmpFiles.h"
#include "ConversionRun.h"
#include "TestFiles.h"
#include "tarvo/RemoveHeader.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Strings = std::vector<std::string>;
using namespace std::string_literals;

// A palette of `count` colours, each byte different.
std::string Palette(std::size_t count) {
  std::string palette;
  for (std::size_t i = 0; i < count; ++i) {
    palette += {static_cast<char>(0x10 + i), static_cast<char>(0x80 + 3 * i), static_cast<char>(0xF0 - 5 * i)};
  }
  return palette;
}

// A picture whose every pixel has a colour of `palette` (in a scattered
// order) and a fourth byte that no decoder keeps.
std::string PaletteBytes(const std::string& palette, std::int32_t width, std::int32_t height) {
  const std::size_t colours = palette.size() / 3;
  std::string raw;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width * height); ++i) {
    raw += palette.substr((i * 7 + i / 3) % colours * 3, 3);
    raw += static_cast<char>(0xA0 + i);
  }
  return raw;
}

class RemoveHeaderDecodingTest : public ::testing::Test {
 protected:
  Ran Convert(const std::string& bmp, std::optional<std::uint8_t> fourthByte = std::nullopt,
              bool recolour = false, const std::string& find = "FEFEFE") {
    WriteFile(dir / "in.bmp", bmp);
    return RunRemoveHeader({"in.bmp", recolour, find, "FF00FF", fourthByte});
  }

  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_F(RemoveHeaderDecodingTest, EachLayoutGivesThePicturesColoursWithTheFourthByteGiven) {
  struct Row {
    std::string name;
    SavedLayout layout;
  };
  const std::array<std::uint32_t, 4> k565 = {0xF800, 0x07E0, 0x001F, 0};
  const std::array<std::uint32_t, 4> k4444 = {0x0F00, 0x00F0, 0x000F, 0xF000};
  const std::array<std::uint32_t, 4> k1555 = {0x7C00, 0x03E0, 0x001F, 0x8000};
  const Row rows[] = {
      {"24 bits, bottom-up", {.width = 5, .height = 3, .bitsPerPixel = 24}},
      {"24 bits, one pixel a row (3 bytes of padding)", {.width = 1, .height = 4, .bitsPerPixel = 24}},
      {"24 bits, top-down, 124-byte header", {.infoHeaderSize = 124, .width = 4, .height = -3, .bitsPerPixel = 24}},
      {"24 bits, OS/2 header", {.infoHeaderSize = 12, .width = 3, .height = 2, .bitsPerPixel = 24}},
      {"16 bits, 5-5-5 without masks", {.width = 3, .height = 3, .bitsPerPixel = 16}},
      {"16 bits, 5-6-5 masks after the header", {.width = 5, .height = 2, .bitsPerPixel = 16, .compression = 3,
                                                 .masks = k565}},
      {"16 bits, 5-6-5 in a 56-byte header, top-down", {.infoHeaderSize = 56, .width = 3, .height = -2,
                                                        .bitsPerPixel = 16, .compression = 3, .masks = k565}},
      {"16 bits, 4-4-4-4 with alpha", {.infoHeaderSize = 56, .width = 3, .height = 2, .bitsPerPixel = 16,
                                       .compression = 3, .masks = k4444}},
      {"16 bits, 1-5-5-5 with alpha", {.width = 2, .height = 2, .bitsPerPixel = 16, .compression = 6,
                                       .masks = k1555}},
      {"8 bits, a palette of 200", {.width = 5, .height = 3, .bitsPerPixel = 8, .palette = Palette(200)}},
      {"4 bits, odd width", {.width = 5, .height = 3, .bitsPerPixel = 4, .palette = Palette(16)}},
      {"4 bits, a palette of 3, top-down", {.width = 3, .height = -2, .bitsPerPixel = 4, .palette = Palette(3)}},
      {"1 bit, 13 a row", {.width = 13, .height = 3, .bitsPerPixel = 1, .palette = Palette(2)}},
      {"1 bit, 33 a row (a second padded word)", {.width = 33, .height = 2, .bitsPerPixel = 1, .palette = Palette(2)}},
      {"8 bits, OS/2 header", {.infoHeaderSize = 12, .width = 4, .height = 2, .bitsPerPixel = 8,
                               .palette = Palette(256)}},
      {"1 bit, OS/2 header", {.infoHeaderSize = 12, .width = 9, .height = 2, .bitsPerPixel = 1,
                              .palette = Palette(2)}},
      // The OS/2 header's 16-bit height is unsigned: rows are always stored bottom to top.
      {"24 bits, OS/2 header, 40,000 rows of 1", {.infoHeaderSize = 12, .width = 1, .height = 40'000,
                                                  .bitsPerPixel = 24}},
  };
  for (const Row& row : rows) {
    const SavedLayout& layout = row.layout;
    const std::string raw = layout.palette.empty()
                                ? SomeBytes(static_cast<std::size_t>(layout.width * std::abs(layout.height)) * 4, 5)
                                : PaletteBytes(layout.palette, layout.width, std::abs(layout.height));
    const std::string decoded = Decoded(layout, raw);
    const bool alpha = layout.bitsPerPixel == 16 && layout.masks[3] != 0 && layout.compression != 0;
    for (const std::uint8_t fourth : {0x00, 0x7F, 0xFF}) {
      const Ran run = Convert(MakeBmp(layout, raw), fourth);
      EXPECT_EQ(run.failure, std::nullopt) << row.name;
      EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved) << row.name;
      // A picture's own alpha is kept; the byte given is for pictures without one.
      const std::string expected = alpha ? decoded : WithFourthBytes(decoded, static_cast<char>(fourth));
      const std::string got = ReadFile(dir / "in.bin");
      if (expected.size() > 4096) {  // too long to print
        EXPECT_TRUE(got == expected) << row.name << ", fourth byte " << int{fourth};
      } else {
        EXPECT_EQ(got, expected) << row.name << ", fourth byte " << int{fourth};
      }
    }
  }
}

// Narrow channels are widened by repeating their bits: full scale stays
// full scale, and zero stays zero.
TEST_F(RemoveHeaderDecodingTest, NarrowChannelsAreWidenedByRepeatingTheirBits) {
  std::string bmp = MakeBmp({.width = 4, .height = 1, .bitsPerPixel = 16, .compression = 3,
                             .masks = {0xF800, 0x07E0, 0x001F, 0}},
                            std::string(16, '\0'));
  // Four 5-6-5 pixels, as red, green, blue: 31/63/31, 16/32/1, 0/1/30, 1/0/0.
  const std::uint16_t pixels[] = {0xFFFF, 0x8401, 0x003E, 0x0800};
  for (std::size_t i = 0; i < 4; ++i) {
    bmp[bmp.size() - 2 - 8 + 2 * i] = static_cast<char>(pixels[i] & 0xFF);
    bmp[bmp.size() - 2 - 8 + 2 * i + 1] = static_cast<char>(pixels[i] >> 8);
  }
  ASSERT_EQ(Convert(bmp, 0x00).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "in.bin"), Bytes({0xFF, 0xFF, 0xFF, 0,  //
                                             0x08, 0x82, 0x84, 0,  // 00001 -> 00001000, 100000 -> 10000010, 10000 -> 10000100
                                             0xF7, 0x04, 0x00, 0,  // 11110 -> 11110111, 000001 -> 00000100
                                             0x00, 0x00, 0x08, 0}));
}

// The export this conversion replaces gives the fourth bytes, pixel for
// pixel; a byte given beats it; it is replaced only on success.
TEST_F(RemoveHeaderDecodingTest, TheFourthByteComesFromTheExportAtTheOutputName) {
  const SavedLayout layout{.width = 5, .height = 3, .bitsPerPixel = 24};
  const std::string raw = MarkedPixels(15, 4, 3);
  const std::string bmp = MakeBmp(layout, raw);
  const std::string exported = SomeBytes(raw.size(), 99);
  const std::string colours = Decoded(layout, raw);

  WriteFile(dir / "in.bin", exported);
  ASSERT_EQ(Convert(bmp).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "in.bin"), WithFourthBytes(colours, exported));

  // A failure after the export was found leaves it as it was, and nothing beside it.
  WriteFile(dir / "in.bin", exported);
  EXPECT_EQ(Convert(bmp, std::nullopt, true, "FEFEZZ").failure, NotAnInteger("$ZZ"));
  EXPECT_EQ(ReadFile(dir / "in.bin"), exported);
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"in.bin", "in.bmp"}));

  // Recolouring changes colours and keeps the export's fourth bytes.
  ASSERT_EQ(Convert(bmp, std::nullopt, true).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "in.bin"), Recoloured(WithFourthBytes(colours, exported)));

  WriteFile(dir / "in.bin", exported);
  ASSERT_EQ(Convert(bmp, 0x42).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "in.bin"), WithFourthBytes(colours, '\x42'));
}

// Each pixel takes the fourth byte of its own pixel of the export, in rows
// of many pixels and in exports larger than one transfer block (1,024,000
// bytes), which are read ahead in more than one read.
TEST_F(RemoveHeaderDecodingTest, EachPixelTakesTheFourthByteOfItsOwnPixelOfTheExport) {
  struct Row {
    std::string name;
    SavedLayout layout;
  };
  const Row rows[] = {
      {"24 bits, 8 a row (two groups of four)", {.width = 8, .height = 3, .bitsPerPixel = 24}},
      {"24 bits, 13 a row (three groups of four and one), top-down",
       {.width = 13, .height = -2, .bitsPerPixel = 24}},
      {"24 bits, 641 x 401: an export of 1,028,164 bytes, rows across the read-ahead's end",
       {.width = 641, .height = 401, .bitsPerPixel = 24}},
      {"16 bits, 5-6-5, 9 a row", {.width = 9, .height = 2, .bitsPerPixel = 16, .compression = 3,
                                    .masks = {0xF800, 0x07E0, 0x001F, 0}}},
      {"8 bits, 11 a row", {.width = 11, .height = 2, .bitsPerPixel = 8, .palette = Palette(40)}},
      {"8 bits, 700 x 400: an export of 1,120,000 bytes", {.width = 700, .height = 400, .bitsPerPixel = 8,
                                                           .palette = Palette(40)}},
  };
  for (const Row& row : rows) {
    const SavedLayout& layout = row.layout;
    const std::size_t pixels = static_cast<std::size_t>(layout.width * std::abs(layout.height));
    const std::string raw = layout.palette.empty() ? SomeBytes(pixels * 4, 5)
                                                   : PaletteBytes(layout.palette, layout.width, std::abs(layout.height));
    const std::string exported = SomeBytes(raw.size(), 99);
    WriteFile(dir / "in.bin", exported);
    const Ran run = Convert(MakeBmp(layout, raw));
    EXPECT_EQ(run.failure, std::nullopt) << row.name;
    EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved) << row.name;
    EXPECT_TRUE(ReadFile(dir / "in.bin") == WithFourthBytes(Decoded(layout, raw), exported)) << row.name;
    EXPECT_EQ(FolderEntries(dir.path()), (Strings{"in.bin", "in.bmp"})) << row.name;
  }
}

TEST_F(RemoveHeaderDecodingTest, WithoutAFourthByteFromAnywhereAPictureIsRefusedAndNothingIsMade) {
  const std::string bmp = MakeBmp({.width = 5, .height = 3, .bitsPerPixel = 24}, SomeBytes(60, 4));
  // The refusal names the output, the bits a pixel and the raw bytes an
  // export there must hold, and the size of the file there, if any.
  const auto expectRefusal = [&](std::optional<std::uint64_t> sizeThere) {
    const Ran run = Convert(bmp);
    EXPECT_EQ(run.failure, Refused(Refusal::kNoFourthByte, "in.bin"));
    EXPECT_EQ(run.bmp.bitsPerPixel, 24);
    EXPECT_EQ(run.bmp.rawBytes, 60u);
    EXPECT_EQ(run.sizeThere, sizeThere);
  };
  expectRefusal(std::nullopt);
  EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});
  // A raw file of another size at the output name is no export of this picture.
  const std::string other = SomeBytes(64, 1);
  WriteFile(dir / "in.bin", other);
  expectRefusal(64);
  EXPECT_EQ(ReadFile(dir / "in.bin"), other);
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"in.bin", "in.bmp"}));
}

TEST_F(RemoveHeaderDecodingTest, ThirtyTwoBitsWithoutAlphaKeepTheirStoredByteUnlessTheExportGivesOne) {
  const std::string raw = SomeBytes(60, 8);
  const std::string bmp = MakeBmp({.width = 5, .height = 3, .compression = 3,
                                   .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0}}, raw);
  ASSERT_EQ(Convert(bmp).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "in.bin"), raw);
  const std::string exported = SomeBytes(60, 9);
  WriteFile(dir / "in.bin", exported);
  ASSERT_EQ(Convert(bmp).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "in.bin"), WithFourthBytes(raw, exported));
  // A picture with a fourth byte of its own keeps it, whatever stands at the name.
  WriteFile(dir / "in.bin", exported);
  ASSERT_EQ(Convert(MakeBmp({.width = 5, .height = 3}, raw), 0x11).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "in.bin"), raw);
}

// A run-length file: 40-byte header, `bits` 8 or 4, the palette, then `stream`.
std::string RunLengthBmp(std::uint16_t bits, std::int32_t width, std::int32_t height, const std::string& palette,
                         const std::string& stream) {
  std::string bmp = MakeBmp({.width = 1, .height = 1, .bitsPerPixel = bits, .palette = palette},
                            palette.substr(0, 3) + "\0"s);
  const std::size_t pixelsAt = bmp.size() - 4 - 2;  // one padded row, two bytes after
  bmp.resize(pixelsAt);
  const auto put32 = [&bmp](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  };
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put32(30, bits == 8 ? 1 : 2);
  put32(34, static_cast<std::uint32_t>(stream.size()));
  return bmp + stream;
}

// Raw pixels of palette indices, the fourth byte 0x55 given.
std::string Expand(const std::string& palette, std::initializer_list<int> indices) {
  std::string raw;
  for (const int index : indices) raw += palette.substr(static_cast<std::size_t>(index) * 3, 3) + "\x55";
  return raw;
}

TEST_F(RemoveHeaderDecodingTest, RunLengthFilesFollowEveryEscape) {
  const std::string palette = Palette(6);
  struct Row {
    std::string name;
    std::uint16_t bits;
    std::int32_t width, height;
    std::string stream;  // bottom row first
    std::string raw;     // top row first
  };
  const Row rows[] = {
      {"RLE8: runs, an absolute run with its pad byte, end of line, a move, end of picture", 8, 4, 3,
       Bytes({4, 1, 0, 0,                 // bottom row: four of 1
              0, 3, 2, 3, 1, 0, 1, 2, 0, 0,  // three as they stand, padded; one of 2
              0, 2, 2, 0, 2, 3, 0, 1}),      // move 2 right; two of 3; end of picture
       Expand(palette, {0, 0, 3, 3, 2, 3, 1, 2, 1, 1, 1, 1})},
      {"RLE8: a move up skips the rest of a row and the rows between; an early end leaves the rest", 8, 4, 4,
       Bytes({1, 1, 0, 2, 1, 2,  // one of 1, then move 1 right and 2 up
              2, 4, 0, 1}),      // two of 4 from column 2 of the third row; end of picture
       Expand(palette, {0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 1, 0, 0, 0})},
      {"RLE8: a run into the row's padding to 4 bytes, whose pixels are dropped", 8, 2, 2,
       Bytes({4, 5, 0, 0, 1, 4, 1, 3, 0, 0, 0, 1}), Expand(palette, {4, 3, 5, 5})},
      {"RLE4: alternating runs and an absolute run of three nibbles", 4, 5, 2,
       Bytes({5, 0x12, 0, 0,           // 1 2 1 2 1
              0, 3, 0x34, 0x50, 0, 1}),  // 3 4 5, two bytes: no pad
       Expand(palette, {3, 4, 5, 0, 0, 1, 2, 1, 2, 1})},
      {"RLE4: an absolute run of five nibbles takes three bytes and a pad", 4, 5, 1,
       Bytes({0, 5, 0x01, 0x23, 0x40, 0, 0, 1}), Expand(palette, {0, 1, 2, 3, 4})},
      // The pad byte goes by the bytes the run takes, not by its pixels.
      {"RLE4: an absolute run of three nibbles, two bytes without a pad, then a run in the same row", 4, 8, 1,
       Bytes({0, 3, 0x34, 0x50, 5, 0x12, 0, 1}), Expand(palette, {3, 4, 5, 1, 2, 1, 2, 1})},
      // A row of 3 nibbles is padded to 4 bytes, 8 nibbles (4 pixels at 8 bits).
      {"RLE4: runs into the row's padding to 4 bytes, whose pixels are dropped", 4, 3, 2,
       Bytes({8, 0x12, 0, 0,             // 1 2 1, then 5 pixels in the padding
              0, 7, 0x34, 0x53, 0x45, 0x30, 0, 1}),  // 3 4 5, then 4 in the padding
       Expand(palette, {3, 4, 5, 1, 2, 1})},
  };
  for (const Row& row : rows) {
    const Ran run = Convert(RunLengthBmp(row.bits, row.width, row.height, palette, row.stream), 0x55);
    EXPECT_EQ(run.failure, std::nullopt) << row.name;
    EXPECT_EQ(ReadFile(dir / "in.bin"), row.raw) << row.name;
  }
}

TEST_F(RemoveHeaderDecodingTest, DamagedRunLengthFilesAreRefusedAndNothingIsMade) {
  const std::string palette = Palette(3);
  struct Row {
    std::string name;
    std::int32_t height;
    std::string stream;
    Refusal refusal;
  };
  const Row rows[] = {
      {"rows stored top to bottom", -2, Bytes({2, 1, 0, 0, 2, 1, 0, 1}), Refusal::kRunLengthTopDown},
      {"a colour beyond the palette", 2, Bytes({2, 5, 0, 1}), Refusal::kPaletteIndex},
      {"a run past the row's padding", 2, Bytes({5, 1, 0, 1}), Refusal::kRunPastPicture},
      {"an absolute run past the row's padding", 2, Bytes({2, 1, 0, 3, 1, 1, 1, 0}), Refusal::kRunPastPicture},
      {"a move past the top", 2, Bytes({0, 2, 0, 2}), Refusal::kRunPastPicture},
      {"a run after the last row", 1, Bytes({2, 1, 0, 0, 1, 1}), Refusal::kRunPastPicture},
      {"cut inside the pixels", 2, Bytes({2, 1, 0}), Refusal::kRunLengthEndsEarly},
      {"cut inside a move", 2, Bytes({0, 2, 1}), Refusal::kRunLengthEndsEarly},
      {"no end of the picture after the last row", 2, Bytes({2, 1, 0, 0, 2, 1, 0, 0}), Refusal::kRunLengthEndsEarly},
  };
  const std::string earlier = "an earlier output";
  for (const Row& row : rows) {
    WriteFile(dir / "in.bin", earlier);
    const Ran run = Convert(RunLengthBmp(8, 2, row.height, palette, row.stream), 0xFF);
    EXPECT_EQ(run.failure, Refused(row.refusal)) << row.name;
    if (row.refusal == Refusal::kPaletteIndex) {  // the colour named, and the palette's size
      EXPECT_EQ(run.bmp.paletteIndex, 5u) << row.name;
      EXPECT_EQ(run.bmp.paletteColours, 3u) << row.name;
    }
    EXPECT_EQ(ReadFile(dir / "in.bin"), earlier) << row.name;
    EXPECT_EQ(FolderEntries(dir.path()), (Strings{"in.bin", "in.bmp"})) << row.name;
  }
}

TEST_F(RemoveHeaderDecodingTest, APaletteCutShortIsRefused) {
  std::string bmp = MakeBmp({.width = 2, .height = 1, .bitsPerPixel = 8, .palette = Palette(4)},
                            PaletteBytes(Palette(4), 2, 1));
  bmp.resize(54 + 10);  // two and a half entries of four
  EXPECT_EQ(Convert(bmp, 0xFF).failure, Refused(Refusal::kPaletteTruncated));
  EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});
}

}  // namespace
}  // namespace tarvo
