// The size guess on drawn pictures: sure where the rows show the width,
// unsure, with the reason, where they cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "SyntheticPictures.h"
#include "TestFiles.h"
#include "guess/PixelSource.h"
#include "guess/SizeEvidence.h"
#include "guess/SizeJudge.h"
#include "tarvo/Failure.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Doubt = SizeGuess::Doubt;

MemoryPixels PixelsOf(const RawPicture& picture) {
  return MemoryPixels(std::span(reinterpret_cast<const std::uint8_t*>(picture.bytes.data()), picture.bytes.size()));
}

SizeGuess GuessOf(const RawPicture& picture) {
  MemoryPixels pixels = PixelsOf(picture);
  return GuessSizeOfPixels(pixels);
}

// The evidence at one width of the picture, which must be a candidate.
WidthEvidence EvidenceAt(const RawPicture& picture, std::uint64_t width) {
  MemoryPixels pixels = PixelsOf(picture);
  const PictureEvidence evidence = MeasureEvidence(pixels);
  const auto at = std::find_if(evidence.widths.begin(), evidence.widths.end(),
                               [width](const WidthEvidence& each) { return each.width == width; });
  EXPECT_NE(at, evidence.widths.end()) << width << " is no candidate";
  return at == evidence.widths.end() ? WidthEvidence{} : *at;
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

TEST(SizeGuessTest, ATallSpriteIsNoStripOfFrames) {
  // Read k times as wide, a picture about k times as tall as wide makes k
  // squarish frames side by side, and rows k apart are alike enough for
  // that width to dip. k frames read a frame a row make every k-th row a
  // frame's row beside the next row of the first, the others a frame beside
  // the next; the picture's rows are alike throughout, and closer than rows
  // k apart.
  struct Row {
    std::uint32_t width, height;
  };
  const Row rows[] = {{40, 60}, {28, 46}, {54, 72}, {24, 40}, {64, 128}, {30, 90}, {36, 100}, {48, 150}};
  for (const Row& row : rows) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
      const SizeGuess guess = GuessOf(ScreenPicture(row.width, row.height, seed));
      EXPECT_TRUE(guess.sure()) << row.width << " x " << row.height << " seed " << seed << ": doubt "
                                << static_cast<int>(guess.doubt);
      EXPECT_EQ(guess.size, (SizeGuess::Size{row.width, row.height})) << row.width << " x " << row.height;
    }
  }
}

TEST(SizeGuessTest, RowsAreMeasuredByTheirClassModuloTheFrames) {
  // Three equal frames side by side, read a frame a row: rows 0 and 1 of
  // every three are a frame beside an equal one, row 2 a frame's row beside
  // the next row of the first frame.
  const RawPicture frame = ScreenPicture(30, 16, 1);
  const RawPicture strip = FrameStrip(frame, 3, true);
  const auto& classes = EvidenceAt(strip, 30).differenceByRowClass;
  EXPECT_EQ(classes[RowClassSlot(3, 0)], 0);
  EXPECT_EQ(classes[RowClassSlot(3, 1)], 0);
  EXPECT_GT(classes[RowClassSlot(3, 2)], 1);
  // modulo 2 the two kinds mix in both classes
  EXPECT_GT(classes[RowClassSlot(2, 0)], 0.2 * classes[RowClassSlot(3, 2)]);
  EXPECT_GT(classes[RowClassSlot(2, 1)], 0.2 * classes[RowClassSlot(3, 2)]);
  // and such a strip is unsure, whichever multiple of the frame would make
  // squarish frames
  const SizeGuess guess = GuessOf(strip);
  EXPECT_EQ(guess.doubt, Doubt::kRepeatingPattern) << guess.size.width << " x " << guess.size.height;
}

