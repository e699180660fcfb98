/*
 * Checks the 54 bytes BmpHeader returns, once as a complete header and then field by field for
 * ordinary and extreme pictures. The expected bytes are written out as literals, so the tests do
 * not repeat the calculation they check. BmpHeader takes the pixel byte count as a separate
 * argument, which lets a row pair small dimensions with a huge count.
 */
#include "bmp/BmpLayout.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace tarvo {
namespace {

using testing::Bytes;

// For 8 pixel bytes the file size is 54 + 8 + 2 = 64 (0x40) and the image size 8 + 2 = 10 (0x0A),
// because the two trailing bytes count in both. The height 1 is stored as -1.
TEST(BmpHeaderTest, TwoByOnePictureHeaderByteForByte) {
  const std::string expected = Bytes({
      0x42, 0x4D, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,  //
      0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,              //
      0x01, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00,              //
      0xC3, 0x0E, 0x00, 0x00, 0xC3, 0x0E, 0x00, 0x00,                                      //
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(BmpHeader(2, 1, 8), expected);
}

TEST(BmpHeaderTest, VaryingFieldsForTypicalAndEdgePictures) {
  struct Row {
    std::int32_t width, height;
    std::uint32_t pixelBytes;
    std::string fileSize, widthField, heightField, imageSize;
  };
  // The largest count is 4294967239: adding 56 gives FF FF FF FF, one step before wrapping.
  // INT32_MIN has no positive counterpart in 32 bits, so its negated height keeps the same bytes,
  // 00 00 00 80.
  const Row rows[] = {
      {293, 60, 293 * 60 * 4, Bytes({0xE8, 0x12, 0x01, 0x00}), Bytes({0x25, 0x01, 0, 0}),
       Bytes({0xC4, 0xFF, 0xFF, 0xFF}), Bytes({0xB2, 0x12, 0x01, 0x00})},
      {0, 60, 0, Bytes({56, 0, 0, 0}), Bytes({0, 0, 0, 0}), Bytes({0xC4, 0xFF, 0xFF, 0xFF}),
       Bytes({2, 0, 0, 0})},
      {-293, -60, 293 * 60 * 4, Bytes({0xE8, 0x12, 0x01, 0x00}),
       Bytes({0xDB, 0xFE, 0xFF, 0xFF}), Bytes({60, 0, 0, 0}), Bytes({0xB2, 0x12, 0x01, 0x00})},
      // the largest picture whose file size still fits 32 bits
      {1, 1, static_cast<std::uint32_t>(kMaxPixelBytes), Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
       Bytes({1, 0, 0, 0}), Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Bytes({0xC9, 0xFF, 0xFF, 0xFF})},
      {INT32_MIN, INT32_MIN, 0, Bytes({56, 0, 0, 0}), Bytes({0, 0, 0, 0x80}),
       Bytes({0, 0, 0, 0x80}), Bytes({2, 0, 0, 0})},
  };
  for (const Row& row : rows) {
    const std::string header = BmpHeader(row.width, row.height, row.pixelBytes);
    // Stops the test on a wrong length, since substr throws when it starts beyond the end.
    ASSERT_EQ(header.size(), kHeaderSize);
    EXPECT_EQ(header.substr(2, 4), row.fileSize) << row.width << "x" << row.height;
    EXPECT_EQ(header.substr(18, 4), row.widthField) << row.width << "x" << row.height;
    EXPECT_EQ(header.substr(22, 4), row.heightField) << row.width << "x" << row.height;
    EXPECT_EQ(header.substr(34, 4), row.imageSize) << row.width << "x" << row.height;
    // the fields that never vary
    EXPECT_EQ(header.substr(0, 2), "BM");
    // After four zero bytes come the offset of the pixels, 0x36 or 54, and the size of the info
    // header, 0x28 or 40.
    EXPECT_EQ(header.substr(6, 12), Bytes({0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0}));
    EXPECT_EQ(header.substr(26, 8), Bytes({1, 0, 0x20, 0, 0, 0, 0, 0}));
    EXPECT_EQ(header.substr(38, 16),
              Bytes({0xC3, 0x0E, 0, 0, 0xC3, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }
}

}  // namespace
}  // namespace tarvo
