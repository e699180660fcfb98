// The words the front ends show for failures and outcomes. The core's tests
// compare kinds, codes and refusals; the words of each are tested here, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>

#include "tarvo/Failure.h"
#include "texts/FailureText.h"
#include "texts/StatusText.h"

namespace tarvo {
namespace {

// The rule goes by the last character alone: a period is added when its code is above that of '.',
// 0x2E. Letters and digits lie above it, as in "error 112"; a text that already ends in a period
// is left as it is, so it never gets two.
TEST(ErrorBoxTextTest, AppendsOnePeriodAfterAnythingThatSortsAfterIt) {
  EXPECT_EQ(ErrorBoxText("File not found"), "File not found.");
  EXPECT_EQ(ErrorBoxText("I/O error 112"), "I/O error 112.");
  EXPECT_EQ(ErrorBoxText("'abc' is not a valid integer value"), "'abc' is not a valid integer value.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("trailing-"), "trailing-");  // '-' sorts before '.'
  // ')' is 0x29, below '.', so a closing bracket ends the text without a period.
  EXPECT_EQ(ErrorBoxText("(x)"), "(x)");
  // '/' is 0x2F, the code right after '.', and '-' above is 0x2D, the one right before it.
  // Together the two cases pin the comparison from both sides.
  EXPECT_EQ(ErrorBoxText("x/"), "x/.");
  // The last byte of a multi-byte UTF-8 character is 0x80 or more. Compared as a signed char it
  // would be negative and sort before '.', so the period would be lost.
  EXPECT_EQ(ErrorBoxText("失败"), "失败.");  // a multi-byte last character sorts after '.'
  // There is no last character to look at here, so the empty text must be handled before any
  // comparison.
  EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(FailureTextTest, ResultCodesWithTheirOwnWordsAndTheRest) {
  // Only codes 2 to 5 have words of their own; the rest give "I/O error" and the number. Codes 1
  // and 6 stand right outside that range, so a shift of either bound shows up here.
  const std::pair<int, const char*> rows[] = {
      {2, "File not found"},      {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"},  {1, "I/O error 1"},      {6, "I/O error 6"},
      {32, "I/O error 32"},       {103, "I/O error 103"},  {112, "I/O error 112"},
      {123, "I/O error 123"},     {206, "I/O error 206"},  {10005, "I/O error 10005"},
  };
  for (const auto& [code, message] : rows) {
    EXPECT_EQ(IoErrorMessage(code), message) << code;
    // The same words must come out through a Failure, still without a period: that is added by
    // ErrorBoxText, not by the message.
    EXPECT_EQ(FailureMessage(Failure::Io(code)), message) << code;
  }
}

TEST(FailureTextTest, NotAnIntegerNamesTheWholeText) {
  // The spaces around 60 stay inside the quotes: the text is shown as it was entered, not trimmed,
  // so the user can see what made it unreadable as a number.
  EXPECT_EQ(FailureMessage(Failure::NotAnInteger(" 60 ")), "' 60 ' is not a valid integer value");
  EXPECT_EQ(FailureMessage(Failure::NotAnInteger("")), "'' is not a valid integer value");
  // a colour's hex pair, named with its dollar
  EXPECT_EQ(FailureMessage(Failure::NotAnInteger("$FG")), "'$FG' is not a valid integer value");
}

// Every refusal has words of its own that say what to do, and none falls
// through to the catch-all.
TEST(FailureTextTest, EveryRefusalHasItsOwnWords) {
  // Holds the messages met so far; insert reports false for one already present, which is how two
  // refusals sharing a sentence are caught.
  std::set<std::string> seen;
  // Walks the refusals by number, so it relies on these two being the first and last of a run of
  // values without gaps. A refusal added outside the run goes unchecked until the bounds are
  // moved.
  for (int code = static_cast<int>(Refusal::kOutputIsInput); code <= static_cast<int>(Refusal::kPngNoPicture);
       ++code) {
    // Refusals about BMP and PNG files are built here from a text alone, without their facts, so
    // each message must also be distinct when its numbers are left unset.
    const std::string message = FailureMessage(Failure::Refused(static_cast<Refusal>(code), "x.bin"));
    EXPECT_EQ(message.find("Refused ("), std::string::npos) << code;
    EXPECT_TRUE(seen.insert(message).second) << code << ": " << message;
  }
}

// What a refusal of a BMP file asks the user to do, at the end of many messages.
const std::string kSaveAs32Bit = "save the picture as a 32-bit BMP with 8 bits each for blue, green, red and alpha";

using Masks = std::array<std::uint32_t, 4>;

// Each refusal's message, with the facts it quotes: the text or path it
// names, the numbers of the BMP file's header. A row gives only the facts
// its message quotes and leaves the rest at their defaults, which -Wextra
// would warn of for every row.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
TEST(FailureTextTest, RefusalsNameWhatTheyAreAbout) {
  // The audience comes last and has a default, so only a row meant for the command line has to
  // name one.
  struct Row {
    Failure failure;
    std::string message;
    Audience audience = Audience::kWindow;
  };
  // Shared by the three rows on a missing fourth byte, which differ only in the size of the file
  // already there and in the audience. The 60 is the exact length the message asks of the BIN
  // file.
  const BmpFacts export60{.bitsPerPixel = 24, .rawBytes = 60};
  // Some rows pin how facts are printed. 'FF00' is four digits, hence 2 bytes of the 3 needed.
  // Masks are padded to eight hex digits, so 0xF00F reads 0000F00F, and alpha is named only in the
  // row where its mask is not zero. A negative width keeps its sign. Compression 0 adds nothing to
  // the bits-a-pixel message, while 1 and 2 add RLE8 and RLE4. In the larger truncated file, 54 +
  // 3072012 = 3072066 bytes are needed and 3072058 are there, 8 too few.
  const Row rows[] = {
      // the output
      {Failure::Refused(Refusal::kOutputIsInput, "out/self.bin"),
       "Output would overwrite the input file out/self.bin; choose another output folder"},
      {Failure::Refused(Refusal::kPictureTooLarge), "Picture too large for a BMP file: at most 4294967239 pixel bytes fit"},
      {Failure::Refused(Refusal::kReplacementTooShort, "FF00"),
       "Replacement colour has fewer than six hexadecimal digits: 'FF00' gives 2 bytes, a pixel needs 3"},
      {Failure::Refused(Refusal::kReplacementTooShort, ""),
       "Replacement colour has fewer than six hexadecimal digits: '' gives 0 bytes, a pixel needs 3"},
      {Failure::Refused(Refusal::kNoTemporaryName),
       "Cannot make a temporary file in the output folder: too many names taken"},
      // what the file is
      {Failure::RefusedBmp(Refusal::kEmptyFile, {}),
       "Not a BMP file: the file is empty; choose the BMP file of the picture"},
      {Failure::RefusedBmp(Refusal::kNotBmp, {}),
       "Not a BMP file: it does not start with \"BM\"; choose the BMP file of the picture"},
      {Failure::RefusedBmp(Refusal::kOs2Header, {.infoHeaderSize = 64}),
       "An OS/2 BMP file (64-byte information header): save the picture as a Windows 32-bit BMP with 8 bits each "
       "for blue, green, red and alpha"},
      {Failure::RefusedBmp(Refusal::kUnknownHeaderSize, {.infoHeaderSize = 80}),
       "A BMP file with an information header of 80 bytes, which no known BMP version has: " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kPlanes, {.planes = 2}),
       "A damaged BMP file: it declares 2 colour planes where a BMP has 1; save the picture again"},
      {Failure::RefusedBmp(Refusal::kEmbeddedImage, {.compression = 4}),
       "A BMP file with a JPEG picture inside: " + kSaveAs32Bit + ", uncompressed"},
      // its pixels: bits, compression, masks
      {Failure::RefusedBmp(Refusal::kBitsPerPixel, {.bitsPerPixel = 2, .compression = 0}),
       "A BMP file with 2 bits a pixel: " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kBitsPerPixel, {.bitsPerPixel = 8, .compression = 2}),
       "A BMP file with 8 bits a pixel, compressed RLE4: " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kBitsPerPixel, {.bitsPerPixel = 24, .compression = 1}),
       "A BMP file with 24 bits a pixel, compressed RLE8: " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kBitsPerPixel, {.bitsPerPixel = 32, .compression = 2}),
       "A BMP file with 32 bits a pixel, compressed RLE4: " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kCompressed, {.compression = 11}),
       "A compressed BMP file (CMYK): " + kSaveAs32Bit + ", uncompressed"},
      {Failure::RefusedBmp(Refusal::kMasksNotWholeBytes, {.masks = Masks{0x3FF00000, 0x000FFC00, 0x000003FF, 0}}),
       "A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (red 3FF00000, green "
       "000FFC00, blue 000003FF): " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kMasksNotWholeBytes,
                           {.masks = Masks{0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}}),
       "A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (red 3FF00000, green "
       "000FFC00, blue 000003FF, alpha C0000000): " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kMasksNotWholeBytes, {.masks = Masks{0x00FF0000, 0x00FF0000, 0x000000FF, 0}}),
       "A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (red 00FF0000, green "
       "00FF0000, blue 000000FF): " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kMasksNotContiguous, {.masks = Masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0}}),
       "A 16-bit BMP file whose colour masks are not each one run of bits of their own within the pixel (red "
       "00FF0000, green 0000FF00, blue 000000FF): " + kSaveAs32Bit},
      {Failure::RefusedBmp(Refusal::kMasksNotContiguous, {.masks = Masks{0xF00F, 0x0F00, 0x00F0, 0}}),
       "A 16-bit BMP file whose colour masks are not each one run of bits of their own within the pixel (red "
       "0000F00F, green 00000F00, blue 000000F0): " + kSaveAs32Bit},
      // its size and layout
      {Failure::RefusedBmp(Refusal::kNoPicture, {.width = -5, .height = 0}),
       "A damaged BMP file: width -5 and height 0 describe no picture; save the picture again"},
      {Failure::RefusedBmp(Refusal::kNoPicture, {.width = 5, .height = 0}),
       "A damaged BMP file: width 5 and height 0 describe no picture; save the picture again"},
      {Failure::RefusedBmp(Refusal::kPixelsInsideHeader, {.pixelOffset = 50, .headerBytes = 54}),
       "A damaged BMP file: its pixels would start at offset 50, inside its 54-byte header; save the picture again"},
      {Failure::RefusedBmp(Refusal::kRunLengthTopDown, {}),
       "A damaged BMP file: run-length pixels with the rows stored top to bottom, which BMP does not allow; save "
       "the picture again"},
      {Failure::RefusedBmp(Refusal::kBottomUpFromPipe, {}),
       "A BMP file with its rows stored bottom to top cannot be read from a pipe: give the saved file itself"},
      // where it ends early
      {Failure::RefusedBmp(Refusal::kHeaderTruncated, {}),
       "A truncated BMP file: it ends inside its header; save the picture again"},
      {Failure::RefusedBmp(Refusal::kMasksTruncated, {}),
       "A truncated BMP file: it ends inside its colour masks; save the picture again"},
      {Failure::RefusedBmp(Refusal::kPaletteTruncated, {}),
       "A truncated BMP file: it ends inside its palette; save the picture again"},
      {Failure::RefusedBmp(Refusal::kPixelsTruncated, {.pixelOffset = 138, .fileSize = 100, .pixelBytes = 60}),
       "A truncated BMP file: its header describes 60 bytes of pixels from offset 138, but the file ends after 100 "
       "bytes; save the picture again"},
      {Failure::RefusedBmp(Refusal::kPixelsTruncated, {.pixelOffset = 54, .fileSize = 3072058, .pixelBytes = 3072012}),
       "A truncated BMP file: its header describes 3072012 bytes of pixels from offset 54, but the file ends after "
       "3072058 bytes; save the picture again"},
      {Failure::RefusedBmp(Refusal::kPixelsEndEarly, {.pixelBytes = 60, .pixelBytesRead = 7}),
       "A truncated BMP file: it ends 7 bytes into its 60 bytes of pixels; save the picture again"},
      {Failure::RefusedBmp(Refusal::kRunLengthEndsEarly, {}),
       "A truncated BMP file: its run-length pixels end before the picture does; save the picture again"},
      // its run-length pixels and palette indices
      {Failure::RefusedBmp(Refusal::kRunPastPicture, {}),
       "A damaged BMP file: its run-length pixels go past the edge of the picture; save the picture again"},
      {Failure::RefusedBmp(Refusal::kPaletteIndex, {.paletteColours = 3, .paletteIndex = 5}),
       "A damaged BMP file: a pixel names colour 5 of a palette of 3; save the picture again"},
      // no fourth byte: the export to keep at the output, and the size of the file there if any
      {Failure::NoFourthByte(export60, "in.bin", std::nullopt),
       "A BMP file with 24 bits a pixel has no fourth byte for the raw pixels: keep the exported BIN file of this "
       "picture at in.bin (exactly 60 bytes), or " + kSaveAs32Bit},
      {Failure::NoFourthByte(export60, "in.bin", 64),
       "A BMP file with 24 bits a pixel has no fourth byte for the raw pixels: keep the exported BIN file of this "
       "picture at in.bin (exactly 60 bytes; the file there holds 64), or " + kSaveAs32Bit},
      {Failure::NoFourthByte(export60, "in.bin", std::nullopt),
       "A BMP file with 24 bits a pixel has no fourth byte for the raw pixels: keep the exported BIN file of this "
       "picture at in.bin (exactly 60 bytes), " + kSaveAs32Bit +
           ", or give every pixel one with --fourth-byte (such as --fourth-byte FF)",
       Audience::kCommandLine},
  };
  for (const Row& row : rows) {
    // Several rows share a refusal, so the printed code only narrows a failure down; the expected
    // text tells which row it was.
    EXPECT_EQ(FailureMessage(row.failure, row.audience), row.message) << "refusal " << row.failure.code();
  }
}
#pragma GCC diagnostic pop

