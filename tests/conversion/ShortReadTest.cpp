// Remove header reading a named pipe fed in chunks of odd sizes, as from a
// slow producer: each read returns a few bytes, so the header, pixels and the
// trailer arrive in pieces, and a read of a whole 1,024,000-byte block can end
// inside a pixel. A pixel cut between two reads must be carried to the next
// and recoloured whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "bmp/BmpLayout.h"
#include "ChunkedPipe.h"
#include "PngFixtures.h"
#include "ConversionRun.h"
#include "tarvo/RemoveHeader.h"
#include "TestFiles.h"
#include "files/TransferBlock.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Strings = std::vector<std::string>;

// Every other pixel FE FE FE (the default find colour) with varying fourth
// bytes, the rest random: wherever a read ends, it likely cuts one to recolour.
std::string Pixels(std::int32_t width, std::int32_t height) {
  return MarkedPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 2, 11);
}

// Where two byte strings first differ; their common length when one is the
// start of the other.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

struct Feed {
  const char* name;
  std::int32_t width, height;
  std::vector<std::size_t> chunks;
};

void PrintTo(const Feed& feed, std::ostream* out) { *out << feed.name; }

const Feed kFeeds[] = {
    {"OddChunks", 293, 60, kOddChunks},
    {"SingleBytes", 7, 3, {1}},
    // Reads of a whole 1,024,000-byte block, 3 bytes, a block less one …:
    // with the 54 header bytes in front, block ends fall inside pixels.
    {"WholeBlocksEndingInsidePixels", 512, 1000, {kTransferBlockSize, 3, kTransferBlockSize - 1, 7, 1, 4093}},
};

