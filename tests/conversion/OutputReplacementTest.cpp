// An output appears at its name only when the conversion succeeded: every
// failure leaves the name as it was (no file, or the earlier file byte for
// byte) and nothing else in the folder; a success replaces the earlier file
// whole, keeps its permission bits and follows a link at the name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tarvo/AddHeader.h"
#include "BmpFiles.h"
#include "bmp/BmpLayout.h"
#include "ConversionRun.h"
#include "tarvo/RemoveHeader.h"
#include "tarvo/ResultCodes.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string kEarlier = "an earlier output, to be kept as it is";

// Runs `conversion` in a child process that may write files of at most
// `limit` bytes, so a write fails part-way as on a full disk, and returns
// how it ended (Ending).
std::string EndingUnderFileSizeLimit(rlim_t limit, const std::function<Ran()>& conversion) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    const rlimit small{limit, limit};
    const std::string ending = ::setrlimit(RLIMIT_FSIZE, &small) == 0 ? Ending(conversion()) : "no limit";
    [[maybe_unused]] const ssize_t written = ::write(channel[1], ending.data(), ending.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string ending;
  char buffer[256];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) ending.append(buffer, got);
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return ending;
}

std::string Bmp(const std::string& pixels) {
  return AsAddHeaderWrites(static_cast<std::int32_t>(pixels.size() / 4), 1, pixels);
}

fs::perms PermissionsOf(const std::string& path) { return fs::status(path).permissions(); }

class OutputReplacementTest : public ::testing::Test {
 protected:
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_F(OutputReplacementTest, AFailureLeavesTheEarlierOutputAndNothingElse) {
  const std::string pixels = SomeBytes(3 * 1'024'000 + 8);  // several blocks written before the failure
  WriteFile(dir / "a.bin", pixels);
  WriteFile(dir / "r.bmp", Bmp(pixels));
  const std::string efbig = Ending(IoFailure(result::kUnmappedErrnoBase + EFBIG));
  struct Row {
    std::string name;
    std::string output;  // the output name that holds kEarlier
    std::function<std::string()> run;  // how it ended (Ending)
    std::string ending;
  };
  const Row rows[] = {
      {"add header, a write fails part-way", "a.bmp",
       [&] {
         return EndingUnderFileSizeLimit(
             1'500'000, [&] { return RunAddHeader({"a.bin", std::to_string(pixels.size() / 4), "1"}); });
       },
       efbig},
      {"remove header, a write fails part-way", "r.bin",
       [] {
         return EndingUnderFileSizeLimit(1'500'000, [] { return RunRemoveHeader({"r.bmp", false, "", ""}); });
       },
       efbig},
      {"remove header, a bad find colour", "r.bin",
       [] { return Ending(RunRemoveHeader({"r.bmp", true, "FEFEFG", "FF00FF"})); }, Ending(NotAnInteger("$FG"))},
      // the system cannot read the start of this process's memory
      {"remove header, a read fails", "bin",
       [] { return Ending(RunRemoveHeader({"/proc/self/mem", false, "", ""})); },
       Ending(IoFailure(result::kUnmappedErrnoBase + EIO))},
  };
  for (const Row& row : rows) {
    WriteFile(dir / row.output, kEarlier);
    const Strings before = FolderEntries(dir.path());
    EXPECT_EQ(row.run(), row.ending) << row.name;
    EXPECT_EQ(ReadFile(dir / row.output), kEarlier) << row.name;
    EXPECT_EQ(FolderEntries(dir.path()), before) << row.name;
  }
  EXPECT_TRUE(ReadFile(dir / "a.bin") == pixels) << "the input changed";
}

TEST_F(OutputReplacementTest, ASuccessReplacesTheEarlierFileWholeAndKeepsItsPermissions) {
  WriteFile(dir / "p.bin", SomeBytes(16));
  WriteFile(dir / "p.bmp", SomeBytes(5000));
  fs::permissions(dir / "p.bmp", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(RunAddHeader({"p.bin", "2", "2"}).failure, std::nullopt);
  EXPECT_EQ(ReadFile(dir / "p.bmp"), BmpHeader(2, 2, 16) + SomeBytes(16) + Bytes({0, 0}));
  EXPECT_EQ(PermissionsOf(dir / "p.bmp"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"p.bin", "p.bmp"}));

  // a new output gets what any new file gets
  const mode_t mask = ::umask(022);
  WriteFile(dir / "q.bin", SomeBytes(4));
  ASSERT_EQ(RunAddHeader({"q.bin", "1", "1"}).failure, std::nullopt);
  ::umask(mask);
  EXPECT_EQ(PermissionsOf(dir / "q.bmp"), fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
}

TEST_F(OutputReplacementTest, ALinkAtTheOutputNameIsFollowed) {
  const std::string pixels = SomeBytes(8);
  fs::create_directory(dir / "elsewhere");
  WriteFile(dir / "p.bmp", Bmp(pixels));
  WriteFile(dir / "q.bmp", Bmp(pixels));
  WriteFile(dir / "elsewhere/target.bin", kEarlier);
  fs::create_symlink("elsewhere/target.bin", dir / "p.bin");  // relative to the link's folder
  fs::create_symlink(dir / "elsewhere/new.bin", dir / "q.bin");  // to a file not there yet
  for (const char* input : {"p.bmp", "q.bmp"}) {
    ASSERT_EQ(RunRemoveHeader({input, false, "", ""}).failure, std::nullopt) << input;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "p.bin"));
  EXPECT_TRUE(fs::is_symlink(dir / "q.bin"));
  EXPECT_EQ(ReadFile(dir / "elsewhere/target.bin"), pixels);
  EXPECT_EQ(ReadFile(dir / "elsewhere/new.bin"), pixels);
  EXPECT_EQ(FolderEntries(dir / "elsewhere"), (Strings{"new.bin", "target.bin"}));
}

TEST_F(OutputReplacementTest, AnOutputTheUserMayNotWriteIsRefusedBeforeConverting) {
  ::chmod(dir.path().c_str(), 0777);
  fs::create_directory(dir / "readonly");
  fs::create_directory(dir / "locked");
  WriteFile(dir / "p.bmp", Bmp(SomeBytes(8)));
  WriteFile(dir / "readonly/p.bin", kEarlier);
  WriteFile(dir / "locked/p.bin", kEarlier);
  ::chmod((dir / "readonly").c_str(), 0777);
  ::chmod((dir / "readonly/p.bin").c_str(), 0444);  // a read-only file in a folder anyone may write
  ::chmod((dir / "locked/p.bin").c_str(), 0666);    // a writable file in a folder only root may write
  ::chmod((dir / "locked").c_str(), 0755);
  const auto answer = RunAsNobody([&] {
    std::string endings;
    for (const char* folder : {"readonly", "locked"}) {
      endings += Ending(RunRemoveHeader({dir / "p.bmp", false, "", ""}, dir / folder)) + "|";
    }
    return endings;
  });
  if (!answer) GTEST_SKIP() << "needs root to run a case as an unprivileged user";
  const std::string denied = Ending(IoFailure(result::kAccessDenied));
  EXPECT_EQ(*answer, denied + "|" + denied + "|");
  EXPECT_EQ(ReadFile(dir / "readonly/p.bin"), kEarlier);
  EXPECT_EQ(ReadFile(dir / "locked/p.bin"), kEarlier);
}

}  // namespace
}  // namespace tarvo
