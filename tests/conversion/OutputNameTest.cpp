/*
 * Checks how an output file is named and placed. OutputName drops the folder, cuts three bytes
 * from the end of what is left and appends the extension; OutputPath puts a folder in front. Both
 * depend on the system's delimiters, so some inputs appear under both branches of an #ifdef with
 * different results.
 */
#include "files/OutputName.h"

#include <gtest/gtest.h>

#include <string>

#include "files/OutputPath.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

struct Row {
  std::string path;
  std::string_view extension;
  std::string expected;
};

// The cut does not look for a dot: "photo.jpeg" loses "peg" and becomes "photo.jbmp". A name of
// three bytes or fewer vanishes whole, so "ab" gives "bin". In the row of two three-byte
// characters the literal is split before "bmp", since b is a hex digit and would be taken into
// \xBE.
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
#ifdef _WIN32
    // "\", "/" and ":" all delimit
    {"D:\\图片\\logo.bin", kBmpExtension, "logo.bmp"},
    {"C:a.bin", kBmpExtension, "a.bmp"},
    {"pics\\", kBmpExtension, "bmp"},
    {"a\\b/c.bin", kBmpExtension, "c.bmp"},
    {"a/b\\c.bin", kBmpExtension, "c.bmp"},
    {"dir\\x:y.bin", kBmpExtension, "y.bmp"},
#else
    // "\" and ":" are ordinary name characters here
    {"D:\\pics\\a.bin", kBmpExtension, "D:\\pics\\a.bmp"},
    {"C:a.bin", kBmpExtension, "C:a.bmp"},
#endif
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

// A separator is added only where the folder needs one: none after an empty folder or one that
// already ends in a delimiter. Elsewhere than Windows a final backslash is part of the name, so
// "out\" still gets its "/".
TEST(OutputPathTest, JoinsTheFolderAndTheNameWithTheSystemsSeparator) {
  struct PathRow {
    std::string_view folder, expected;
  };
  const PathRow rows[] = {
      {"", "a.bmp"},
#ifdef _WIN32
      {"out", "out\\a.bmp"},
      {"out\\", "out\\a.bmp"},
      {"out/", "out/a.bmp"},
      {"C:", "C:a.bmp"},  // drive C's current folder
#else
      {"out", "out/a.bmp"},
      {"out/", "out/a.bmp"},
      {"out\\", "out\\/a.bmp"},
      {"C:", "C:/a.bmp"},
#endif
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the folder printed tells which row failed.
  for (const PathRow& row : rows) EXPECT_EQ(OutputPath(row.folder, "a.bmp"), row.expected) << row.folder;
}

}  // namespace
}  // namespace tarvo
