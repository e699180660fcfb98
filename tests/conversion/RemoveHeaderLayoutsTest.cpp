// Remove header on the layouts image editors save: each accepted layout
// gives the picture's raw pixels (rows top to bottom; blue, green, red,
// fourth byte), and every other file is refused with its reason before any
// file is made.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <thread>

#include "BmpFiles.h"
#include "bmp/BmpLayout.h"
#include "ConversionRun.h"
#include "tarvo/RemoveHeader.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Strings = std::vector<std::string>;
using namespace std::string_literals;

constexpr std::size_t kBlock = 1'024'000;

// A picture 5 pixels wide and 3 high, each byte different, so that a row,
// a pixel or a channel out of place shows; some pixels in FE FE FE.
std::string Picture(std::int32_t width = 5, std::int32_t height = 3) {
  std::string raw = SomeBytes(static_cast<std::size_t>(width) * height * 4, 11);
  for (std::size_t i = 0; i < raw.size(); i += 12) raw.replace(i, 3, "\xFE\xFE\xFE");
  return raw;
}

constexpr std::array<std::uint32_t, 4> kArgb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr std::array<std::uint32_t, 4> kXrgb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
constexpr std::array<std::uint32_t, 4> kRgba = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr std::array<std::uint32_t, 4> kAbgr = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};

class RemoveHeaderLayoutsTest : public ::testing::Test {
 protected:
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_F(RemoveHeaderLayoutsTest, EachAcceptedLayoutGivesThePicturesRawPixels) {
  struct Row {
    std::string name;
    SavedLayout layout;
  };
  const Row rows[] = {
      {"40, BI_RGB, bottom-up (Photoshop)", {.height = 3}},
      {"40, BI_RGB, top-down, no trailer", {.height = -3, .after = ""}},
      {"40, BI_RGB, bottom-up, colour profile after", {.height = 3, .after = "a colour profile"}},
      {"40, bitfields after the header (X8R8G8B8)", {.height = 3, .compression = 3, .masks = kXrgb}},
      {"40, alpha bitfields after the header", {.height = 3, .compression = 6, .masks = kArgb}},
      {"40, bitfields in another order", {.height = -3, .compression = 6, .masks = kRgba}},
      {"52, bitfields in the header", {.infoHeaderSize = 52, .height = 3, .compression = 3, .masks = kAbgr}},
      {"56, A8R8G8B8 (Photoshop)", {.infoHeaderSize = 56, .height = 3, .compression = 3, .masks = kArgb}},
      {"56, BI_RGB, no alpha mask used", {.infoHeaderSize = 56, .height = 3, .masks = kRgba}},
      {"108 (GraphicsMagick)", {.infoHeaderSize = 108, .height = 3, .compression = 3, .masks = kArgb}},
      {"124 (ImageMagick, GIMP)", {.infoHeaderSize = 124, .height = 3, .compression = 3, .masks = kArgb}},
      {"124, RGBA masks, top-down", {.infoHeaderSize = 124, .height = -3, .compression = 3, .masks = kRgba}},
      {"124, a gap before the pixels", {.infoHeaderSize = 124, .height = 3, .compression = 3, .masks = kXrgb,
                                        .gapBytes = 1024}},
  };
  const std::string raw = Picture();
  for (const Row& row : rows) {
    SavedLayout layout = row.layout;
    layout.width = 5;
    WriteFile(dir / "in.bmp", MakeBmp(layout, raw));
    for (const bool recolour : {false, true}) {
      const Ran run = RunRemoveHeader({"in.bmp", recolour, "FEFEFE", "FF00FF"});
      EXPECT_EQ(run.failure, std::nullopt) << row.name;
      EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved) << row.name;
      EXPECT_EQ(ReadFile(dir / "in.bin"), recolour ? Recoloured(raw) : raw) << row.name;
    }
  }
}