// A refusal of a BMP file says what to do: choose the BMP file, save the
// picture (again, or in a layout that converts), or give the file itself.
TEST(FailureTextTest, EveryRefusalOfABmpFileSaysWhatToDo) {
  // "save the picture" covers both "save the picture again" and the longer advice to save it as a
  // 32-bit BMP, so a message needs to hold just one of these phrases.
  const std::string whatToDo[] = {"choose the BMP file", "save the picture", "give the saved file itself"};
  for (const Audience audience : {Audience::kWindow, Audience::kCommandLine}) {
    // Relies on the refusals of BMP files being numbered in one run between these two. One placed
    // outside it would not be held to this rule.
    for (int code = static_cast<int>(Refusal::kEmptyFile); code <= static_cast<int>(Refusal::kNoFourthByte); ++code) {
      // The facts are left at their defaults: the advice must not depend on any number from the
      // header, nor on who reads it.
      const std::string message = FailureMessage(Failure::RefusedBmp(static_cast<Refusal>(code), {}), audience);
      const bool says = std::any_of(std::begin(whatToDo), std::end(whatToDo), [&message](const std::string& words) {
        return message.find(words) != std::string::npos;
      });
      EXPECT_TRUE(says) << code << ": " << message;
    }
  }
}

// A PNG file's refusals name the chunk and the offset of the damage, or the
// fields that are out of range, and say to save the picture again.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
TEST(FailureTextTest, PngRefusalsNameWhereTheDamageIs) {
  // The common ending starts with its own semicolon, so the texts below stop right before it. The
  // message for a picture that is too large goes without it, since saving the same picture again
  // would not make it smaller.
  const std::string again = "; save the picture again as PNG or as a 32-bit BMP";
  // Takes the facts by value and sets the refusal on its own copy, so each call names the refusal
  // once, next to the facts its message quotes.
  const auto refused = [](Refusal refusal, PngFacts facts) {
    facts.refusal = refusal;
    return FailureMessage(Failure::RefusedPng(facts));
  };
  EXPECT_EQ(refused(Refusal::kPngSignature, {}),
            "A damaged PNG file: the rest of its signature is not PNG's, as when a PNG file is copied as text" + again);
  EXPECT_EQ(refused(Refusal::kPngCrc, {.chunk = "IDAT", .offset = 57}),
            "A damaged PNG file: the CRC of its IDAT chunk at offset 57 does not match its bytes" + again);
  // No chunk is given: for a truncated file the offset is the number of bytes before the end, and
  // IEND is part of the fixed words.
  EXPECT_EQ(refused(Refusal::kPngTruncated, {.offset = 439}),
            "A truncated PNG file: it ends before its IEND chunk, after 439 bytes" + again);
  // PNG has no bit depth of 3. The fields not set here are printed too, as zeros, because the
  // message lists the header's values without picking out the wrong one.
  EXPECT_EQ(refused(Refusal::kPngHeaderOutOfRange, {.width = 13, .height = 7, .bitDepth = 3, .colourType = 6}),
            "A damaged PNG file: its IHDR chunk describes no PNG picture (width 13, height 7, bit depth 3, colour "
            "type 6, compression 0, filter 0, interlace 0)" + again);
  // 65536 x 16384 is 1073741824 pixels; at 4 bytes each they make 4294967296, which is 57 over the
  // limit. The count needs more than 32 bits, so rawBytes must not be narrowed.
  EXPECT_EQ(refused(Refusal::kPngTooLarge, {.width = 65536, .height = 16384, .rawBytes = 4294967296}),
            "Picture too large for a raw file: 65536 x 16384 pixels make 4294967296 bytes, at most 4294967239 fit");
  EXPECT_EQ(refused(Refusal::kPngChunkMissing, {.chunk = "PLTE"}),
            "A damaged PNG file: it has no PLTE chunk where the picture needs one" + again);
  EXPECT_EQ(refused(Refusal::kPngChunkMisplaced, {.chunk = "IDAT", .offset = 100}),
            "A damaged PNG file: its IDAT chunk at offset 100 stands where it may not" + again);
  EXPECT_EQ(refused(Refusal::kPngChunkLength, {.chunk = "PLTE", .offset = 33}),
            "A damaged PNG file: its PLTE chunk at offset 33 has a length it cannot have" + again);
  // The same refusal without a chunk name changes its wording: there is no name to quote, so the
  // message speaks of what stands at the offset.
  EXPECT_EQ(refused(Refusal::kPngChunkLength, {.offset = 33}),
            "A damaged PNG file: what stands at offset 33 is no chunk" + again);
  EXPECT_EQ(refused(Refusal::kPngUnknownCritical, {.chunk = "ZZZZ"}),
            "A PNG file with a ZZZZ chunk, which a reader must understand to show the picture, and this program "
            "does not" + again);
  EXPECT_EQ(refused(Refusal::kPngZlib, {}),
            "A damaged PNG file: its compressed pixels are damaged or end early" + again);
  // Indices count from 0, so a palette of 2 has colours 0 and 1, and index 2 is the first one out
  // of range.
  EXPECT_EQ(refused(Refusal::kPngPaletteIndex, {.paletteColours = 2, .paletteIndex = 2}),
            "A damaged PNG file: a pixel names colour 2 of a palette of 2" + again);
  // No fourth byte: the PNG's samples, the export to keep, and how to save it with alpha.
  const PngFacts grey{.bitDepth = 16, .colourType = 0, .rawBytes = 364};
  // Colour type 0 is worded as grey. The file at the output holds 4 bytes where 364 are needed, so
  // its size is added in the brackets; with the default audience no command-line option is
  // mentioned.
  EXPECT_EQ(FailureMessage(Failure::NoFourthByte(grey, "in.bin", 4)),
            "A PNG file without alpha (grey, 16 bits a sample) has no fourth byte for the raw pixels: keep the "
            "exported BIN file of this picture at in.bin (exactly 364 bytes; the file there holds 4), or save the "
            "picture as a PNG with alpha");
  const PngFacts oneBit{.bitDepth = 1, .colourType = 3, .rawBytes = 8};
  // A depth of 1 gives "1 bit" in the singular, and without a file at the output the brackets hold
  // only the wanted size. The command line gets a third choice, so "or" moves from the second
  // piece of advice to the last.
  EXPECT_EQ(FailureMessage(Failure::NoFourthByte(oneBit, "in.bin", std::nullopt), Audience::kCommandLine),
            "A PNG file without alpha (palette, 1 bit a sample) has no fourth byte for the raw pixels: keep the "
            "exported BIN file of this picture at in.bin (exactly 8 bytes), save the picture as a PNG with alpha, "
            "or give every pixel one with --fourth-byte (such as --fourth-byte FF)");
}
#pragma GCC diagnostic pop