TEST(SizeGuessTest, AStateBesideItsDarkerCopyShowsInTheEdgesOfItsRowClasses) {
  // Read a state a row, every other row is a state beside its darker copy:
  // every pixel differs, yet the edges lie in the same places, so they recur
  // far better than from a state's row to the next row of the first.
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    const RawPicture frame = ScreenPicture(30, 16, seed);
    const WidthEvidence states = EvidenceAt(SideBySide({frame, Shade(frame, 80)}), 30);
    const auto missed = [](const WidthEvidence& width, std::uint64_t rowClass) {
      return 1 - width.edgesByRowClass[RowClassSlot(2, rowClass)];
    };
    EXPECT_LT(states.differenceByRowClass[RowClassSlot(2, 1)], 2 * states.differenceByRowClass[RowClassSlot(2, 0)])
        << "seed " << seed << ": the difference alone tells";
    EXPECT_GT(missed(states, 1), 2 * missed(states, 0)) << "seed " << seed;
    // A picture of that width misses about as much in both.
    const WidthEvidence picture = EvidenceAt(ScreenPicture(30, 32, seed), 30);
    EXPECT_LT(missed(picture, 1), 2 * missed(picture, 0)) << "seed " << seed;
    EXPECT_LT(missed(picture, 0), 2 * missed(picture, 1)) << "seed " << seed;
  }
}

TEST(SizeGuessTest, TwoStatesTwiceAsWideAsTallAreUnsureOfBothReadings) {
  // A state beside its darker copy, read a state a row, makes a plausible
  // picture half as wide and twice as tall: the guess names both. A picture
  // of that half width and height is still read.
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    for (const auto& [width, height] : {std::pair{30u, 16u}, std::pair{40u, 20u}, std::pair{64u, 32u}}) {
      const RawPicture state = ScreenPicture(width, height, seed);
      const SizeGuess states = GuessOf(SideBySide({state, Shade(state, 88)}));
      EXPECT_EQ(states.doubt, Doubt::kRepeatingPattern)
          << width << " x " << height << ", seed " << seed << ": " << states.size.width << " x " << states.size.height;
      EXPECT_TRUE(Names(states, {width, 2 * height}) && Names(states, {2 * width, height}))
          << width << " x " << height << ", seed " << seed;
      const SizeGuess picture = GuessOf(ScreenPicture(width, 2 * height, seed));
      EXPECT_TRUE(picture.sure() && picture.size == (SizeGuess::Size{width, 2 * height}))
          << width << " x " << 2 * height << ", seed " << seed;
    }
  }
}

TEST(SizeGuessTest, RowsThatAlternateAreUnsureOfTheWidthAndItsDouble) {
  // Scanlines: every other row of a screen darkened, so that rows two apart
  // are more alike than neighbours, as in a picture twice as wide of two
  // halves side by side.
  const SizeGuess guess = GuessOf(ShadeOddRows(ScreenPicture(240, 272, 7), 50, 0));
  EXPECT_EQ(guess.doubt, Doubt::kRepeatingPattern) << guess.size.width << " x " << guess.size.height;
  EXPECT_TRUE(Names(guess, {240, 272})) << guess.candidates.size();
  EXPECT_TRUE(Names(guess, {480, 136})) << guess.candidates.size();
}

TEST(SizeGuessTest, DarkAndLightRowsAlternatingAreUnsureOfTheWidthAndItsDouble) {
  // A background of dark and light scanlines that change only slowly:
  // neighbouring rows are unlike at every shift, rows two apart alike, so
  // the double width dips and the width does not. The double's rows jump
  // from dark to light in their middle, where a row of the picture ends.
  RawPicture picture{256, 256, {}};
  for (std::uint32_t row = 0; row < picture.height; ++row) {
    for (std::uint32_t column = 0; column < picture.width; ++column) {
      const auto level = static_cast<char>(column / 8 + row / 4 + (row % 2 ? 120 : 20) + (row * 7 + column) % 3);
      picture.bytes += {level, level, static_cast<char>(level / 2), '\xFF'};
    }
  }
  const SizeGuess guess = GuessOf(picture);
  EXPECT_EQ(guess.doubt, Doubt::kRepeatingPattern) << guess.size.width << " x " << guess.size.height;
  EXPECT_TRUE(Names(guess, {256, 256})) << guess.candidates.size();
}

