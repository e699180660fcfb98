/*
 * Runs the add header conversion on real files and checks both how a run ended and what it left on
 * disk. The usual test writes an input, passes its path, width and height as text to RunAddHeader,
 * then compares the outcome or failure and reads the output back. A conversion succeeds when the
 * input holds exactly width x height x 4 bytes, and its output is a 54-byte header, the unchanged
 * pixels and two zero bytes. Tests use relative paths for the conversion and paths under dir for
 * their own checks, so they depend on the fixture having made dir the current directory.
 */
#include "tarvo/AddHeader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bmp/BmpLayout.h"
#include "ConversionRun.h"
#include "tarvo/ResultCodes.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;

// The order of the members matters: here is initialised from dir.path(), so dir has to be declared
// first. Destruction runs the other way, so here is gone before dir is.
class AddHeaderTest : public ::testing::Test {
 protected:
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_F(AddHeaderTest, TypicalPictureGetsHeaderPixelsAndTrailer) {
  // 293 x 60 pixels of 4 bytes are 70320 bytes, exactly what the two size fields below ask for.
  const std::string pixels = SomeBytes(293 * 60 * 4);
  std::filesystem::create_directory(dir / "in");
  WriteFile(dir / "in/logo.bin", pixels);

  const Ran run = RunAddHeader({dir / "in/logo.bin", "293", "60"});

  EXPECT_EQ(run.failure, std::nullopt);
  EXPECT_EQ(run.outcome, Outcome::kHeaderAdded);
  // created in the current directory, not beside the input
  ASSERT_TRUE(FileExists(dir / "logo.bmp"));
  EXPECT_FALSE(FileExists(dir / "in/logo.bmp"));
  const std::string bmp = ReadFile(dir / "logo.bmp");
  EXPECT_EQ(bmp, BmpHeader(293, 60, pixels.size()) + pixels + Bytes({0, 0}));
  // The width and height bytes are also spelt out, so that this check does not rest on BmpHeader
  // alone. 293 is 0x125, stored as 25 01 00 00, and the height is stored negated, -60 being C4 FF
  // FF FF.
  EXPECT_EQ(bmp.substr(18, 8), Bytes({0x25, 0x01, 0, 0, 0xC4, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(ReadFile(dir / "in/logo.bin"), pixels);
}

// A size mismatch is an outcome and not a failure, so no row expects a failure. What decides is
// the product of the two parsed numbers: -293 x -60 is positive and matches 70320 bytes, while
// -293 x 60 is negative and can match no file.
TEST_F(AddHeaderTest, SizesAndFieldTextsAsTyped) {
  struct Row {
    std::string width, height;
    std::size_t inputSize;
    bool converted;
  };
  // The wrapping rows have empty inputs on purpose. 65536 x 16384 x 4 is 2 to the power 32, which
  // is 0 in 32 bits, and -2147483648 squared times 4 is 2 to the power 64, which is 0 even in 64
  // bits. Either would pass as an empty picture if the product were cut.
  const Row rows[] = {
      {"293", "61", 293 * 60 * 4, false},
      {"0", "60", 0, true},
      {"293", "0", 0, true},
      {"293", "60", 0, false},
      {"-293", "-60", 293 * 60 * 4, true},
      {"-293", "60", 293 * 60 * 4, false},
      {"  $125", "x3C", 293 * 60 * 4, true},  // hex and leading spaces, as typed
      {"65536", "16384", 0, false},           // the product must not wrap to 0
      {"-2147483648", "-2147483648", 0, false},
      {"1", "3", 11, false},                  // not a whole number of pixels
  };
  for (const Row& row : rows) {
    WriteFile(dir / "p.bin", SomeBytes(row.inputSize));
    // An output left by an earlier row would make a later mismatch look converted.
    std::filesystem::remove(dir / "p.bmp");
    const Ran run = RunAddHeader({"p.bin", row.width, row.height});
    const std::string label = row.width + " x " + row.height;
    EXPECT_EQ(run.failure, std::nullopt) << label;
    EXPECT_EQ(run.outcome, row.converted ? Outcome::kHeaderAdded : Outcome::kSizeMismatch) << label;
    EXPECT_EQ(FileExists(dir / "p.bmp"), row.converted) << label;
    if (row.converted) {
      // The 56 extra bytes are the 54 of the header and the 2 of the trailer.
      EXPECT_EQ(ReadFile(dir / "p.bmp").size(), row.inputSize + 56) << label;
    }
  }
}

TEST_F(AddHeaderTest, NegativeSizesGoIntoTheHeaderAsParsed) {
  WriteFile(dir / "p.bin", SomeBytes(293 * 60 * 4));
  ASSERT_EQ(RunAddHeader({"p.bin", "-293", "-60"}).outcome, Outcome::kHeaderAdded);
  // -293 is stored as it is, DB FE FF FF, while the height is negated here too, so -60 becomes 60.
  EXPECT_EQ(ReadFile(dir / "p.bmp").substr(18, 8),
            Bytes({0xDB, 0xFE, 0xFF, 0xFF, 60, 0, 0, 0}));
}

TEST_F(AddHeaderTest, EmptyPictureIsAFiftySixByteFile) {
  WriteFile(dir / "e.bin", "");
  ASSERT_EQ(RunAddHeader({"e.bin", "0", "60"}).outcome, Outcome::kHeaderAdded);
  EXPECT_EQ(ReadFile(dir / "e.bmp"), BmpHeader(0, 60, 0) + Bytes({0, 0}));
  // Bytes 2 to 5 hold the size of the whole file, which counts the header and the trailer even
  // when there are no pixels.
  EXPECT_EQ(ReadFile(dir / "e.bmp").substr(2, 4), Bytes({56, 0, 0, 0}));
}

// The sizes are compared before the output is opened for writing; opening it first would already
// have emptied the existing file.
TEST_F(AddHeaderTest, AMismatchLeavesAnExistingOutputAlone) {
  WriteFile(dir / "p.bin", SomeBytes(293 * 60 * 4));
  WriteFile(dir / "p.bmp", "keep me");
  EXPECT_EQ(RunAddHeader({"p.bin", "293", "61"}).outcome, Outcome::kSizeMismatch);
  EXPECT_EQ(ReadFile(dir / "p.bmp"), "keep me");
}

// The rows also fix the order of the steps, because where two things are wrong the earlier step
// names the failure. A missing file with the width abc reports the file, so opening comes before
// parsing; the empty path with abc reports the number, so parsing comes before asking for the
// size.
TEST_F(AddHeaderTest, FailuresReportTheirOwnFailureAndCreateNoOutput) {
  WriteFile(dir / "p.bin", SomeBytes(8));
  WriteFile(dir / "keep.bmp", "keep me");
  std::filesystem::create_directory(dir / "folder.bin");
  struct Row {
    AddHeaderFields fields;
    FailureValue failure;
  };
  const Row rows[] = {
      {{"p.bin", "abc", "60"}, NotAnInteger("abc")},
      {{"p.bin", "2", ""}, NotAnInteger("")},
      {{"p.bin", "2 ", "1"}, NotAnInteger("2 ")},
      // the input is opened before the fields are parsed
      {{"missing.bin", "abc", "60"}, IoFailure(result::kFileNotFound)},
      {{"no-folder/p.bin", "2", "1"}, IoFailure(result::kPathNotFound)},
      {{"folder.bin", "2", "1"}, IoFailure(result::kAccessDenied)},
      // the empty path opens, then its size cannot be had
      {{"", "2", "1"}, IoFailure(result::kInvalidHandle)},
      {{"", "abc", "1"}, NotAnInteger("abc")},
  };
  // The process has files of its own open, so the count is compared with this starting value and
  // not with zero. Checking it after each row shows which failure left a file open.
  const std::size_t openBefore = OpenFileCount();
  for (const Row& row : rows) {
    const Ran run = RunAddHeader(row.fields);
    const std::string label = row.fields.path + " " + row.fields.width;
    EXPECT_EQ(run.failure, row.failure) << label;
    EXPECT_EQ(OpenFileCount(), openBefore) << "a file left open after " << label;
    EXPECT_EQ(run.outcome, std::nullopt) << label;
    EXPECT_FALSE(FileExists(dir / "p.bmp"));
    EXPECT_FALSE(FileExists(dir / "bmp"));
    EXPECT_FALSE(FileExists(dir / "folder.bmp"));
  }
  // keep.bmp is the output name of a missing keep.bin
  EXPECT_EQ(RunAddHeader({"keep.bin", "2", "1"}).failure, IoFailure(result::kFileNotFound));
  EXPECT_EQ(ReadFile(dir / "keep.bmp"), "keep me");
}

// The sizes lie one pixel below, exactly at and one pixel above the 1,024,000-byte block, where a
// copy loop would lose or repeat data; the last, 1,228,800 bytes, ends in a partly filled second
// block. Height 1 lets the width be simply size / 4.
TEST_F(AddHeaderTest, PicturesOverSeveralBlocksAreCopiedWhole) {
  for (std::size_t size : {1'024'000u - 4, 1'024'000u, 1'024'000u + 4, 640u * 480 * 4}) {
    // The size doubles as the seed, so each round has its own bytes and an output left from the
    // round before cannot pass.
    const std::string pixels = SomeBytes(size, static_cast<std::uint32_t>(size));
    WriteFile(dir / "big.bin", pixels);
    ASSERT_EQ(RunAddHeader({"big.bin", std::to_string(size / 4), "1"}).outcome, Outcome::kHeaderAdded);
    EXPECT_EQ(ReadFile(dir / "big.bmp"), BmpHeader(size / 4, 1, size) + pixels + Bytes({0, 0}))
        << size;
  }
}

TEST_F(AddHeaderTest, ShortNamesAndOutputFolders) {
  WriteFile(dir / "a.b", SomeBytes(4));
  EXPECT_EQ(RunAddHeader({"a.b", "1", "1"}).outcome, Outcome::kHeaderAdded);
  EXPECT_TRUE(FileExists(dir / "bmp"));

  std::filesystem::create_directory(dir / "out");
  EXPECT_EQ(RunAddHeader({"a.b", "1", "1"}, "out").outcome, Outcome::kHeaderAdded);
  EXPECT_EQ(ReadFile(dir / "out/bmp"), ReadFile(dir / "bmp"));

  // A missing output folder is not created; the run fails with the path not found.
  EXPECT_EQ(RunAddHeader({"a.b", "1", "1"}, "missing-folder").failure, IoFailure(result::kPathNotFound));
}

TEST_F(AddHeaderTest, RunningTwiceRewritesTheSameOutput) {
  WriteFile(dir / "p.bin", SomeBytes(16));
  // The new output has 72 bytes, so if the old file were not cut to length, 4928 of its bytes
  // would remain at the end.
  WriteFile(dir / "p.bmp", SomeBytes(5000));  // longer than the new output
  ASSERT_EQ(RunAddHeader({"p.bin", "2", "2"}).outcome, Outcome::kHeaderAdded);
  const std::string first = ReadFile(dir / "p.bmp");
  ASSERT_EQ(RunAddHeader({"p.bin", "2", "2"}).outcome, Outcome::kHeaderAdded);
  EXPECT_EQ(ReadFile(dir / "p.bmp"), first);
  EXPECT_EQ(first.size(), 16u + 56);
}

// Symbolic links and /dev/full as POSIX has them; the Windows counterparts
// are in FileObjectWin32Test.
#ifndef _WIN32
TEST_F(AddHeaderTest, NeverWritesOverItsOwnInput) {
  // Eight bytes match the 2 x 1 picture asked for below, so the runs get past the size check and
  // only the refusal can end them.
  const std::string pixels = SomeBytes(8);
  std::filesystem::create_directory(dir / "in");
  std::filesystem::create_directory(dir / "hard");
  WriteFile(dir / "in/p.bin", pixels);
  WriteFile(dir / "self.bmp", pixels);
  std::filesystem::create_symlink(dir / "in/p.bin", dir / "p.bmp");
  std::filesystem::create_hard_link(dir / "in/p.bin", dir / "hard/p.bmp");
  struct Row {
    std::string input;
    std::string outputFolder;
    std::string output;  // the output path the refusal names
  };
  const Row rows[] = {
      {"self.bmp", "", "self.bmp"},          // the output name is the input's own
      {dir / "self.bmp", ".", "./self.bmp"}, // the same file spelt another way
      {"in/p.bin", "", "p.bmp"},             // the output name is a symbolic link to the input
      {"in/p.bin", "hard", "hard/p.bmp"},    // ... or a hard link
  };
  for (const Row& row : rows) {
    const Ran run = RunAddHeader({row.input, "2", "1"}, row.outputFolder);
    EXPECT_EQ(run.failure, Refused(Refusal::kOutputIsInput, row.output)) << row.input;
    EXPECT_EQ(run.outcome, std::nullopt) << row.input;
  }
  EXPECT_EQ(ReadFile(dir / "self.bmp"), pixels);
  EXPECT_EQ(ReadFile(dir / "in/p.bin"), pixels);
  // The link itself must survive as well: a run that replaced it with an ordinary file would leave
  // the input intact and still be wrong.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "p.bmp"));
}

#endif

// With the 56 bytes of header and trailer this file would be 4294967296 bytes long, one more than
// a 32-bit size field can hold. The width, 1073741810, still fits a signed 32-bit number, so
// neither parsing nor the size check ends the run first.
TEST_F(AddHeaderTest, APictureTooLargeForTheSizeFieldsIsRefusedBeforeWriting) {
  // A sparse file whose size matches the picture but does not fit 32 bits.
  const std::uint64_t size = kMaxPixelBytes + 1;  // 4294967240, a whole number of pixels
  ASSERT_EQ(size % 4, 0u);
  MakeSparseFile(dir / "huge.bin", size);
  WriteFile(dir / "huge.bmp", "keep me");
  const Ran run = RunAddHeader({"huge.bin", std::to_string(size / 4), "1"});
  EXPECT_EQ(run.failure, Refused(Refusal::kPictureTooLarge));
  EXPECT_EQ(run.outcome, std::nullopt);
  // The old content shows that the refusal comes before the output is opened.
  EXPECT_EQ(ReadFile(dir / "huge.bmp"), "keep me");
}

#ifndef _WIN32
// Writes to /dev/full fail as on a disk with no space left, and the symbolic link at the output
// name leads the conversion there. The input matches 1024 x 1 pixels, so writing is the step that
// fails.
TEST_F(AddHeaderTest, AFullDiskIsReportedNotTruncatedIntoSuccess) {
  WriteFile(dir / "p.bin", SomeBytes(4096));
  std::filesystem::create_symlink("/dev/full", dir / "p.bmp");
  const Ran run = RunAddHeader({"p.bin", "1024", "1"});
  EXPECT_EQ(run.failure, IoFailure(result::kDiskFull));
  EXPECT_EQ(run.outcome, std::nullopt);
}

#endif

}  // namespace
}  // namespace tarvo
