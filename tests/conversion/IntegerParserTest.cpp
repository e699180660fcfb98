/*
 * Checks ParseInteger against a table of texts, each with its value or with nullopt for a refusal.
 * One parameterized test runs once per row and takes the branch the row asks for. A refusal must
 * be a thrown Failure that carries the text unchanged, leading blanks included.
 */
#include "IntegerParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tarvo/Failure.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

struct Row {
  std::string text;
  std::optional<std::int32_t> value;  // nullopt: must be refused
};

// Decimal is held to the signed 32-bit range, while hexadecimal may fill all 32 bits and is then
// read as signed: $FFFFFFFF is -1. A minus negates that result, so -$FFFFFFFF is 1 and -$80000000
// wraps back to INT32_MIN. Leading zeros do not count as digits: $0FFFFFFFF passes, $100000000
// needs a 33rd bit and is refused.
const Row kRows[] = {
    // decimal
    {"293", 293},
    {"  60", 60},
    {"+7", 7},
    {"-0", 0},
    {"007", 7},
    {"0", 0},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"00000000000000002147483647", 2147483647},
    // hexadecimal prefixes, either case
    {"$1A", 26},
    {"x1A", 26},
    {"X1a", 26},
    {"0x1A", 26},
    {"0X1a", 26},
    {"$1a", 26},
    {"-$1A", -26},
    {"-0x1A", -26},
    {"+$10", 16},
    {"$FF", 255},
    {"$FFFFFFFF", -1},
    {"$0FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"-$80000000", INT32_MIN},
    {"-$FFFFFFFF", 1},
    {"$000000000000001", 1},
    // blanks: only leading spaces
    {"60 ", std::nullopt},
    {"\t60", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"- 1", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    // a prefix or sign alone
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"X", std::nullopt},
    {"$-1", std::nullopt},
    {"0$1", std::nullopt},
    // out of range
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999", std::nullopt},
    {"$1FFFFFFFF", std::nullopt},
    {"$100000000", std::nullopt},
    // junk
    {"1e3", std::nullopt},
    {"12.0", std::nullopt},
    {"1,000", std::nullopt},
    {"$G1", std::nullopt},
    {"abc", std::nullopt},
    {"６０", std::nullopt},  // full-width digits are not digits
};

void PrintTo(const Row& row, std::ostream* os) { *os << '"' << row.text << '"'; }

class IntegerParserTest : public ::testing::TestWithParam<Row> {};

TEST_P(IntegerParserTest, ParsesOrRefusesWithTheWholeText) {
  const Row& row = GetParam();
  // Asks whether a value is present, not whether it is nonzero, so the rows expecting 0 are parsed
  // too.
  if (row.value) {
    EXPECT_EQ(ParseInteger(row.text), *row.value) << "text=\"" << row.text << '"';
    return;
  }
  try {
    const std::int32_t value = ParseInteger(row.text);
    // Reached only when nothing was thrown.
    ADD_FAILURE() << "text=\"" << row.text << "\" accepted as " << value;
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kNotAnInteger);
    EXPECT_EQ(failure.subject(), row.text);
  }
}

// Test names allow only letters, digits and underscores, so a text such as "$1A" cannot serve as
// it stands.
INSTANTIATE_TEST_SUITE_P(Rows, IntegerParserTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return testing::RowName(info.index, info.param.text); });

}  // namespace
}  // namespace tarvo
