#include "files/FileObject.h"

#include <gtest/gtest.h>

#include "tarvo/Failure.h"
#include "FailureOf.h"
#include "tarvo/ResultCodes.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(FileObjectTest, TheEmptyPathOpensWithNoFileBehindIt) {
  FileObject file("");
  file.OpenForReading();
  char buffer[4];
  EXPECT_EQ(CodeOf([&] { file.Size(); }), result::kInvalidHandle);
  EXPECT_EQ(CodeOf([&] { file.BlockRead(buffer, sizeof buffer); }), result::kInvalidHandle);
  EXPECT_EQ(CodeOf([&] { file.BlockWrite(buffer, sizeof buffer); }), result::kInvalidHandle);
  EXPECT_EQ(file.Identity(), std::nullopt);
  EXPECT_EQ(CodeOf([&] { file.Close(); }), 0);
}

TEST(FileObjectTest, ClosedObjectsRefuseWithNotOpen) {
  TempDir dir;
  WriteFile(dir / "a.bin", "abc");
  FileObject file(dir / "a.bin");
  char buffer[4];
  EXPECT_EQ(CodeOf([&] { file.Close(); }), result::kNotOpen);
  EXPECT_EQ(CodeOf([&] { file.Size(); }), result::kNotOpen);
  file.OpenForReading();
  EXPECT_EQ(CodeOf([&] { file.BlockWrite("x", 1); }), result::kNotOpen);  // read-only
  file.Close();
  EXPECT_EQ(CodeOf([&] { file.BlockRead(buffer, sizeof buffer); }), result::kNotOpen);
  EXPECT_EQ(CodeOf([&] { file.Close(); }), result::kNotOpen);
}

TEST(FileObjectTest, ReadsShortAtTheEndAndCreateEmptiesAnExistingFile) {
  TempDir dir;
  WriteFile(dir / "a.bin", "abcdef");
  FileObject file(dir / "a.bin");
  file.OpenForReading();
  EXPECT_EQ(file.Size(), 6);
  char buffer[16];
  EXPECT_EQ(file.BlockRead(buffer, sizeof buffer), 6u);
  EXPECT_EQ(file.BlockRead(buffer, sizeof buffer), 0u);
  EXPECT_EQ(std::string(buffer, 6), "abcdef");
  file.Close();

  FileObject output(dir / "a.bin");
  output.Create();
  EXPECT_EQ(output.Size(), 0);
  output.BlockWrite("xyz", 3);
  output.Close();
  EXPECT_EQ(ReadFile(dir / "a.bin"), "xyz");
}

}  // namespace
}  // namespace tarvo
