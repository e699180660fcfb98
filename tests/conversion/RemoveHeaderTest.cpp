/*
 * Runs remove header on whole files in a temporary folder that is also the current directory. Each
 * conversion reads a `.bmp` (or a file already named `.bin`) and writes a `.bin` named after it;
 * the cases then compare the outcome, the failure and the bytes left on disk. Most inputs have add
 * header's layout: 54 header bytes, the pixels, then a two-byte trailer. Cases about failures put
 * an earlier output in place first or list the folder afterwards, so a lost output or a leftover
 * partial file shows.
 */
#include "tarvo/RemoveHeader.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "tarvo/AddHeader.h"
#include "BmpFiles.h"
#include "bmp/BmpLayout.h"
#include "ConversionRun.h"
#include "tarvo/ResultCodes.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Strings = std::vector<std::string>;
using namespace std::string_literals;

// The sizes below are chosen around this figure. It is a multiple of four, but with 54 header
// bytes in front, file offset 1,024,000 is pixel byte 1,023,946, which lies two bytes into a
// pixel.
constexpr std::size_t kBlock = 1'024'000;

// A picture file in add header's layout: `pixels` of a picture `width`
// pixels wide and one row high, then `after` (the two-byte trailer).
std::string AsWritten(const std::string& pixels, const std::string& after = std::string(2, '\0')) {
  // Four bytes make a pixel, so 16 bytes give a width of 4. The length must be a multiple of four,
  // or the division drops the rest and the width no longer agrees with the byte count beside it.
  return BmpHeader(static_cast<std::int32_t>(pixels.size() / 4), 1, static_cast<std::uint32_t>(pixels.size())) +
         pixels + after;
}

std::string PictureWithMarkedPixels(std::size_t count, std::size_t every, std::uint32_t seed = 7) {
  return AsWritten(MarkedPixels(count, every, seed));
}

class RemoveHeaderTest : public ::testing::Test {
 protected:
  // Converts `content` as in.bmp. Cases that need an earlier in.bin to be present call
  // RunRemoveHeader themselves, because this deletes it.
  Ran Run(const std::string& content, bool recolour = false, const std::string& find = "FEFEFE",
          const std::string& replacement = "FF00FF") {
    WriteFile(dir / "in.bmp", content);
    // Without this, the output of an earlier call in the same test could pass for this one's.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(dir / "in.bin");
    return RunRemoveHeader({"in.bmp", recolour, find, replacement});
  }
  std::string Output() { return ReadFile(dir / "in.bin"); }

  // The order of these two members matters: the folder must exist before it becomes the current
  // directory, and `here` is destroyed before the folder is.
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_F(RemoveHeaderTest, TwoByOnePictureGivesBackItsEightPixelBytes) {
  const std::string pixels = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(Run(BmpHeader(2, 1, 8) + pixels + Bytes({0, 0})).outcome, Outcome::kHeaderRemoved);
  EXPECT_EQ(Output(), pixels);
}

TEST_F(RemoveHeaderTest, AddHeadersOwnLayoutGivesItsPixelsAtEverySize) {
  // With 54 bytes before the pixels and 2 after, kBlock - 56 makes a file of exactly one block,
  // and kBlock - 60 one pixel less. The sizes near kBlock itself put the block's end within or
  // just after the pixels.
  for (std::size_t size : std::initializer_list<std::size_t>{0, 4, 8, 4096, kBlock - 60, kBlock - 56, kBlock - 4, kBlock, kBlock + 4,
                           2 * kBlock + 12, 3 * kBlock + 56}) {
    const std::string pixels = SomeBytes(size, static_cast<std::uint32_t>(size));
    const Ran run = Run(AsWritten(pixels));
    EXPECT_EQ(run.failure, std::nullopt) << size;
    EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved) << size;
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of bytes on a mismatch.
    EXPECT_TRUE(Output() == pixels) << size;
  }
}