TEST(SizeGuessTest, AFewRowsAreTooLittleEvidence) {
  // 4 rows of boxes cut short: a dip that rests on 3 pairs of rows, not far
  // enough out of the noise, is no proof.
  const SizeGuess guess = GuessOf(ScreenPicture(600, 4, 2));
  EXPECT_FALSE(guess.sure());
}

TEST(SizeGuessTest, ABandOfAFewRowsIsReadAtTheWidthThatDipsAlone) {
  struct Row {
    std::uint32_t width, height, top, rows;
    bool sure;
  };
  const Row rows[] = {
      // 4 to 7 rows of a screen, where the dip stands far out of the noise
      {480, 272, 20, 4, true}, {480, 272, 20, 7, true}, {600, 80, 40, 5, true}, {1009, 100, 5, 6, true},
      // 3 rows: 2 pairs of rows are no proof however alike
      {480, 272, 20, 3, false}, {1009, 100, 5, 3, false},
  };
  for (const Row& row : rows) {
    const SizeGuess guess = GuessOf(Band(ScreenPicture(row.width, row.height, 4), row.top, row.rows));
    EXPECT_EQ(guess.sure(), row.sure) << row.width << " x " << row.rows << ": doubt " << static_cast<int>(guess.doubt);
    if (row.sure) {
      EXPECT_EQ(guess.size, (SizeGuess::Size{row.width, row.rows})) << row.width << " x " << row.rows;
    }
  }
}

// Where a width and its relatives fit alike, what the pixels still tell.
TEST(SizeGuessTest, RelativesThatFitAlikeAreSettledByTheEdgesOrTheRowEnds) {
  struct Row {
    const char* what;
    RawPicture picture;
  };
  const Row rows[] = {
      // every other row a shade lighter: rows two apart are the more alike,
      // but the edges continue best from row to row
      {"faint scanlines", ShadeOddRows(ScreenPicture(240, 136, 3), 100, 6)},
      {"faint scanlines", ShadeOddRows(ScreenPicture(293, 60, 3), 100, 10)},
      {"faint scanlines", ShadeOddRows(ScreenPicture(120, 40, 3), 100, 16)},
      {"faint scanlines", ShadeOddRows(ScreenPicture(64, 24, 3), 100, 24)},
      // rows that copy the next one wherever nothing changes down the
      // picture, so that every multiple fits as exactly
      {"flat drawing", WithoutGrain(ScreenPicture(480, 272, 5))},
      {"flat drawing", WithoutGrain(ScreenPicture(800, 480, 5))},
      {"flat drawing", WithoutGrain(ScreenPicture(800, 480, 9))},
      // no width dips at all: the picture changes only where its rows end
      {"rows of one colour", RowGradient(100, 100)},
      {"rows of one colour", RowGradient(293, 60)},
      {"rows of one colour", RowGradient(37, 41)},
  };
  for (const Row& row : rows) {
    const SizeGuess guess = GuessOf(row.picture);
    EXPECT_TRUE(guess.sure()) << row.what << ", " << row.picture.width << " x " << row.picture.height << ": doubt "
                              << static_cast<int>(guess.doubt);
    EXPECT_EQ(guess.size, (SizeGuess::Size{row.picture.width, row.picture.height}))
        << row.what << ", " << row.picture.width << " x " << row.picture.height;
  }
}

