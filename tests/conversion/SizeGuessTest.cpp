// The size guess on drawn pictures: sure where the rows show the width,
// unsure, with the reason, where they cannot.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "SyntheticPictures.h"
#include "TestFiles.h"
#include "guess/PixelSource.h"
#include "guess/SizeJudge.h"
#include "tarvo/Failure.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Doubt = SizeGuess::Doubt;

SizeGuess GuessOf(const RawPicture& picture) {
  MemoryPixels pixels(std::span(reinterpret_cast<const std::uint8_t*>(picture.bytes.data()), picture.bytes.size()));
  return GuessSizeOfPixels(pixels);
}

bool Names(const SizeGuess& guess, SizeGuess::Size size) {
  for (const SizeGuess::Size& candidate : guess.candidates) {
    if (candidate == size) return true;
  }
  return false;
}

TEST(SizeGuessTest, SureOfTheSizeOfPicturesWhoseRowsShowIt) {
  struct Row {
    std::uint32_t width, height;
  };
  // Firmware sizes, an icon, and sizes whose pixel count many widths divide.
  const Row rows[] = {{293, 60}, {480, 272}, {800, 480}, {720, 1280}, {48, 48}, {256, 90}};
  for (const Row& row : rows) {
    const SizeGuess guess = GuessOf(ScreenPicture(row.width, row.height, row.width));
    EXPECT_TRUE(guess.sure()) << row.width << " x " << row.height << ": doubt " << static_cast<int>(guess.doubt);
    EXPECT_EQ(guess.size, (SizeGuess::Size{row.width, row.height})) << row.width << " x " << row.height;
  }
}

TEST(SizeGuessTest, ALargeFileIsReadInRunsAndGuessedTheSame) {
  // 1920 x 1080 x 4 bytes: past what is read whole, so read at offsets.
  TempDir dir;
  const RawPicture picture = ScreenPicture(1920, 1080, 3);
  WriteFile(dir / "screen.bin", picture.bytes);
  const SizeGuess guess = GuessSize(dir / "screen.bin");
  ASSERT_TRUE(guess.sure()) << static_cast<int>(guess.doubt);
  EXPECT_EQ(guess.size, (SizeGuess::Size{1920, 1080}));
}

TEST(SizeGuessTest, OneColourIsUnsure) {
  const SizeGuess guess = GuessOf(OneColourPicture(293, 60));
  EXPECT_EQ(guess.doubt, Doubt::kOneColour);
  EXPECT_TRUE(guess.candidates.empty());
}

TEST(SizeGuessTest, TilesAndStripsOfEqualFramesAreUnsureAndNameBothReadings) {
  const RawPicture frame = ScreenPicture(32, 32, 5);
  // a wallpaper of one tile
  SizeGuess guess = GuessOf(TiledPicture(frame, 480, 272));
  EXPECT_EQ(guess.doubt, Doubt::kRepeatingPattern);
  EXPECT_FALSE(guess.candidates.empty());
  // 12 frames side by side: the strip, and the strip turned on its side
  guess = GuessOf(FrameStrip(frame, 12, true));
  EXPECT_EQ(guess.doubt, Doubt::kRepeatingPattern);
  EXPECT_TRUE(Names(guess, {384, 32})) << guess.candidates.size();
  EXPECT_TRUE(Names(guess, {32, 384})) << guess.candidates.size();
  // 12 frames one above the other: the strip, and a frame a row
  guess = GuessOf(FrameStrip(frame, 12, false));
  EXPECT_EQ(guess.doubt, Doubt::kRepeatingPattern);
  EXPECT_TRUE(Names(guess, {32, 384}) || Names(guess, {1024, 12})) << guess.candidates.size();
}

TEST(SizeGuessTest, RowsThatAlternateAreUnsureOfTheWidthAndItsDouble) {
  // Scanlines: every other row of a screen darkened, so that rows two apart
  // are more alike than neighbours, as in a picture twice as wide of two
  // halves side by side.
  RawPicture picture = ScreenPicture(240, 272, 7);
  for (std::size_t row = 1; row < 272; row += 2) {
    for (std::size_t byte = row * 240 * 4; byte < (row + 1) * 240 * 4; ++byte) {
      if (byte % 4 != 3) picture.bytes[byte] = static_cast<char>(static_cast<unsigned char>(picture.bytes[byte]) / 2);
    }
  }
  const SizeGuess guess = GuessOf(picture);
  EXPECT_EQ(guess.doubt, Doubt::kRepeatingPattern) << guess.size.width << " x " << guess.size.height;
  EXPECT_TRUE(Names(guess, {240, 272})) << guess.candidates.size();
  EXPECT_TRUE(Names(guess, {480, 136})) << guess.candidates.size();
}

TEST(SizeGuessTest, AFewRowsAreTooLittleEvidence) {
  // 4 rows: a dip that rests on 3 pairs of rows is no proof.
  const SizeGuess guess = GuessOf(ScreenPicture(600, 4, 2));
  EXPECT_FALSE(guess.sure());
}

TEST(SizeGuessTest, NoiseHasTooLittleEvidence) {
  EXPECT_EQ(GuessOf(NoisePicture(480, 272)).doubt, Doubt::kTooLittleEvidence);
}

TEST(SizeGuessTest, APrimeNumberOfPixelsHasNoRows) {
  EXPECT_EQ(GuessOf(NoisePicture(1009, 1)).doubt, Doubt::kNoRows);
}

// An unrelated width that dips as deeply as the best: judged from evidence,
// as no plain picture has two.
TEST(SizeGuessTest, ARivalWidthMakesItUnsure) {
  const auto dip = [](std::uint64_t width, double difference) {
    WidthEvidence evidence;
    evidence.width = width;
    evidence.difference.fill(100);
    evidence.difference[0] = difference;
    evidence.edgeRecurrence.fill(0.5);
    evidence.dipScore = 20;
    return evidence;
  };
  PictureEvidence evidence;
  evidence.pixelCount = 60 * 61;
  evidence.oneColour = false;
  evidence.widths = {dip(60, 40), dip(61, 42)};
  SizeGuess guess = JudgeSize(evidence);
  EXPECT_EQ(guess.doubt, Doubt::kRivalWidth);
  ASSERT_EQ(guess.candidates.size(), 2u);
  EXPECT_EQ(guess.candidates[0], (SizeGuess::Size{60, 61}));
  EXPECT_EQ(guess.candidates[1], (SizeGuess::Size{61, 60}));
  // with the rival's dip shallow, the best is sure
  evidence.widths = {dip(60, 40), dip(61, 90)};
  guess = JudgeSize(evidence);
  EXPECT_TRUE(guess.sure());
  EXPECT_EQ(guess.size, (SizeGuess::Size{60, 61}));
}

TEST(SizeGuessTest, FilesWithoutWholePixelsAreUnsure) {
  TempDir dir;
  WriteFile(dir / "empty.bin", "");
  WriteFile(dir / "odd.bin", SomeBytes(10));
  EXPECT_EQ(GuessSize(dir / "empty.bin").doubt, Doubt::kNoWholePixels);
  EXPECT_EQ(GuessSize(dir / "odd.bin").doubt, Doubt::kNoWholePixels);
  EXPECT_THROW(GuessSize(dir / "missing.bin"), Failure);
}

}  // namespace
}  // namespace tarvo