TEST_F(RemoveHeaderTest, RoundTripIsByteIdenticalAroundTheBlockSizeAndPastIt) {
  for (std::size_t size : std::initializer_list<std::size_t>{0, 4, kBlock - 60, kBlock - 56, kBlock - 52, kBlock, kBlock + 4,
                           3 * kBlock + 400}) {
    const std::string raw = SomeBytes(size, static_cast<std::uint32_t>(size) + 1);
    WriteFile(dir / "pic.bin", raw);
    ASSERT_EQ(RunAddHeader({"pic.bin", std::to_string(size / 4), "1"}).failure, std::nullopt);
    // The original has to go, or the comparison below could read it back in place of a file made
    // by remove header.
    std::filesystem::remove(dir / "pic.bin");
    ASSERT_EQ(RunRemoveHeader({"pic.bmp", false, "", ""}).outcome, Outcome::kHeaderRemoved);
    EXPECT_TRUE(ReadFile(dir / "pic.bin") == raw) << size;
  }
}

TEST_F(RemoveHeaderTest, AddHeadersFilesOfZeroAndNegativeSizesRoundTripToo) {
  struct Row {
    std::string width, height;
    std::size_t pixels;
  };
  // The pixel count is the product of both sizes, so two negative ones still hold pixels: -293 x
  // -60 is 17,580. $FFFFFFFF is -1 as a signed 32-bit number, and -1 x -1 is one pixel. A zero on
  // either side means an empty file, whatever the other size is.
  const Row rows[] = {
      {"293", "60", 293 * 60}, {"-293", "-60", 293 * 60}, {"0", "60", 0},  {"5", "0", 0},
      {"0", "0", 0},           {"0", "-7", 0},            {"-3", "0", 0},   {"$FFFFFFFF", "-1", 1},
      {"7", "3", 21},          {"0", "-2147483648", 0},   {"65536", "0", 0},
  };
  for (const Row& row : rows) {
    const std::string raw = SomeBytes(row.pixels * 4, static_cast<std::uint32_t>(row.pixels) + 3);
    WriteFile(dir / "pic.bin", raw);
    ASSERT_EQ(RunAddHeader({"pic.bin", row.width, row.height}).outcome, Outcome::kHeaderAdded)
        << row.width << " x " << row.height;
    std::filesystem::remove(dir / "pic.bin");
    const Ran run = RunRemoveHeader({"pic.bmp", true, "FEFEFE", "FF00FF"});
    EXPECT_EQ(run.failure, std::nullopt) << row.width << " x " << row.height;
    EXPECT_EQ(ReadFile(dir / "pic.bin"), Recoloured(raw, "\xFE\xFE\xFE", "\xFF\x00\xFF"s))
        << row.width << " x " << row.height;
  }
}

TEST_F(RemoveHeaderTest, BytesAfterThePixelsAreIgnoredAndMissingPixelsRefused) {
  const std::string pixels = SomeBytes(16);
  struct Row {
    std::string name, content;
    std::optional<std::uint64_t> endsAfter;  // refused: where the file ends, short of its 16 pixel bytes at 54
  };
  const Row rows[] = {
      {"no trailer", AsWritten(pixels, ""), std::nullopt},
      {"a longer tail", AsWritten(pixels, "a colour profile, say"), std::nullopt},
      {"two pixel bytes missing", AsWritten(pixels, "").substr(0, 68), 68},
      {"only the header", AsWritten(pixels, "").substr(0, 54), 54},
  };
  for (const Row& row : rows) {
    // The accepted rows must replace this text and the refused ones must leave it alone.
    WriteFile(dir / "in.bin", "previous output");
    WriteFile(dir / "in.bmp", row.content);
    const Ran run = RunRemoveHeader({"in.bmp", false, "", ""});
    if (!row.endsAfter) {
      EXPECT_EQ(run.failure, std::nullopt) << row.name;
      EXPECT_EQ(Output(), pixels) << row.name;
      continue;
    }
    // The pixels should end at 54 + 16 = 70, so files of 68 and 54 bytes both fall short. The
    // three facts checked next are the figures that show it.
    EXPECT_EQ(run.failure, Refused(Refusal::kPixelsTruncated)) << row.name;
    EXPECT_EQ(run.bmp.pixelBytes, 16u) << row.name;
    EXPECT_EQ(run.bmp.pixelOffset, 54u) << row.name;
    EXPECT_EQ(run.bmp.fileSize, row.endsAfter) << row.name;
    EXPECT_EQ(Output(), "previous output") << row.name;
  }
}

