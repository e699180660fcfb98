#include "Recolour.h"

#include <gtest/gtest.h>

#include <random>

#include "FailureOf.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace std::string_literals;
using testing::FailureValue;

// What recolouring must do, one pixel at a time: every whole pixel whose
// first three bytes are `find` gets `replacement` there; nothing else moves.
std::string Model(std::string bytes, const std::string& find, const std::string& replacement) {
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    if (bytes.compare(i, 3, find) == 0) bytes.replace(i, 3, replacement);
  }
  return bytes;
}

// Recolours `bytes` in a buffer that starts `misalign` bytes past a 16-byte
// boundary, between guard bytes that look like matching pixels, and fails
// the test if a guard byte changed.
std::string Recoloured(const std::string& bytes, std::size_t misalign, const std::string& findText,
                       const std::string& replacementText, RecolourLoops loops) {
  constexpr std::size_t kGuard = 64, kRoom = 4096;
  alignas(16) char buffer[kGuard + kRoom + kGuard];
  if (bytes.size() > kRoom) throw std::length_error("a test picture larger than the buffer");
  std::string guard;
  while (guard.size() < kGuard) guard += "\xFE\xFE\xFE\xFE\x01\x80\xFE\x00"s;
  const std::string around = guard.substr(0, kGuard - misalign) + bytes + guard;
  around.copy(buffer, around.size());
  Recolour(findText, replacementText, loops).Apply(buffer + kGuard - misalign, bytes.size());
  const std::string after(buffer, around.size());
  EXPECT_EQ(after.substr(0, kGuard - misalign), around.substr(0, kGuard - misalign)) << "guard in front";
  EXPECT_EQ(after.substr(kGuard - misalign + bytes.size()), guard) << "guard behind";
  return after.substr(kGuard - misalign, bytes.size());
}

struct Colours {
  std::string findText, replacementText, find, replacement;
};
// A symmetric and an asymmetric find colour, so that a byte-order slip shows.
const Colours kColours[] = {
    {"FEFEFE", "FF00FF", "\xFE\xFE\xFE", "\xFF\x00\xFF"s},
    {"0180fe", "123456", "\x01\x80\xFE", "\x12\x34\x56"},
};

// `count` pixels that each just miss the find colour (one byte off, or its
// bytes in another order), with random fourth bytes.
std::string NearMisses(const std::string& find, std::size_t count, std::mt19937& random) {
  std::string pixels;
  for (std::size_t i = 0; i < count; ++i) {
    std::string pixel = find + static_cast<char>(random());
    switch (random() % 4) {
      case 0: pixel[random() % 3] ^= static_cast<char>(1 << (random() % 8)); break;
      case 1: std::swap(pixel[0], pixel[2]); pixel[1] ^= 0x40; break;
      case 2: pixel = static_cast<char>(random()) + find; break;  // the colour one byte late
      default: for (char& byte : pixel) byte = static_cast<char>(random()); break;  // anything
    }
    if (pixel.compare(0, 3, find) == 0) pixel[0] ^= 1;  // a late colour whose first byte is its last
    pixels += pixel;
  }
  return pixels;
}

std::string Matching(const std::string& find, std::mt19937& random) { return find + static_cast<char>(random()); }

// The loops every processor runs, and the wider ones where this one has
// them (AVX2): both must give the model's pixels.
class RecolourLoopsTest : public ::testing::TestWithParam<RecolourLoops> {};

INSTANTIATE_TEST_SUITE_P(Loops, RecolourLoopsTest, ::testing::Values(RecolourLoops::kWidest, RecolourLoops::kBaseline),
                         [](const ::testing::TestParamInfo<RecolourLoops>& info) {
                           return info.param == RecolourLoops::kBaseline ? "Baseline" : "Best";
                         });

TEST_P(RecolourLoopsTest, AMatchAnywhereIsReplacedAndNothingElse) {
  // Pixel counts past two search runs (64 pixels) and many vector widths;
  // a match or a non-match at every position, at every alignment, with a
  // partial pixel of 0-3 bytes at the end (bytes of the find colour: left alone).
  std::mt19937 random(9);
  for (const Colours& colours : kColours) {
    for (std::size_t count = 0; count <= 2 * 64 + 9; ++count) {
      const std::string partial = colours.find.substr(0, count % 4);
      for (std::size_t at = 0; at < count; ++at) {
        const std::size_t misalign = (count + at) % 4;
        std::string oneMatch = NearMisses(colours.find, count, random);
        oneMatch.replace(at * 4, 4, Matching(colours.find, random));
        std::string oneMiss;
        for (std::size_t i = 0; i < count; ++i) oneMiss += Matching(colours.find, random);
        oneMiss.replace(at * 4, 4, NearMisses(colours.find, 1, random));
        for (const std::string& pixels : {oneMatch + partial, oneMiss + partial}) {
          ASSERT_EQ(Recoloured(pixels, misalign, colours.findText, colours.replacementText, GetParam()),
                    Model(pixels, colours.find, colours.replacement))
              << colours.findText << ", " << count << " pixels, at " << at << ", misaligned by " << misalign;
        }
      }
    }
  }
}

