// Add header's PNG, and remove header on it: the raw file comes back byte
// for byte, from the PNG's alpha, or for a picture whose fourth bytes are
// all 00 (written as RGB alone) from the raw file beside it; the same raw
// file always gives the same PNG; a size that does not fit writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "ConversionRun.h"
#include "PngFixtures.h"
#include "TestFiles.h"
#include "files/TransferBlock.h"
#include "tarvo/AddHeaderPlan.h"
#include "tarvo/RemoveHeaderPlan.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Strings = std::vector<std::string>;

struct Picture {
  const char* name;
  std::uint32_t width, height;
  // The fourth bytes: -1 as SomeBytes gives them, else this byte everywhere.
  int fourth;
};

const Picture kPictures[] = {
    {"OnePixel", 1, 1, -1},
    {"VariedAlpha", 37, 11, -1},
    {"Opaque", 13, 7, 0xFF},
    {"FourthBytesAllZero", 13, 7, 0x00},
    // more rows than a transfer block holds, and a row wider than one
    {"SeveralBlocks", 700, 400, -1},
    {"RowWiderThanABlock", kTransferBlockSize / 4 + 3, 2, 0x00},
};

std::string Pixels(const Picture& picture) {
  const std::string random = SomeBytes(std::size_t{picture.width} * picture.height * 4, picture.width);
  return picture.fourth < 0 ? random : WithFourthBytes(random, static_cast<char>(picture.fourth));
}

using PngRoundTripTest = RowInTempFolder<Picture>;

TEST_P(PngRoundTripTest, RemoveHeaderGivesTheRawFileBack) {
  const Picture& picture = GetParam();
  const std::string raw = Pixels(picture);
  WriteFile(dir / "logo.bin", raw);
  const AddHeaderFields fields{"logo.bin", std::to_string(picture.width), std::to_string(picture.height), false,
                               PictureFormat::kPng};
  const bool rgb = picture.fourth == 0;
  EXPECT_EQ(PlanAddHeader(fields).pngAlpha, !rgb);
  ASSERT_EQ(RunAddHeader(fields).outcome, Outcome::kHeaderAdded);
  const std::string png = ReadFile(dir / "logo.png");
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1A\n"), 0);
  EXPECT_EQ(png[25], rgb ? 2 : 6) << "colour type";

  // The same raw file gives the same PNG.
  ASSERT_EQ(RunAddHeader(fields).outcome, Outcome::kHeaderAdded);
  EXPECT_TRUE(ReadFile(dir / "logo.png") == png);

  // Beside the raw file it came from (the export), and without it.
  EXPECT_EQ(RunRemoveHeader({"logo.png", false, "", ""}).outcome, Outcome::kHeaderRemoved);
  EXPECT_TRUE(ReadFile(dir / "logo.bin") == raw);
  std::filesystem::remove(std::filesystem::u8path(dir / "logo.bin"));
  const Ran alone = RunRemoveHeader({"logo.png", false, "", ""});
  if (rgb) {
    EXPECT_EQ(alone.failure, Refused(Refusal::kNoFourthByte, "logo.bin"));
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"logo.png"});
  } else {
    EXPECT_EQ(alone.outcome, Outcome::kHeaderRemoved);
    EXPECT_TRUE(ReadFile(dir / "logo.bin") == raw);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngRoundTripTest, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& info) { return std::string(info.param.name); });

// A file that is not width x height x 4 bytes writes nothing, as for a BMP,
// and a size with no pixels is no PNG.
TEST(PngAddHeaderTest, WritesNothingForASizeThatDoesNotFit) {
  TempDir dir;
  CurrentDirectory here{dir.path()};
  WriteFile(dir / "p.bin", SomeBytes(6 * 4));
  EXPECT_EQ(RunAddHeader({"p.bin", "2", "4", false, PictureFormat::kPng}).outcome, Outcome::kSizeMismatch);
  EXPECT_EQ(RunAddHeader({"p.bin", "0", "6", false, PictureFormat::kPng}).outcome, Outcome::kSizeMismatch);
  WriteFile(dir / "empty.bin", "");
  EXPECT_EQ(RunAddHeader({"empty.bin", "0", "6", false, PictureFormat::kPng}).failure,
            Refused(Refusal::kPngNoPicture, "0x6"));
  EXPECT_EQ(RunAddHeader({"empty.bin", "-0", "0", false, PictureFormat::kPng}).failure,
            Refused(Refusal::kPngNoPicture, "0x0"));
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"empty.bin", "p.bin"}));
}

}  // namespace
}  // namespace tarvo
