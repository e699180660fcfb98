// Remove header on the PNG files that image programs really save
// (tests/fixtures/png): each converts to exactly the pixels its program
// reads back, with its own alpha as the fourth byte, or without alpha the
// fourth byte from the export at the output name or from --fourth-byte, or
// is refused with nothing made; and each damaged copy is refused for its
// fault, with nothing made.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "BmpFiles.h"
#include "ConversionRun.h"
#include "PngFixtures.h"
#include "TestFiles.h"
#include "tarvo/RemoveHeaderPlan.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class PngFilesTest : public RowInTempFolder<PngFixture> {
 protected:
  // Converts in.png, with `atOutputName` at in.bin first (if any).
  Ran Convert(std::optional<std::string> atOutputName, std::optional<std::uint8_t> fourthByte) {
    fs::remove(fs::u8path(dir / "in.bin"));
    if (atOutputName) WriteFile(dir / "in.bin", *atOutputName);
    return RunRemoveHeader({"in.png", false, "", "", fourthByte});
  }
};

TEST_P(PngFilesTest, ConvertsToThePixelsItsProgramReadsWithEachFourthByteSource) {
  const PngFixture& fixture = GetParam();
  fs::copy_file(fs::u8path(PngFixturePath(fixture.file)), fs::u8path(dir / "in.png"));
  const std::string expected = ReadFile(PngFixturePath(fixture.expected));
  const std::string other = SomeBytes(expected.size(), 3);
  if (fixture.alpha) {
    // The picture's alpha: no export and no byte given changes it.
    for (const auto& [there, given] : {std::pair<std::optional<std::string>, std::optional<std::uint8_t>>{},
                                       {other, std::nullopt}, {std::nullopt, 0x5A}}) {
      EXPECT_EQ(Convert(there, given).failure, std::nullopt) << fixture.program;
      EXPECT_TRUE(ReadFile(dir / "in.bin") == expected) << fixture.program;
    }
    return;
  }
  EXPECT_EQ(Convert(other, std::nullopt).failure, std::nullopt) << "with the export";
  EXPECT_TRUE(ReadFile(dir / "in.bin") == WithFourthBytes(expected, other)) << "with the export";

  EXPECT_EQ(Convert(other, 0x5A).failure, std::nullopt) << "with --fourth-byte";
  EXPECT_TRUE(ReadFile(dir / "in.bin") == WithFourthBytes(expected, '\x5A')) << "with --fourth-byte";

  // An export of another size is no export: the picture is refused, and
  // the refusal names the output and the size an export there must have.
  const Ran run = Convert(other + "1234", std::nullopt);
  EXPECT_EQ(run.failure, Refused(Refusal::kNoFourthByte, "in.bin"));
  ASSERT_TRUE(run.png.has_value());
  EXPECT_EQ(run.png->rawBytes, expected.size());
  EXPECT_EQ(run.sizeThere, expected.size() + 4);
  EXPECT_EQ(ReadFile(dir / "in.bin"), other + "1234");
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"in.bin", "in.png"}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PngFilesTest, ::testing::ValuesIn(PngFixtures()),
                         [](const ::testing::TestParamInfo<PngFixture>& info) {
                           return RowName(info.index, fs::path(info.param.file).stem().string());
                         });

using DamagedPngTest = RowInTempFolder<DamagedPng>;

TEST_P(DamagedPngTest, IsRefusedForItsFaultWithNothingMade) {
  const DamagedPng& damaged = GetParam();
  fs::copy_file(fs::u8path(PngFixturePath(damaged.file)), fs::u8path(dir / "in.png"));
  const Ran run = RunRemoveHeader({"in.png", false, "", "", 0x5A});
  EXPECT_EQ(run.failure, Refused(damaged.refusal)) << damaged.how;
  ASSERT_TRUE(run.png.has_value());
  EXPECT_EQ(run.png->chunk, damaged.chunk) << damaged.how;
  EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.png"});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedPngTest, ::testing::ValuesIn(DamagedPngs()),
                         [](const ::testing::TestParamInfo<DamagedPng>& info) {
                           return RowName(info.index, fs::path(info.param.file).stem().string());
                         });

// A PNG is told by its signature, whatever its name; the output is named by
// the same rule as a BMP's.
TEST(PngNameTest, APngIsToldByItsSignatureWhateverItsName) {
  TempDir dir;
  CurrentDirectory here{dir.path()};
  const std::string picture = ReadFile(PngFixturePath("png/pillow-rgba.png"));
  const std::string expected = ReadFile(PngFixturePath("expected/pillow-rgba.raw"));
  for (const char* name : {"logo.png", "logo.BMP", "logo.txt"}) {
    WriteFile(dir / name, picture);
    EXPECT_EQ(RunRemoveHeader({name, false, "", ""}).outcome, Outcome::kHeaderRemoved) << name;
    EXPECT_TRUE(ReadFile(dir / "logo.bin") == expected) << name;
    fs::remove(fs::u8path(dir / name));
  }
  const RemoveHeaderPlan plan = PlanRemoveHeader({"logo.bin", false, "", ""});
  EXPECT_FALSE(plan.isPng) << "the raw file made is no PNG";
}

// Recolouring works on the decoded pixels, whatever the PNG stores.
TEST(PngRecolourTest, ReplacesTheColourInTheDecodedPixels) {
  TempDir dir;
  CurrentDirectory here{dir.path()};
  fs::copy_file(fs::u8path(PngFixturePath("png/pillow-p-trns.png")), fs::u8path(dir / "in.png"));
  std::string expected = ReadFile(PngFixturePath("expected/pillow-p-trns.raw"));
  const std::string find = expected.substr(0, 3);  // the first pixel's blue, green, red
  std::size_t replaced = 0;
  for (std::size_t at = 0; at < expected.size(); at += 4) {
    if (expected.compare(at, 3, find) == 0) {
      expected.replace(at, 3, "\x01\x02\x03");
      ++replaced;
    }
  }
  ASSERT_GT(replaced, 1u) << "the palette picture repeats its first colour";
  char findText[7];
  std::snprintf(findText, sizeof findText, "%02X%02X%02X", static_cast<unsigned char>(find[0]),
                static_cast<unsigned char>(find[1]), static_cast<unsigned char>(find[2]));
  EXPECT_EQ(RunRemoveHeader({"in.png", true, findText, "010203"}).outcome, Outcome::kHeaderRemoved);
  EXPECT_TRUE(ReadFile(dir / "in.bin") == expected);
}

}  // namespace
}  // namespace tarvo