TEST(SizeGuessTest, ACommonIconWhoseRowsRippleIsItsSquare) {
  // Rows of text every other row: the double width dips more deeply, and
  // only the common icon side tells.
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    const SizeGuess guess = GuessOf(DocumentIcon(16, seed));
    EXPECT_TRUE(guess.sure()) << "seed " << seed << ": doubt " << static_cast<int>(guess.doubt);
    EXPECT_EQ(guess.size, (SizeGuess::Size{16, 16})) << "seed " << seed;
  }
  // 20 is no common icon side: nothing tells
  EXPECT_EQ(GuessOf(DocumentIcon(20, 1)).doubt, Doubt::kRepeatingPattern);
}

TEST(SizeGuessTest, FramesSideBySideAreNotTakenForACommonIconsSquare) {
  // 4 frames side by side make the square of a common icon side, read two
  // frames a row; where every other frame is alike, unsure of both sizes.
  for (const std::uint32_t side : {16u, 32u, 48u, 64u}) {
    const RawPicture page = DocumentIcon(side, 1), screen = ScreenPicture(side, side, 2);
    const SizeGuess guess = GuessOf(SideBySide({page, screen, DocumentIcon(side, 3), ScreenPicture(side, side, 4)}));
    EXPECT_FALSE(guess.sure()) << side << ": guessed " << guess.size.width << " x " << guess.size.height;
    EXPECT_TRUE(Names(guess, {4 * side, side})) << side;
    const SizeGuess alike = GuessOf(SideBySide({page, screen, page, screen}));
    EXPECT_EQ(alike.doubt, Doubt::kRepeatingPattern) << side;
    EXPECT_TRUE(Names(alike, {4 * side, side})) << side << ": " << alike.candidates.size() << " named, first "
                                                 << alike.candidates[0].width << " x " << alike.candidates[0].height;
    EXPECT_TRUE(Names(alike, {2 * side, 2 * side})) << side;
  }
}

TEST(SizeGuessTest, TwoStatesOfAButtonAreNotTakenForACommonIconsSquare) {
  // A button twice as wide as tall beside its darker state: read at the
  // square's width, every other row is a state beside the other. A flat
  // button with lines of text shows it in its rows, which differ far less
  // every other row than between; a shaded one in the strip's width, which
  // dips clearly more deeply than the square, or in its edges, which recur
  // far better every other row.
  struct Row {
    const char* kind;
    RawPicture (*picture)(std::uint32_t side, std::uint32_t seed);
    std::vector<std::uint32_t> sides, seeds;
  };
  const Row rows[] = {
      {"flat", [](std::uint32_t side, std::uint32_t seed) { return DocumentIcon(side, seed); }, {16, 32, 64}, {1, 2, 3}},
      {"shaded", [](std::uint32_t side, std::uint32_t seed) { return ScreenPicture(side, side, seed); },
       {16, 24, 32, 48}, {1, 2, 3, 4, 5}},
  };
  for (const Row& row : rows) {
    for (const std::uint32_t side : row.sides) {
      for (const std::uint32_t seed : row.seeds) {
        const RawPicture button = Band(row.picture(side, seed), 0, side / 2);
        const SizeGuess guess = GuessOf(SideBySide({button, Shade(button, 80)}));
        EXPECT_FALSE(guess.sure() && guess.size == (SizeGuess::Size{side, side}))
            << row.kind << ", " << side << ", seed " << seed << ": read as the square";
      }
    }
  }
}

TEST(SizeGuessTest, APictureNarrowerThanAnyAnswerIsNotTakenForACommonIconsSquare) {
  // Too narrow to be named sure, yet its rows dip more deeply than the
  // square's: the square would read two or more of its rows side by side.
  struct Row {
    std::uint32_t width, height, side;
  };
  const Row rows[] = {{8, 32, 16}, {4, 64, 16}};
  for (const Row& row : rows) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
      const SizeGuess guess = GuessOf(ScreenPicture(row.width, row.height, seed));
      EXPECT_FALSE(guess.sure() && guess.size == (SizeGuess::Size{row.side, row.side}))
          << row.width << " x " << row.height << ", seed " << seed << ": read as the square";
    }
  }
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