class ShortReadTest : public ::testing::TestWithParam<std::tuple<Feed, bool>> {
 protected:
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_P(ShortReadTest, GivesTheSameBytesAsFromAFile) {
  const auto& [feed, recolour] = GetParam();
  const std::string pixels = Pixels(feed.width, feed.height);
  const std::string bmp = AsAddHeaderWrites(feed.width, feed.height, pixels);
  ASSERT_EQ(::mkfifo((dir / "in.bmp").c_str(), 0600), 0);

  PipeFeed pipe(dir / "in.bmp", bmp, feed.chunks);
  const Ran run = RunRemoveHeader({"in.bmp", recolour, "FEFEFE", "FF00FF"});
  const ChunkedWrite fed = pipe.Finish();

  EXPECT_EQ(fed.problem, "");
  EXPECT_GE(fed.written, bmp.size() - kTrailerSize) << "the conversion stopped reading before the last pixel";
  EXPECT_EQ(run.failure, std::nullopt);
  EXPECT_EQ(run.outcome, Outcome::kHeaderRemoved);
  const std::string output = ReadFile(dir / "in.bin");
  const std::string expected = recolour ? Recoloured(pixels) : pixels;
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_TRUE(output == expected) << "first wrong byte at output offset " << FirstDifference(output, expected);
}

INSTANTIATE_TEST_SUITE_P(Pipes, ShortReadTest, ::testing::Combine(::testing::ValuesIn(kFeeds), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Recoloured" : "AsTheyAre");
                         });

// A pipe has no size to check beforehand: add header counts the bytes it
// copies, and any count but width x height x 4 is the size mismatch, with
// nothing made and an earlier output as it was.
TEST(PipeSizeTest, AddHeaderTakesAPipeOfExactlyThePicturesSize) {
  TempDir dir;
  CurrentDirectory here{dir.path()};
  const std::string pixels = Pixels(2, 3);
  struct Row {
    const char* name;
    std::string width, height, fed;
    bool converts;
  };
  const Row rows[] = {
      {"exactly 2 x 3", "2", "3", pixels, true},
      {"0 x 0 and nothing", "0", "0", "", true},
      {"0 x 0 and some bytes", "0", "0", pixels, false},
      {"a pixel too many", "2", "3", pixels + "\1\2\3\4", false},
      {"a pixel too few", "2", "3", pixels.substr(4), false},
      {"three bytes too few", "2", "3", pixels.substr(3), false},
  };
  for (const Row& row : rows) {
    WriteFile(dir / "in.bmp", "an earlier output");
    ASSERT_EQ(::mkfifo((dir / "in.bin").c_str(), 0600), 0);
    Ran run;
    {
      PipeFeed pipe(dir / "in.bin", row.fed, {5});
      run = RunAddHeader({"in.bin", row.width, row.height});
      pipe.Finish();
    }
    std::filesystem::remove(dir / "in.bin");
    EXPECT_EQ(run.failure, std::nullopt) << row.name;
    EXPECT_EQ(run.outcome, row.converts ? Outcome::kHeaderAdded : Outcome::kSizeMismatch) << row.name;
    EXPECT_EQ(ReadFile(dir / "in.bmp"), row.converts ? AsAddHeaderWrites(std::stoi(row.width), std::stoi(row.height),
                                                                        row.fed)
                                                     : "an earlier output")
        << row.name;
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"}) << row.name;
  }
}

// A BMP file from a pipe that ends inside its pixels, or right after its
// header, is refused as truncated, and the earlier output stays.
TEST(PipeSizeTest, RemoveHeaderRefusesAPipeThatEndsEarly) {
  TempDir dir;
  CurrentDirectory here{dir.path()};
  const std::string bmp = AsAddHeaderWrites(2, 3, Pixels(2, 3));
  // Where each cut ends the file: how many of its 24 bytes of pixels it holds.
  const std::pair<std::size_t, std::uint64_t> cuts[] = {
      {bmp.size() - kTrailerSize - 1, 23},
      {kHeaderSize, 0},
  };
  for (const auto& [size, pixelBytesRead] : cuts) {
    WriteFile(dir / "in.bin", "an earlier output");
    ASSERT_EQ(::mkfifo((dir / "in.bmp").c_str(), 0600), 0);
    Ran run;
    {
      PipeFeed pipe(dir / "in.bmp", bmp.substr(0, size), kOddChunks);
      run = RunRemoveHeader({"in.bmp", true, "FEFEFE", "FF00FF"});
      pipe.Finish();
    }
    std::filesystem::remove(dir / "in.bmp");
    EXPECT_EQ(run.failure, Refused(Refusal::kPixelsEndEarly)) << size;
    EXPECT_EQ(run.bmp.pixelBytesRead, pixelBytesRead) << size;
    EXPECT_EQ(run.bmp.pixelBytes, 24u) << size;
    EXPECT_EQ(run.outcome, std::nullopt) << size;
    EXPECT_EQ(ReadFile(dir / "in.bin"), "an earlier output") << size;
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bin"}) << size;
  }
}

// A PNG read from a pipe in odd chunks gives what it gives from a file,
// or the same refusal, with nothing made: its chunks are read straight on,
// and a damage a file shows by its length shows while the pipe is read.
TEST(PngFromAPipeTest, GivesWhatTheFileGives) {
  TempDir dir;
  CurrentDirectory here{dir.path()};
  for (const PngFixture& fixture : PngFixtures()) {
    ASSERT_EQ(::mkfifo((dir / "in.png").c_str(), 0600), 0);
    PipeFeed pipe(dir / "in.png", ReadFile(PngFixturePath(fixture.file)), kOddChunks);
    const Ran run = RunRemoveHeader({"in.png", false, "", "", 0x5A});
    pipe.Finish();
    EXPECT_EQ(run.failure, std::nullopt) << fixture.file;
    const std::string expected = ReadFile(PngFixturePath(fixture.expected));
    EXPECT_TRUE(ReadFile(dir / "in.bin") == (fixture.alpha ? expected : WithFourthBytes(expected, '\x5A')))
        << fixture.file;
    std::filesystem::remove(dir / "in.png");
    std::filesystem::remove(dir / "in.bin");
  }
  for (const DamagedPng& damaged : DamagedPngs()) {
    ASSERT_EQ(::mkfifo((dir / "in.png").c_str(), 0600), 0);
    PipeFeed pipe(dir / "in.png", ReadFile(PngFixturePath(damaged.file)), kOddChunks);
    const Ran run = RunRemoveHeader({"in.png", false, "", "", 0x5A});
    pipe.Finish();
    EXPECT_EQ(run.failure, Refused(damaged.refusal)) << damaged.file;
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.png"}) << damaged.file;
    std::filesystem::remove(dir / "in.png");
  }
}

}  // namespace
}  // namespace tarvo
