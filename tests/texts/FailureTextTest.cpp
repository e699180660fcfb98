// The words the front ends show for failures.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "tarvo/Failure.h"
#include "texts/FailureText.h"

namespace tarvo {
namespace {

TEST(ErrorBoxTextTest, AppendsOnePeriodAfterAnythingThatSortsAfterIt) {
  EXPECT_EQ(ErrorBoxText("File not found"), "File not found.");
  EXPECT_EQ(ErrorBoxText("I/O error 112"), "I/O error 112.");
  EXPECT_EQ(ErrorBoxText("'abc' is not a valid integer value"), "'abc' is not a valid integer value.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("trailing-"), "trailing-");  // '-' sorts before '.'
  EXPECT_EQ(ErrorBoxText("(x)"), "(x)");
  EXPECT_EQ(ErrorBoxText("x/"), "x/.");
  EXPECT_EQ(ErrorBoxText("失败"), "失败.");  // a multi-byte last character sorts after '.'
  EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(FailureTextTest, ResultCodesWithTheirOwnWordsAndTheRest) {
  const std::pair<int, const char*> rows[] = {
      {2, "File not found"},      {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"},  {1, "I/O error 1"},      {6, "I/O error 6"},
      {32, "I/O error 32"},       {103, "I/O error 103"},  {112, "I/O error 112"},
      {123, "I/O error 123"},     {206, "I/O error 206"},  {10005, "I/O error 10005"},
  };
  for (const auto& [code, message] : rows) {
    EXPECT_EQ(IoErrorMessage(code), message) << code;
    EXPECT_EQ(FailureMessage(Failure::Io(code)), message) << code;
  }
}

TEST(FailureTextTest, NotAnIntegerNamesTheWholeText) {
  EXPECT_EQ(FailureMessage(Failure::NotAnInteger(" 60 ")), "' 60 ' is not a valid integer value");
  EXPECT_EQ(FailureMessage(Failure::NotAnInteger("")), "'' is not a valid integer value");
}

// Every refusal has words of its own that say what to do, and none falls
// through to the catch-all.
TEST(FailureTextTest, EveryRefusalHasItsOwnWords) {
  std::set<std::string> seen;
  for (int code = static_cast<int>(Refusal::kOutputIsInput); code <= static_cast<int>(Refusal::kNoFourthByte);
       ++code) {
    const std::string message = FailureMessage(Failure::Refused(static_cast<Refusal>(code), "x.bin"));
    EXPECT_EQ(message.find("Refused ("), std::string::npos) << code;
    EXPECT_TRUE(seen.insert(message).second) << code << ": " << message;
  }
}

TEST(FailureTextTest, RefusalsNameWhatTheyAreAbout) {
  BmpFacts bmp;
  bmp.bitsPerPixel = 24;
  bmp.width = -5;
  bmp.height = 0;
  bmp.pixelBytes = 60;
  bmp.pixelOffset = 138;
  bmp.fileSize = 100;
  bmp.pixelBytesRead = 7;
  bmp.compression = 1;
  bmp.masks = std::array<std::uint32_t, 4>{0x3FF00000, 0x000FFC00, 0x000003FF, 0};
  const std::pair<Failure, const char*> rows[] = {
      {Failure::Refused(Refusal::kOutputIsInput, "out/self.bin"),
       "Output would overwrite the input file out/self.bin; choose another output folder"},
      {Failure::Refused(Refusal::kReplacementTooShort, "FF00"),
       "Replacement colour has fewer than six hexadecimal digits: 'FF00' gives 2 bytes, a pixel needs 3"},
      {Failure::RefusedBmp(Refusal::kBitsPerPixel, bmp),
       "A BMP file with 24 bits a pixel, compressed RLE8: save the picture as a 32-bit BMP with 8 bits each for "
       "blue, green, red and alpha"},
      {Failure::RefusedBmp(Refusal::kNoPicture, bmp),
       "A damaged BMP file: width -5 and height 0 describe no picture; save the picture again"},
      {Failure::RefusedBmp(Refusal::kMasksNotWholeBytes, bmp),
       "A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (red 3FF00000, green "
       "000FFC00, blue 000003FF): save the picture as a 32-bit BMP with 8 bits each for blue, green, red and alpha"},
      {Failure::RefusedBmp(Refusal::kPixelsTruncated, bmp),
       "A truncated BMP file: its header describes 60 bytes of pixels from offset 138, but the file ends after 100 "
       "bytes; save the picture again"},
      {Failure::RefusedBmp(Refusal::kPixelsEndEarly, bmp),
       "A truncated BMP file: it ends 7 bytes into its 60 bytes of pixels; save the picture again"},
  };
  for (const auto& [failure, message] : rows) EXPECT_EQ(FailureMessage(failure), message);
}

TEST(FailureTextTest, TheErrorBoxShowsAnyExceptionWithItsPeriod) {
  const auto shown = [](auto thrown) {
    try {
      throw thrown;
    } catch (...) {
      return CurrentExceptionText();
    }
  };
  EXPECT_EQ(shown(Failure::Io(2)), "File not found.");
  EXPECT_EQ(shown(std::runtime_error("memory")), "memory.");
  EXPECT_EQ(shown(7), "Unknown error.");
}

}  // namespace
}  // namespace tarvo
