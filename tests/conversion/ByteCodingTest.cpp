/*
 * Checks the two small conversions between numbers or text and raw bytes: IntToBytes, which lays
 * out a 32-bit value, and HexToBytes, which turns pairs of hex digits into bytes or throws a
 * Failure naming the bad pair.
 */
#include <gtest/gtest.h>

#include "HexToBytes.h"
#include "IntToBytes.h"
#include "TestFiles.h"
#include "tarvo/Failure.h"

namespace tarvo {
namespace {

using testing::Bytes;

// Negative values come out in two's complement: -60 is 0xFFFFFFC4, so C4 is the first byte.
TEST(IntToBytesTest, FourBytesLeastSignificantFirst) {
  struct Row {
    std::int32_t value;
    std::string bytes;
  };
  const Row rows[] = {
      {40, Bytes({0x28, 0, 0, 0})},
      {293, Bytes({0x25, 0x01, 0, 0})},
      {-60, Bytes({0xC4, 0xFF, 0xFF, 0xFF})},
      {-1, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {0, Bytes({0, 0, 0, 0})},
      {INT32_MIN, Bytes({0, 0, 0, 0x80})},
      {INT32_MAX, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
      {0x12345678, Bytes({0x78, 0x56, 0x34, 0x12})},
  };
  for (const Row& row : rows) EXPECT_EQ(IntToBytes(row.value), row.bytes) << row.value;
}

TEST(HexToBytesTest, DecodesPairsInOrder) {
  struct Row {
    std::string text;
    std::string bytes;
  };
  const Row rows[] = {
      {"FEFEFE", Bytes({0xFE, 0xFE, 0xFE})},
      {"fefefe", Bytes({0xFE, 0xFE, 0xFE})},
      {"FF00FF", Bytes({0xFF, 0x00, 0xFF})},
      {"FF00FF?", Bytes({0xFF, 0x00, 0xFF})},  // an odd last character is never examined
      {"A", ""},
      {"", ""},
      {"0102030405", Bytes({1, 2, 3, 4, 5})},
  };
  for (const Row& row : rows) EXPECT_EQ(HexToBytes(row.text), row.bytes) << row.text;
}

// Pairs are cut at fixed places and nothing is skipped, so FE FE splits into FE and a space with
// F, and the second is named. Pairs are bytes and not characters, which is why the Chinese text is
// named by two of the three bytes of its first character.
TEST(HexToBytesTest, ABadPairIsNamedWithItsDollar) {
  struct Row {
    std::string text;
    std::string named;
  };
  const Row rows[] = {
      {"FEFEFG", "$FG"}, {"FE FE", "$ F"}, {"-1FFFF", "$-1"}, {"+1", "$+1"}, {"红色", "$\xE7\xBA"},
  };
  for (const Row& row : rows) {
    try {
      HexToBytes(row.text);
      // Reached only when HexToBytes did not throw; without it an accepted bad text would pass
      // silently.
      ADD_FAILURE() << row.text << " accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kNotAnInteger) << row.text;
      EXPECT_EQ(failure.subject(), row.named) << row.text;
    }
  }
}

}  // namespace
}  // namespace tarvo
