// Remove header reading a named pipe fed in chunks of odd sizes, as from a
// slow producer: each read returns a few bytes, so the header, pixels and the
// trailer arrive in pieces, and a read of a whole 1,024,000-byte block can end
// inside a pixel. A pixel cut between two reads must be carried to the next
// and recoloured whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "bmp/BmpLayout.h"
#include "ChunkedPipe.h"
#include "ConversionRun.h"
#include "tarvo/RemoveHeader.h"
#include "TestFiles.h"
#include "texts/StatusText.h"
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
  const Shown outcome = RunRemoveHeader({"in.bmp", recolour, "FEFEFE", "FF00FF"});
  const ChunkedWrite fed = pipe.Finish();

  EXPECT_EQ(fed.problem, "");
  EXPECT_GE(fed.written, bmp.size() - kTrailerSize) << "the conversion stopped reading before the last pixel";
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.statuses, Strings{std::string(kRemoveHeaderDoneText)});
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

}  // namespace
}  // namespace tarvo