// The texts are compared byte for byte, including the full-width exclamation mark at the end; an
// ASCII one would fail.
TEST(StatusTextTest, EachOutcomeHasItsText) {
  EXPECT_EQ(StatusText(Outcome::kHeaderAdded), "加文件头结束！");
  EXPECT_EQ(StatusText(Outcome::kSizeMismatch), "分辨率设置错误！");
  EXPECT_EQ(StatusText(Outcome::kHeaderRemoved), "删减文件头成功！");
}

TEST(FailureTextTest, TheErrorBoxShowsAnyExceptionWithItsPeriod) {
  // A generic lambda, so each value is thrown with its own type. CurrentExceptionText takes no
  // argument and has to be called inside the handler, where the exception is still the current
  // one.
  const auto shown = [](auto thrown) {
    try {
      throw thrown;
    } catch (...) {
      return CurrentExceptionText();
    }
  };
  // Goes through both steps: code 2 gives "File not found", then the period is added.
  EXPECT_EQ(shown(Failure::Io(2)), "File not found.");
  EXPECT_EQ(shown(std::runtime_error("memory")), "memory.");
  // An int carries no message, so a fixed text stands in for it.
  EXPECT_EQ(shown(7), "Unknown error.");
}

}  // namespace
}  // namespace tarvo
