/*
 * Checks how a guessed picture size is put into words, from the plain size when there is no doubt
 * to "unsure" with a reason and any candidate sizes.
 */
#include <gtest/gtest.h>

#include "texts/SizeGuessText.h"

namespace tarvo {
namespace {

using Doubt = SizeGuess::Doubt;

TEST(SizeGuessTextTest, EachGuessInWords) {
  struct Row {
    SizeGuess guess;
    std::string text;
  };
  // Candidates keep their given order: two are joined by "or", three take a comma first, as in "60
  // x 61, 61 x 60 or 30 x 122". Without candidates the colon is left out too.
  const Row rows[] = {
      {{Doubt::kNone, {800, 480}, {}}, "800 x 480"},
      {{Doubt::kOneColour, {}, {}}, "unsure (one colour)"},
      {{Doubt::kRepeatingPattern, {}, {{128, 128}, {32, 512}}}, "unsure (repeating pattern: 128 x 128 or 32 x 512)"},
      {{Doubt::kRivalWidth, {}, {{60, 61}, {61, 60}, {30, 122}}}, "unsure (sizes that fit alike: 60 x 61, 61 x 60 or 30 x 122)"},
      {{Doubt::kTooLittleEvidence, {}, {{293, 60}}}, "unsure (too little to go by: 293 x 60)"},
      {{Doubt::kNoRows, {}, {}}, "unsure (no size of 2 rows and 2 columns or more fits)"},
      {{Doubt::kNoWholePixels, {}, {}}, "unsure (not a whole number of 4-byte pixels)"},
      {{Doubt::kLengthUnknown, {}, {}}, "unsure (a pipe: its length is unknown until read)"},
  };
  for (const Row& row : rows) EXPECT_EQ(SizeGuessText(row.guess), row.text);
}

TEST(SizeGuessTextTest, TheCommandLinesWords) {
  EXPECT_EQ(GuessedStatusText("加文件头结束！", {800, 480}), "加文件头结束！ (800 x 480, guessed)");
  // The reason stands in brackets here, without a second "unsure".
  EXPECT_EQ(UnsureSizeMessage({Doubt::kOneColour, {}, {}}),
            "Size unsure (one colour): give it with --size WIDTHxHEIGHT, the size the resource editor shows for "
            "this picture");
}

}  // namespace
}  // namespace tarvo
