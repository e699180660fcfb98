#include "OutputName.h"

#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"

namespace tarvo {
namespace {

struct Row {
  std::string path;
  std::string_view extension;
  std::string expected;
};

const Row kRows[] = {
    {"/home/me/图片/logo.bin", kBmpExtension, "logo.bmp"},
    {"logo.BIN", kBmpExtension, "logo.bmp"},
    {"logo.bmp", kBinExtension, "logo.bin"},
    {"photo.jpeg", kBmpExtension, "photo.jbmp"},
    {"a.b", kBmpExtension, "bmp"},
    {"ab", kBinExtension, "bin"},
    {"", kBinExtension, "bin"},
    {"pics/", kBmpExtension, "bmp"},
    {"/", kBmpExtension, "bmp"},
    // "\" and ":" are ordinary name characters here
    {"D:\\pics\\a.bin", kBmpExtension, "D:\\pics\\a.bmp"},
    {"C:a.bin", kBmpExtension, "C:a.bmp"},
    {"c:/pics/a.bin", kBmpExtension, "a.bmp"},
    // the cut counts bytes, so it can split a multi-byte character
    {"dir/图", kBmpExtension, "bmp"},
    {"dir/x图", kBmpExtension, "xbmp"},
    {"dir/图图", kBmpExtension, "\xE5\x9B\xBE" "bmp"},
    {"./.hidden.bin", kBmpExtension, ".hidden.bmp"},
};

void PrintTo(const Row& row, std::ostream* os) { *os << '"' << row.path << '"'; }

class OutputNameTest : public ::testing::TestWithParam<Row> {};

TEST_P(OutputNameTest, ReplacesTheLastThreeBytesOfTheFileName) {
  const Row& row = GetParam();
  EXPECT_EQ(OutputName(row.path, row.extension), row.expected) << "path=\"" << row.path << '"';
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputNameTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return testing::RowName(info.index, info.param.path); });

}  // namespace
}  // namespace tarvo