TEST_F(RemoveHeaderLayoutsTest, BottomUpPicturesOfManyBlocksComeOutTopDown) {
  // Rows that fill blocks unevenly (1001 rows of 1,236 bytes), and rows
  // longer than a block (two rows of 1,024,004 bytes).
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{309, 1001}, {256'001, 2}, {1, 1}};
  for (const auto& [width, height] : sizes) {
    const std::string raw = Picture(width, height);
    WriteFile(dir / "in.bmp", MakeBmp({.infoHeaderSize = 124, .width = width, .height = height,
                                       .compression = 3, .masks = kArgb}, raw));
    const Ran run = RunRemoveHeader({"in.bmp", true, "FEFEFE", "FF00FF"});
    EXPECT_EQ(run.failure, std::nullopt) << width << " x " << height;
    EXPECT_TRUE(ReadFile(dir / "in.bin") == Recoloured(raw)) << width << " x " << height;
  }
}

TEST_F(RemoveHeaderLayoutsTest, OtherFilesAreRefusedWithTheirReasonAndNothingIsMade) {
  const std::string raw = Picture();
  const auto bmp = [&raw](SavedLayout layout) {
    layout.width = 5;
    return MakeBmp(layout, raw);
  };
  std::string os2 = bmp({});
  os2.replace(14, 4, "\x40\0\0\0"s);  // OS/2 2.x
  std::string jpeg = bmp({.bitsPerPixel = 0, .compression = 4});
  // A 32-bit file with other bits a pixel in its header.
  const auto withBits = [&bmp](std::uint16_t bits, std::uint32_t compression) {
    std::string file = bmp({.compression = compression});
    file[28] = static_cast<char>(bits);
    return file;
  };
  using Masks = std::array<std::uint32_t, 4>;
  struct Row {
    std::string name, content;
    Refusal refusal;
    // Checks the facts of the file that its refusal's message quotes, if any.
    std::function<void(const BmpFacts&)> quoted;
  };
  const Row rows[] = {
      {"empty", "", Refusal::kEmptyFile, nullptr},
      // (a PNG is read as one: tests/conversion/PngFilesTest.cpp)
      {"a GIF", "GIF89a"s + raw, Refusal::kNotBmp, nullptr},
      {"raw pixels", raw, Refusal::kNotBmp, nullptr},
      {"2 bits", withBits(2, 0), Refusal::kBitsPerPixel, [](const BmpFacts& bmp) {
         EXPECT_EQ(bmp.bitsPerPixel, 2);
         EXPECT_EQ(bmp.compression, compression::kRgb);
       }},
      {"8 bits, RLE4", withBits(8, 2), Refusal::kBitsPerPixel, [](const BmpFacts& bmp) {
         EXPECT_EQ(bmp.bitsPerPixel, 8);
         EXPECT_EQ(bmp.compression, compression::kRle4);
       }},
      {"16 bits, 32-bit masks", bmp({.bitsPerPixel = 16, .compression = 3}), Refusal::kMasksNotContiguous,
       [](const BmpFacts& bmp) { EXPECT_EQ(bmp.masks, (Masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0})); }},
      {"16 bits, a mask of two runs", bmp({.bitsPerPixel = 16, .compression = 3, .masks = {0xF00F, 0x0F00, 0x00F0, 0}}),
       Refusal::kMasksNotContiguous,
       [](const BmpFacts& bmp) { EXPECT_EQ(bmp.masks, (Masks{0xF00F, 0x0F00, 0x00F0, 0})); }},
      {"JPEG inside", jpeg, Refusal::kEmbeddedImage,
       [](const BmpFacts& bmp) { EXPECT_EQ(bmp.compression, compression::kJpeg); }},
      {"32 bits, RLE4", bmp({.compression = 2}), Refusal::kBitsPerPixel, [](const BmpFacts& bmp) {
         EXPECT_EQ(bmp.bitsPerPixel, 32);
         EXPECT_EQ(bmp.compression, compression::kRle4);
       }},
      {"CMYK", bmp({.compression = 11}), Refusal::kCompressed,
       [](const BmpFacts& bmp) { EXPECT_EQ(bmp.compression, compression::kCmyk); }},
      {"10-10-10-2 masks", bmp({.infoHeaderSize = 56, .compression = 3,
                                .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}}),
       Refusal::kMasksNotWholeBytes,
       [](const BmpFacts& bmp) { EXPECT_EQ(bmp.masks, (Masks{0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000})); }},
      {"two masks on one byte", bmp({.infoHeaderSize = 56, .compression = 3,
                                     .masks = {0x00FF0000, 0x00FF0000, 0x000000FF, 0}}),
       Refusal::kMasksNotWholeBytes,
       [](const BmpFacts& bmp) { EXPECT_EQ(bmp.masks, (Masks{0x00FF0000, 0x00FF0000, 0x000000FF, 0})); }},
      {"OS/2", os2, Refusal::kOs2Header, [](const BmpFacts& bmp) { EXPECT_EQ(bmp.infoHeaderSize, 64u); }},
      {"unknown header", bmp({.infoHeaderSize = 80}), Refusal::kUnknownHeaderSize,
       [](const BmpFacts& bmp) { EXPECT_EQ(bmp.infoHeaderSize, 80u); }},
      {"two planes", bmp({.planes = 2}), Refusal::kPlanes, [](const BmpFacts& bmp) { EXPECT_EQ(bmp.planes, 2); }},
      {"cut in the header", bmp({}).substr(0, 30), Refusal::kHeaderTruncated, nullptr},
      {"cut in the pixels", bmp({.height = -3}).substr(0, 100), Refusal::kPixelsTruncated, [](const BmpFacts& bmp) {
         EXPECT_EQ(bmp.pixelBytes, 60u);
         EXPECT_EQ(bmp.pixelOffset, 54u);
         EXPECT_EQ(bmp.fileSize, 100u);
       }},
      {"height 0", bmp({.height = 0}), Refusal::kNoPicture, [](const BmpFacts& bmp) {
         EXPECT_EQ(bmp.width, 5);
         EXPECT_EQ(bmp.height, 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(dir / "in.bmp", row.content);
    const Ran run = RunRemoveHeader({"in.bmp", true, "FEFEFE", "FF00FF"});
    EXPECT_EQ(run.failure, Refused(row.refusal));
    if (row.quoted) row.quoted(run.bmp);
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});
  }
}