TEST_F(RemoveHeaderTest, RecoloursMatchingPixelsAndKeepsTheFourthByte) {
  // Each group of four is blue, green, red and the fourth byte. Colours are compared only at pixel
  // starts: a search byte by byte would also find FE FE FE at offset 13, inside the fourth pixel,
  // and spoil it.
  const std::string pixels = Bytes({0xFE, 0xFE, 0xFE, 0x11,  // match
                                    0xFE, 0xFE, 0xFD, 0x22,  // differs in red
                                    0xFE, 0xFE, 0xFE, 0xFE,  // match, fourth byte FE
                                    0x01, 0xFE, 0xFE, 0xFE,  // FE FE FE across two pixels
                                    0xFE, 0xFE, 0xFE, 0x00});
  const std::string content = AsWritten(pixels);
  const std::string recoloured = Bytes({0xFF, 0x00, 0xFF, 0x11, 0xFE, 0xFE, 0xFD, 0x22,
                                        0xFF, 0x00, 0xFF, 0xFE, 0x01, 0xFE, 0xFE, 0xFE,
                                        0xFF, 0x00, 0xFF, 0x00});
  struct Row {
    bool recolour;
    std::string find, replacement, output;
  };
  // A find text matches only when it comes to exactly three bytes, while a replacement may be
  // longer and gives its first three. FEFEFEZ still counts as three bytes, FEFEFE11 as four.
  const Row rows[] = {
      {true, "FEFEFE", "FF00FF", recoloured},
      {true, "fefefe", "ff00ff", recoloured},
      {true, "FEFEFE", "FF00FF00", recoloured},  // bytes past the third are not used
      {true, "FEFEFEZ", "FF00FFZ", recoloured},  // an odd last character is ignored
      {false, "FEFEFE", "FF00FF", pixels},
      {false, "not hex", "at all", pixels},      // not read without recolouring
      {true, "FEFE", "FF00FF", pixels},          // two bytes match nothing
      {true, "FEFEFE11", "FF00FF", pixels},      // nor do four
      {true, "", "FF00FF", pixels},
  };
  for (const Row& row : rows) {
    const Ran run = Run(content, row.recolour, row.find, row.replacement);
    EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved) << row.find << " -> " << row.replacement;
    EXPECT_EQ(Output(), row.output) << row.find << " -> " << row.replacement;
  }
}

TEST_F(RemoveHeaderTest, BadColourTextsFailOnlyWhenTheyAreNeededAndLeaveTheEarlierOutput) {
  const std::string matching = PictureWithMarkedPixels(8, 3);
  const std::string noMatch = AsWritten(Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  // The header declares no pixels, so the FE FE FE behind it is only tail and must neither be
  // matched nor cause the colour texts to be read.
  const std::string noPixel = BmpHeader(0, 0, 0) + Bytes({0xFE, 0xFE, 0xFE, 0, 0});
  struct Row {
    std::string name, content, find, replacement;
    std::optional<FailureValue> failure;
  };
  // The find text is needed once there is a pixel to compare, the replacement only at the first
  // match; that is why a bad find wins when both are bad. Digits are read in pairs and the failure
  // quotes the bad pair: "FF 0FF" splits into FF, " 0" and FF, giving "$ 0".
  const Row rows[] = {
      {"bad find", noMatch, "FEFEFG", "FF00FF", NotAnInteger("$FG")},
      {"bad find, no pixel", noPixel, "FEFEFG", "FF00FF", std::nullopt},
      {"bad replacement, a match", matching, "FEFEFE", "FF 0FF", NotAnInteger("$ 0")},
      {"bad replacement, no match", noMatch, "FEFEFE", "FF 0FF", std::nullopt},
      {"bad both, find first", matching, "FEFEFG", "FF 0FF", NotAnInteger("$FG")},
      {"short replacement, a match", matching, "FEFEFE", "FF00", Refused(Refusal::kReplacementTooShort, "FF00")},
      {"empty replacement, a match", matching, "FEFEFE", "", Refused(Refusal::kReplacementTooShort, "")},
      {"short replacement, no match", noMatch, "FEFEFE", "FF00", std::nullopt},
  };
  for (const Row& row : rows) {
    WriteFile(dir / "in.bin", "previous output");
    WriteFile(dir / "in.bmp", row.content);
    const Ran run = RunRemoveHeader({"in.bmp", true, row.find, row.replacement});
    EXPECT_EQ(run.failure, row.failure) << row.name;
    if (!row.failure) {
      EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved) << row.name;
      // Dropping 56 bytes leaves out the 54 of the header and the 2 of the trailer. The file
      // without pixels has a five-byte tail, so its empty result is spelled out instead.
      EXPECT_EQ(Output(), row.content == noPixel ? "" : row.content.substr(54, row.content.size() - 56))
          << row.name;
    } else {
      EXPECT_EQ(run.outcome, std::nullopt) << row.name;
      EXPECT_EQ(Output(), "previous output") << row.name;
    }
    EXPECT_EQ(FolderEntries(dir.path()), (Strings{"in.bin", "in.bmp"})) << row.name;
  }
}