TEST_P(RecolourLoopsTest, ScatteredMatchesInLargerPicturesAtEveryAlignment) {
  std::mt19937 random(10);
  for (const Colours& colours : kColours) {
    for (int percent : {1, 10, 50, 90}) {
      for (std::size_t misalign = 0; misalign < 16; ++misalign) {
        const std::size_t count = 900 + random() % 100;
        std::string pixels;
        for (std::size_t i = 0; i < count; ++i) {
          pixels += random() % 100 < static_cast<unsigned>(percent) ? Matching(colours.find, random)
                                                                    : NearMisses(colours.find, 1, random);
        }
        pixels += colours.find.substr(0, misalign % 4);
        EXPECT_EQ(Recoloured(pixels, misalign, colours.findText, colours.replacementText, GetParam()),
                  Model(pixels, colours.find, colours.replacement))
            << colours.findText << ", " << percent << " %, misaligned by " << misalign;
      }
    }
  }
}

// A run of Apply calls on one Recolour, as remove header makes one a block.
struct Blocks {
  std::vector<std::string> bytes;        // after the run
  std::optional<FailureValue> failure;  // the failure that ended it
  std::size_t failedAt = 0;              // the block whose Apply threw
};

Blocks ApplyInTurn(std::vector<std::string> blocks, const std::string& find, const std::string& replacement) {
  Recolour recolour(find, replacement);
  Blocks result;
  for (; result.failedAt < blocks.size(); ++result.failedAt) {
    try {
      recolour.Apply(blocks[result.failedAt].data(), blocks[result.failedAt].size());
    } catch (const Failure& failure) {
      result.failure = testing::ValueOf(failure);
      break;
    }
  }
  result.bytes = blocks;
  return result;
}

TEST(RecolourTest, BlocksAfterTheFirstMatchUseTheReplacementDecodedThere) {
  std::mt19937 random(11);
  const std::string find = "\xFE\xFE\xFE", replacement = "\xFF\x00\xFF"s;
  std::vector<std::string> blocks = {NearMisses(find, 300, random), "", NearMisses(find, 77, random),
                                     NearMisses(find, 5, random), NearMisses(find, 260, random)};
  blocks[2].replace(76 * 4, 4, Matching(find, random));  // the first match: the last pixel of a block
  for (std::size_t i = 4; i < blocks[3].size(); i += 4) blocks[3].replace(i, 3, find);
  for (std::size_t i = 0; i < blocks[4].size(); i += 4 * (1 + random() % 9)) blocks[4].replace(i, 3, find);
  const Blocks result = ApplyInTurn(blocks, "FEFEFE", "FF00FF");
  EXPECT_EQ(result.failure, std::nullopt);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(result.bytes[i], Model(blocks[i], find, replacement)) << "block " << i;
  }
}

TEST(RecolourTest, ColourTextsAreDecodedOnlyWhenNeededAndRefusedBeforeAPixelChanges) {
  std::mt19937 random(12);
  const std::string find = "\xFE\xFE\xFE";
  const std::string noMatch = NearMisses(find, 200, random);
  std::string lateMatch = NearMisses(find, 200, random);
  lateMatch.replace(199 * 4, 4, Matching(find, random));
  std::string allMatch;
  for (int i = 0; i < 70; ++i) allMatch += Matching(find, random);
  const FailureValue notHex = testing::NotAnInteger("$zz");
  struct Row {
    std::string name, find, replacement;
    std::vector<std::string> blocks;
    std::optional<FailureValue> failure;  // none: no failure, and the blocks as they were
    std::size_t failedAt;
  };
  const Row rows[] = {
      {"bad replacement, no match", "FEFEFE", "zz0000", {noMatch, noMatch}, std::nullopt, 2},
      {"bad replacement, a late match", "FEFEFE", "zz0000", {noMatch, lateMatch, allMatch}, notHex, 1},
      {"short replacement, a match", "FEFEFE", "FF00", {allMatch},
       testing::Refused(Refusal::kReplacementTooShort, "FF00"), 0},
      {"bad find, nothing to look at", "zzFEFE", "zz0000", {"", ""}, std::nullopt, 2},
      {"bad find, a pixel to look at", "zzFEFE", "FF00FF", {"", noMatch}, notHex, 1},
      {"bad find and bad replacement", "zzFEFE", "FF0", {allMatch}, notHex, 0},
      {"two-byte find matches nothing", "FEFE", "zz", {allMatch}, std::nullopt, 1},
      {"four-byte find matches nothing", "FEFEFEFE", "zz", {allMatch}, std::nullopt, 1},
  };
  for (const Row& row : rows) {
    const Blocks result = ApplyInTurn(row.blocks, row.find, row.replacement);
    EXPECT_EQ(result.failure, row.failure) << row.name;
    EXPECT_EQ(result.failedAt, row.failedAt) << row.name;
    EXPECT_EQ(result.bytes, row.blocks) << row.name << ": no pixel may change";
  }
}

}  // namespace
}  // namespace tarvo