// A file with more than one fault is refused for the first in the order of
// the checks: a pixel offset inside the header comes before a palette the
// file ends inside.
TEST_F(RemoveHeaderLayoutsTest, AFileWithTwoFaultsIsRefusedForTheFirstCheckedForAndNothingIsMade) {
  // Four colours of 8 bits at 54, pixels at 70: the offset moved to 50,
  // inside the 54-byte header, and the file cut after two and a half
  // entries of the palette.
  std::string both = MakeBmp({.width = 2, .height = 1, .bitsPerPixel = 8, .palette = "\1\2\3\4\5\6\7\10\11\12\13\14"},
                             "\1\2\3\0\4\5\6\0"s);
  both[10] = 50;
  both.resize(54 + 10);
  struct Row {
    std::string name, content;
    Refusal refusal;
  };
  const Row rows[] = {
      {"the offset inside the header, the file ending inside the palette", both, Refusal::kPixelsInsideHeader},
      {"the file ending inside the palette alone", [&] {
         std::string file = both;
         file[10] = 70;
         return file;
       }(), Refusal::kPaletteTruncated},
  };
  for (const Row& row : rows) {
    WriteFile(dir / "in.bmp", row.content);
    EXPECT_EQ(RefusalOf([] { RemoveHeader({.path = "in.bmp", .fourthByte = 0xFF}); }), row.refusal) << row.name;
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"}) << row.name;
  }
}

// Named pipes as POSIX makes them (mkfifo).
#ifndef _WIN32
// A named pipe fed with `content` by a thread, so the input cannot seek.
class FedPipe {
 public:
  FedPipe(const std::string& path, std::string content) {
    ::mkfifo(path.c_str(), 0600);
    writer_ = std::thread([path, content = std::move(content)] {
      if (FILE* pipe = std::fopen(path.c_str(), "wb")) {
        std::fwrite(content.data(), 1, content.size(), pipe);
        std::fclose(pipe);
      }
    });
  }
  ~FedPipe() { writer_.join(); }

 private:
  std::thread writer_;
};

TEST_F(RemoveHeaderLayoutsTest, APipeServesTopDownPicturesButNotBottomUpOnes) {
  const std::string raw = Picture();
  {
    FedPipe pipe(dir / "top.bmp", MakeBmp({.infoHeaderSize = 124, .width = 5, .height = -3, .compression = 3,
                                           .masks = kRgba, .gapBytes = 300}, raw));
    EXPECT_EQ(RunRemoveHeader({"top.bmp", false, "", ""}).failure, std::nullopt);
  }
  EXPECT_EQ(ReadFile(dir / "top.bin"), raw);
  {
    FedPipe pipe(dir / "bottom.bmp", MakeBmp({.width = 5, .height = 3}, raw));
    EXPECT_EQ(RunRemoveHeader({"bottom.bmp", false, "", ""}).failure, Refused(Refusal::kBottomUpFromPipe));
  }
  EXPECT_FALSE(FileExists(dir / "bottom.bin"));
}

#endif

}  // namespace
}  // namespace tarvo