TEST_F(RemoveHeaderTest, LargeFilesAreRecolouredAcrossBlockBoundaries) {
  // This is 768,005 pixels, or 3,072,020 bytes, so the data runs past three blocks. Marking them
  // all means that a pixel split at a block's end and not recoloured whole shows up.
  const std::string pixels = MarkedPixels(3 * kBlock / 4 + 5, 1);
  const Ran run = Run(AsWritten(pixels), true);
  ASSERT_EQ(run.outcome, Outcome::kHeaderRemoved);
  EXPECT_TRUE(Output() == Recoloured(pixels, "\xFE\xFE\xFE", "\xFF\x00\xFF"s));
}

TEST_F(RemoveHeaderTest, AFirstMatchBlocksAheadWithABadReplacementLeavesNoOutput) {
  std::string pixels = SomeBytes(3 * kBlock, 3);
  // A zero blue byte in each pixel rules out a chance match in the random data, so the one placed
  // below is the first.
  for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 0;  // no FE FE FE
  // Rounded down to a pixel start, since a match elsewhere would not count. It comes to 2,048,400,
  // past the first two blocks of pixels.
  const std::size_t lateMatch = (2 * kBlock + 400) / 4 * 4;
  pixels.replace(lateMatch, 3, "\xFE\xFE\xFE");

  EXPECT_EQ(Run(AsWritten(pixels), true, "FEFEFE", "zz0000").failure, NotAnInteger("$zz"));
  EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});  // blocks were written, then discarded

  // with the match gone the same texts convert, all the way through
  pixels[lateMatch] = 0;
  // The pixel is now 00 FE FE, which no longer matches, so the bad replacement is never read.
  const Ran run = Run(AsWritten(pixels), true, "FEFEFE", "zz0000");
  EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved);
  EXPECT_TRUE(Output() == pixels);
}

TEST_F(RemoveHeaderTest, FailuresLeaveWhatTheyMust) {
  std::filesystem::create_directory(dir / "folder.bmp");
  std::filesystem::create_directory(dir / "taken.bin");
  WriteFile(dir / "taken.bmp", AsWritten(SomeBytes(100)));
  // There is no missing.bmp, yet its output name is taken: the input has to be opened before the
  // output is touched, or this text would be lost.
  WriteFile(dir / "missing.bin", "keep me");
  struct Row {
    std::string input, outputFolder;
    int code;
  };
  const Row rows[] = {
      {"missing.bmp", "", result::kFileNotFound},  // an existing output untouched
      {"no-folder/x.bmp", "", result::kPathNotFound},
      {"folder.bmp", "", result::kAccessDenied},
      {"taken.bmp", "", result::kAccessDenied},  // the output name is a folder
      {"taken.bmp", "no-folder", result::kPathNotFound},
      {"", "", result::kInvalidHandle},          // the empty path opens, its first read fails
  };
  // Counted before the first conversion and compared after each one, so a handle leaked on one
  // failure path is pinned to its row.
  const std::size_t openBefore = OpenFileCount();
  for (const Row& row : rows) {
    const Ran run = RunRemoveHeader({row.input, true, "FEFEFE", "FF00FF"}, row.outputFolder);
    EXPECT_EQ(run.failure, IoFailure(row.code)) << row.input;
    EXPECT_EQ(OpenFileCount(), openBefore) << "a file left open after " << row.input;
    EXPECT_EQ(run.outcome, std::nullopt) << row.input;
  }
  EXPECT_EQ(ReadFile(dir / "missing.bin"), "keep me");
  EXPECT_EQ(FolderEntries(dir.path()),
            (Strings{"folder.bmp", "missing.bin", "taken.bin", "taken.bmp"}));
}

