// The POSIX file layer: errno in the Windows numbering, links, devices and
// file modes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "files/ErrnoResultCode.h"
#include "tarvo/Failure.h"
#include "files/FileObject.h"
#include "files/FileSystem.h"
#include "FailureOf.h"
#include "tarvo/ResultCodes.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(FileObjectTest, ErrnoMapsToTheWindowsNumbering) {
  TempDir dir;
  const std::string inExistingFolder = dir / "missing.bin";
  const std::string inMissingFolder = dir / "no-such-folder/missing.bin";
  const std::pair<int, int> rows[] = {
      {ENOTDIR, 3},  {EMFILE, 4},  {ENFILE, 4},   {EACCES, 5},       {EPERM, 5},
      {EROFS, 5},    {EISDIR, 5},  {EBADF, 6},    {ETXTBSY, 32},     {ENOSPC, 112},
      {EDQUOT, 112}, {EINVAL, 123}, {EILSEQ, 123}, {ENAMETOOLONG, 206}, {EIO, 10005},
      {EFBIG, 10000 + EFBIG},
  };
  for (const auto& [error, code] : rows) EXPECT_EQ(ResultCodeForErrno(error, inExistingFolder), code) << error;
  EXPECT_EQ(ResultCodeForErrno(ENOENT, inExistingFolder), result::kFileNotFound);
  EXPECT_EQ(ResultCodeForErrno(ENOENT, inMissingFolder), result::kPathNotFound);
}

TEST(FileObjectTest, OpeningFailuresGiveTheirOwnCodes) {
  TempDir dir;
  WriteFile(dir / "plain.bin", "x");
  struct Row {
    std::string path;
    int code;
  };
  const Row rows[] = {
      {dir / "missing.bin", result::kFileNotFound},
      {dir / "no-such-folder/a.bin", result::kPathNotFound},
      {dir / "plain.bin/a.bin", result::kPathNotFound},
      {dir.path(), result::kAccessDenied},
      // pasted quotes stay part of the name, so its folder does not exist
      {"\"" + (dir / "plain.bin") + "\"", result::kPathNotFound},
      {dir / std::string(NAME_MAX + 1, 'n'), result::kNameTooLong},
      {std::string(PATH_MAX, 'p'), result::kNameTooLong},
      {(dir / "plain.bin") + std::string(1, '\0') + "x", result::kInvalidName},
  };
  for (const Row& row : rows) {
    FileObject file(row.path);
    EXPECT_EQ(CodeOf([&] { file.OpenForReading(); }), row.code) << row.path.substr(0, 80);
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST(FileObjectTest, AFullDeviceIsDiskFull) {
  FileObject full("/dev/full");
  full.Create();
  const std::string block(4096, 'x');
  EXPECT_EQ(CodeOf([&] { full.BlockWrite(block.data(), block.size()); }), result::kDiskFull);
  full.Close();
}

TEST(FileObjectTest, IdentitySeesLinksAndOtherSpellings) {
  TempDir dir;
  WriteFile(dir / "a.bin", "abc");
  WriteFile(dir / "b.bin", "abc");
  std::filesystem::create_symlink(dir / "a.bin", dir / "soft.bin");
  std::filesystem::create_hard_link(dir / "a.bin", dir / "hard.bin");
  FileObject file(dir / "a.bin");
  file.OpenForReading();
  EXPECT_EQ(file.Identity(), IdentityOfPath(dir / "soft.bin"));
  EXPECT_EQ(file.Identity(), IdentityOfPath(dir / "hard.bin"));
  EXPECT_EQ(file.Identity(), IdentityOfPath(dir.path() + "/./../" +
                                            std::filesystem::path(dir.path()).filename().string() +
                                            "/a.bin"));
  EXPECT_NE(file.Identity(), IdentityOfPath(dir / "b.bin"));
  EXPECT_EQ(IdentityOfPath(dir / "missing.bin"), std::nullopt);
  file.Close();
}

TEST(FileObjectTest, AsAnOrdinaryUserReadOnlyInputsOpenAndProtectedFilesDoNot) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  WriteFile(dir / "readonly.bin", "abc");
  ::chmod((dir / "readonly.bin").c_str(), 0444);
  WriteFile(dir / "secret.bin", "abc");
  ::chmod((dir / "secret.bin").c_str(), 0600);
  const auto answer = testing::RunAsNobody([&] {
    FileObject readOnly(dir / "readonly.bin");
    FileObject secret(dir / "secret.bin");
    FileObject overReadOnly(dir / "readonly.bin");
    FileObject inRootsFolder(dir / "new.bin");
    return std::to_string(CodeOf([&] { readOnly.OpenForReading(); })) + " " +
           std::to_string(CodeOf([&] { secret.OpenForReading(); })) + " " +
           std::to_string(CodeOf([&] { overReadOnly.Create(); })) + " " +
           std::to_string(CodeOf([&] { inRootsFolder.Create(); }));
  });
  if (!answer) GTEST_SKIP() << "needs root to run a case as an unprivileged user";
  EXPECT_EQ(*answer, "0 5 5 5");
  EXPECT_FALSE(FileExists(dir / "new.bin"));
  EXPECT_EQ(ReadFile(dir / "readonly.bin"), "abc");
}

}  // namespace
}  // namespace tarvo
