// Where both files live in memory (tmpfs), the conversions let the system
// copy the pixels; elsewhere they read and write. Either way the output is
// the same, and a copy that fails leaves the earlier output as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "BmpFiles.h"
#include "bmp/BmpLayout.h"
#include "ConversionRun.h"
#include "files/FileObject.h"
#include "tarvo/ResultCodes.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
namespace fs = std::filesystem;

constexpr long kTmpfsMagic = 0x01021994;
constexpr std::size_t kBlock = 1'024'000;

bool OnTmpfs(const std::string& folder) {
  struct statfs info {};
  return ::statfs(folder.c_str(), &info) == 0 && info.f_type == kTmpfsMagic;
}

// A folder in memory for one test, removed afterwards.
class MemoryFolder {
 public:
  MemoryFolder() {
    std::string pattern = "/dev/shm/tarvo-test-XXXXXX";
    if (OnTmpfs("/dev/shm") && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~MemoryFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

TEST(SystemCopyTest, TheSystemCopiesOnlyBetweenFilesInMemory) {
  MemoryFolder memory;
  if (memory.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm";
  TempDir disk;
  if (OnTmpfs(disk.path())) GTEST_SKIP() << "the temporary folder is a tmpfs too";
  WriteFile(memory / "from", "0123456789");
  WriteFile(disk / "from", "0123456789");
  const auto copy = [](const std::string& from, const std::string& to) {
    FileObject input(from), output(to);
    input.OpenForReading();
    output.Create();
    std::optional<std::uint64_t> copied;
    if (output.AppendsInSystemFrom(input)) copied = output.AppendInSystem(input, 3, 100);
    output.Close();
    input.Close();
    return copied;
  };
  EXPECT_EQ(copy(memory / "from", memory / "to"), std::optional<std::uint64_t>(7));
  EXPECT_EQ(ReadFile(memory / "to"), "3456789");
  EXPECT_EQ(copy(disk / "from", memory / "to"), std::nullopt);
  EXPECT_EQ(copy(memory / "from", disk / "to"), std::nullopt);
}

TEST(SystemCopyTest, ConversionsInMemoryGiveTheSameBytes) {
  MemoryFolder memory;
  if (memory.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm";
  CurrentDirectory here(memory.path());
  const std::string pixels = SomeBytes(3 * kBlock + 12);
  const auto width = static_cast<std::int32_t>(pixels.size() / 4);
  WriteFile(memory / "a.bin", pixels);
  ASSERT_EQ(RunAddHeader({"a.bin", std::to_string(width), "1"}).failure, std::nullopt);
  EXPECT_TRUE(ReadFile(memory / "a.bmp") == BmpHeader(width, 1, pixels.size()) + pixels + std::string(2, '\0'));

  // add header's layout, and an editor's top-down layout with a gap before the pixels
  const std::string layouts[] = {
      ReadFile(memory / "a.bmp"),
      MakeBmp({.infoHeaderSize = 124, .width = width, .height = -1, .compression = 3, .gapBytes = 5}, pixels)};
  for (const std::string& layout : layouts) {
    WriteFile(memory / "r.bmp", layout);
    ASSERT_EQ(RunRemoveHeader({"r.bmp", false, "", ""}).failure, std::nullopt);
    EXPECT_TRUE(ReadFile(memory / "r.bin") == pixels);
  }
  // a file that ends before its pixels do is still refused, and nothing is made
  WriteFile(memory / "t.bmp", layouts[0].substr(0, layouts[0].size() - 10));
  const Ran truncated = RunRemoveHeader({"t.bmp", false, "", ""});
  EXPECT_EQ(truncated.failure, Refused(Refusal::kPixelsTruncated));
  EXPECT_EQ(truncated.bmp.pixelBytes, 3072012u);
  EXPECT_EQ(truncated.bmp.pixelOffset, 54u);
  EXPECT_EQ(truncated.bmp.fileSize, 3072058u);
  EXPECT_FALSE(FileExists(memory / "t.bin"));
}

TEST(SystemCopyTest, ACopyThatFailsLeavesTheEarlierOutput) {
  MemoryFolder memory;
  if (memory.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm";
  CurrentDirectory here(memory.path());
  const std::string pixels = SomeBytes(2 * kBlock);
  WriteFile(memory / "a.bin", pixels);
  WriteFile(memory / "a.bmp", "earlier");
  // In a child that may write files of at most 1 MB, the copy fails part-way.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{kBlock, kBlock};
    const bool failed = ::setrlimit(RLIMIT_FSIZE, &small) == 0 &&
                        RunAddHeader({"a.bin", std::to_string(pixels.size() / 4), "1"}).failure ==
                            IoFailure(result::kUnmappedErrnoBase + EFBIG);
    ::_exit(failed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy did not fail with EFBIG";
  EXPECT_EQ(ReadFile(memory / "a.bmp"), "earlier");
  EXPECT_EQ(FolderEntries(memory.path()), (std::vector<std::string>{"a.bin", "a.bmp"}));
}

}  // namespace
}  // namespace tarvo
