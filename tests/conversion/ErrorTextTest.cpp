#include <gtest/gtest.h>

#include "ErrorBoxText.h"
#include "Errors.h"
#include "IoErrorMessage.h"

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

TEST(IoErrorMessageTest, CodesWithTheirOwnWordsAndTheRest) {
  const std::pair<int, const char*> rows[] = {
      {2, "File not found"},          {3, "Invalid filename"},
      {4, "Too many open files"},     {5, "File access denied"},
      {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {1, "I/O error 1"},
      {6, "I/O error 6"},             {32, "I/O error 32"},
      {103, "I/O error 103"},         {112, "I/O error 112"},
      {123, "I/O error 123"},         {206, "I/O error 206"},
      {10005, "I/O error 10005"},
  };
  for (const auto& [code, message] : rows) {
    EXPECT_EQ(IoErrorMessage(code), message) << code;
    const IoError error(code);
    EXPECT_EQ(error.code(), code);
    EXPECT_STREQ(error.what(), message);
  }
}

}  // namespace
}  // namespace tarvo