// Symbolic links, /dev/full and file modes as POSIX has them; the Windows
// counterparts are in FileObjectWin32Test.
#ifndef _WIN32
TEST_F(RemoveHeaderTest, NeverEmptiesItsOwnInput) {
  // Opening an output for writing empties it, so an output that is the input under another name
  // has to be noticed first.
  const std::string content = AsWritten(SomeBytes(200));
  std::filesystem::create_directory(dir / "in");
  WriteFile(dir / "self.bin", content);
  WriteFile(dir / "in/p.bmp", content);
  std::filesystem::create_symlink(dir / "in/p.bmp", dir / "p.bin");
  std::filesystem::create_directory(dir / "hard");
  // A hard link has no target to resolve: both paths are equally the file, so comparing resolved
  // paths would not reveal that they are one.
  std::filesystem::create_hard_link(dir / "in/p.bmp", dir / "hard/p.bin");
  struct Row {
    std::string input, outputFolder, output;  // output: the path the refusal names
  };
  // The refusal names the output path as it was built, not the file it leads to. The folder part
  // of the input is dropped, so in/p.bmp gives p.bin in the current directory, or hard/p.bin when
  // that folder is asked for.
  const Row rows[] = {{"self.bin", "", "self.bin"},
                      {"./self.bin", dir.path(), dir / "self.bin"},
                      {"in/p.bmp", "", "p.bin"},
                      {"in/p.bmp", "hard", "hard/p.bin"}};
  for (const Row& row : rows) {
    EXPECT_EQ(RunRemoveHeader({row.input, false, "", ""}, row.outputFolder).failure,
              Refused(Refusal::kOutputIsInput, row.output))
        << row.input;
  }
  EXPECT_EQ(ReadFile(dir / "self.bin"), content);
  EXPECT_EQ(ReadFile(dir / "in/p.bmp"), content);
}

TEST_F(RemoveHeaderTest, AFullDiskIsReported) {
  WriteFile(dir / "p.bmp", AsWritten(SomeBytes(5000)));
  // Writes to /dev/full fail for lack of space, and the link makes the ordinary output name lead
  // there.
  std::filesystem::create_symlink("/dev/full", dir / "p.bin");
  EXPECT_EQ(RunRemoveHeader({"p.bmp", false, "", ""}).failure, IoFailure(result::kDiskFull));
}

// File modes do not hold root back, so both conversions run as an unprivileged user. The folder is
// opened to everyone so that this user can still create q.bin in it.
TEST_F(RemoveHeaderTest, AReadOnlyOutputIsAccessDeniedWithTheInputClosed) {
  ::chmod(dir.path().c_str(), 0777);
  const std::string pixels = SomeBytes(100);
  WriteFile(dir / "p.bmp", AsWritten(pixels));
  ::chmod((dir / "p.bmp").c_str(), 0444);  // a read-only input converts
  WriteFile(dir / "p.bin", "keep me");
  ::chmod((dir / "p.bin").c_str(), 0444);
  WriteFile(dir / "q.bmp", AsWritten(pixels));
  ::chmod((dir / "q.bmp").c_str(), 0444);
  // Both endings come back joined in one text, split by a bar. No answer means the user could not
  // be switched, and the test is skipped rather than failed.
  const auto answer = RunAsNobody([&] {
    const Ran readOnlyOutput = RunRemoveHeader({dir / "p.bmp", false, "", ""}, dir.path());
    const Ran readOnlyInput = RunRemoveHeader({dir / "q.bmp", false, "", ""}, dir.path());
    return Ending(readOnlyOutput) + "|" + Ending(readOnlyInput);
  });
  if (!answer) GTEST_SKIP() << "needs root to run a case as an unprivileged user";
  EXPECT_EQ(*answer, Ending(IoFailure(result::kAccessDenied)) + "|" + Ending(Outcome::kHeaderRemoved));
  // The refused conversion must leave the read-only file as it was, while q.bmp, equally read-only
  // but merely read, converts in full.
  EXPECT_EQ(ReadFile(dir / "p.bin"), "keep me");
  EXPECT_EQ(ReadFile(dir / "q.bin"), pixels);
}

#endif

}  // namespace
}  // namespace tarvo
