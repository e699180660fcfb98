// Runs the real tarvo-bmp-cli under faults of the machine around it (a full
// disk, a read error, no file descriptors left, no permission, a read-only
// file system, an input that vanishes mid-batch, inputs over 4 GiB, links
// that make the output name designate the input, a pipe that hands out its
// bytes in odd pieces) and checks, for each, the line it prints with its
// stream and exit code, and that nothing is lost: the inputs, and every file
// at an output name that a failure must leave as it was, hold exactly what
// they held before, and no stray file is left beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "bmp/BmpLayout.h"
#include "ChunkedPipe.h"
#include "CliProcess.h"
#include "FileSizeLimit.h"
#include "FileState.h"
#include "PipeEnds.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "files/TransferBlock.h"

namespace tarvo::faults {
namespace {

using testing::ReadFile;
using testing::Recoloured;
using testing::SomeBytes;

// --- the suite's environment ---------------------------------------------------

// The suite's own file-size limit: its sparse inputs are over 4 GiB, and
// ftruncate is held to the limit too. The command line's runs keep theirs
// (kLargestFileWritten).
constexpr std::uint64_t kSuiteFileSizeLimit = std::uint64_t{8} << 30;

// Sets that limit, and at the end says how many cases were skipped and why:
// a case this machine cannot stage is skipped, never failed.
class FaultSuiteEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { testing::LimitFileSize(kSuiteFileSizeLimit); }

  void TearDown() override {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    int ran = 0;
    std::vector<std::string> skipped;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
      const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
      for (int j = 0; j < suite.total_test_count(); ++j) {
        const ::testing::TestInfo& test = *suite.GetTestInfo(j);
        if (!test.should_run()) continue;
        ++ran;
        if (!test.result()->Skipped()) continue;
        std::string reason;
        for (int k = 0; k < test.result()->total_part_count(); ++k) {
          const ::testing::TestPartResult& part = test.result()->GetTestPartResult(k);
          if (part.skipped()) reason += part.message();
        }
        skipped.push_back(std::string(test.name()) + ": " + reason);
      }
    }
    std::cout << "fault suite: " << skipped.size() << " of " << ran << " cases skipped" << (skipped.empty() ? "" : ":")
              << "\n";
    for (const std::string& line : skipped) std::cout << "  " << line << "\n";
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new FaultSuiteEnvironment);

// --- the pictures ------------------------------------------------------------

constexpr std::int32_t kWidth = 293;  // the size the window offers
constexpr std::int32_t kHeight = 60;

// A typical interface picture: detail, and every third pixel in the colour
// that --recolour replaces by default (FE FE FE -> FF 00 FF).
std::string Picture() {
  std::string pixels = SomeBytes(kWidth * kHeight * kBytesPerPixel, 4);
  for (std::size_t i = 0; i < pixels.size(); i += 3 * kBytesPerPixel) pixels.replace(i, 3, "\xFE\xFE\xFE");
  return pixels;
}

std::string Bmp(const std::string& pixels) { return testing::AsAddHeaderWrites(kWidth, kHeight, pixels); }

// A picture of two transfer blocks with one pixel to recolour, past the
// first block: a conversion has written a block when it meets it.
constexpr std::int32_t kLateWidth = 512;
constexpr std::int32_t kLateHeight = 700;

std::string NoMatchPixels(std::size_t count, std::uint32_t seed) {
  std::string pixels = SomeBytes(count * kBytesPerPixel, seed);
  for (std::size_t i = 0; i < pixels.size(); i += kBytesPerPixel) pixels[i] = 0;  // never FE FE FE
  return pixels;
}

std::string LateMatchBmp() {
  std::string pixels = NoMatchPixels(std::size_t{kLateWidth} * kLateHeight, 5);
  pixels.replace(kTransferBlockSize + 400, 3, "\xFE\xFE\xFE");
  return BmpHeader(kLateWidth, kLateHeight, static_cast<std::uint32_t>(pixels.size())) + pixels +
         std::string(kTrailerSize, '\0');
}

// What sits at an output name before a run that must not touch it.
const std::string kEarlierOutput = "an earlier output, to be kept as it is\n";

// --- inputs over 4 GiB, sparse, zero except for their marks ------------------

constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
// The largest whole number of pixels a BMP's 32-bit size fields describe.
constexpr std::uint64_t kLargestBmpPixels = kMaxPixelBytes / kBytesPerPixel;
// A BMP with more pixel bytes than its 32-bit size fields hold (they wrap):
// one row, top down, over 4 GiB, of a size blocks do not divide.
constexpr std::uint64_t kHugeBmpPixelBytes = k4GiB + 3 * kTransferBlockSize;
constexpr std::uint64_t kHugeBmpSize = kHeaderSize + kHugeBmpPixelBytes + kTrailerSize;

Marks HugeBmpMarks() {
  const std::string header = BmpHeader(static_cast<std::int32_t>(kHugeBmpPixelBytes / kBytesPerPixel), 1,
                                       static_cast<std::uint32_t>(kHugeBmpPixelBytes));
  return {{0, header},                                          // header, cut
          {54, "first pixels"},                                 // output offset 0
          {kTransferBlockSize - 5, "across a block end"},
          {k4GiB - 6, "across 4 GiB"},
          {kHugeBmpSize - 2 - 10, "last bytes"},                // end of the output
          {kHugeBmpSize - 2, "TR"}};                            // trailer, cut
}

ExpectedStream HugeBmpPixels() {
  ExpectedStream pixels{kHugeBmpSize - kHeaderSize - kTrailerSize, {}};
  for (const auto& [offset, bytes] : HugeBmpMarks()) {
    if (offset >= kHeaderSize && offset < kHugeBmpSize - kTrailerSize) pixels.marks[offset - kHeaderSize] = bytes;
  }
  return pixels;
}

constexpr std::uint64_t kLargestRawSize = kLargestBmpPixels * kBytesPerPixel;

Marks LargestRawMarks() {
  return {{0, "first pixels"},
          {kTransferBlockSize - 3, "across a block end"},
          {k4GiB - 1000, "near the end"},
          {kLargestRawSize - 9, "last one"}};
}

ExpectedStream LargestBmp() {
  ExpectedStream bmp{kLargestRawSize + kHeaderSize + kTrailerSize, {}};
  bmp.marks[0] = BmpHeader(static_cast<std::int32_t>(kLargestBmpPixels), 1,
                           static_cast<std::uint32_t>(kLargestRawSize));
  for (const auto& [offset, bytes] : LargestRawMarks()) bmp.marks[offset + kHeaderSize] = bytes;
  return bmp;  // the trailer's two zero bytes are zeros like the holes
}

// Sparse files go on a tmpfs of their own where possible: reading its holes
// costs no page cache. Elsewhere the sandbox's file system must keep holes.
void SparseFolder(Sandbox& sandbox, const std::string& folder) {
  try {
    sandbox.MountTmpfs(folder, "size=16m");
  } catch (const CannotStage&) {
    // The folder is there, on the sandbox's own file system.
  }
}

// The bytes in the sandbox's top folder's files other than `input`: what a
// run has written of its output so far, under any name.
std::uint64_t OutputBytesBeside(const Sandbox& s, const std::string& input) {
  std::uint64_t bytes = 0;
  for (const std::string& name : testing::FolderEntries(s.root())) {
    if (name == input) continue;
    std::error_code gone;  // a temporary file removed meanwhile
    const std::uintmax_t size = std::filesystem::file_size(s / name, gone);
    if (!gone) bytes += size;
  }
  return bytes;
}

// --- checks --------------------------------------------------------------------

std::string ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "absent";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return mode;
}

// Memory the command line may gain between 64 MiB into a stream and its end:
// a block's worth of slack. Reading the file whole would take GiBs.
constexpr long kMostGrowthKiB = 4 * 1024;
// Whatever the build (the sanitizers' shadow memory included).
constexpr long kMostMemoryKiB = 64 * 1024;

void ExpectStream(const DrainedStream& drained, const ExpectedStream& expected) {
  EXPECT_EQ(drained.problem, "");
  EXPECT_EQ(drained.size, expected.size) << "bytes written to the output";
  EXPECT_FALSE(drained.firstWrongByte) << "first wrong byte at output offset " << drained.firstWrongByte.value_or(0);
  EXPECT_GT(drained.earlyPeakKiB, 0) << "the command line's memory was not seen early";
  EXPECT_GT(drained.latePeakKiB, 0) << "the command line's memory was not seen at the end";
  EXPECT_LE(drained.latePeakKiB, drained.earlyPeakKiB + kMostGrowthKiB)
      << "memory grew with the file: " << drained.earlyPeakKiB << " KiB after 64 MiB, "
      << drained.latePeakKiB << " KiB at the end";
  EXPECT_LE(drained.latePeakKiB, kMostMemoryKiB);
}

// --- the cases -----------------------------------------------------------------

// What the command line must print, where, and how it must exit.
struct Lines {
  int exitCode;
  std::string out;
  std::string err;
};

struct FaultCase {
  const char* name;
  std::function<void(Sandbox&)> arrange;
  Launch launch;
  Lines expected;
  // Paths that must hold after the run exactly what they held before (an
  // absent path stays absent): the inputs, and each output name where the
  // output must not be created.
  std::vector<std::string> untouched = {};
  // Acts on the running command line through a named pipe, checking what it sees.
  std::function<void(Sandbox&, CliProcess&)> meanwhile = nullptr;
  // Checks what the run wrote.
  std::function<void(const Sandbox&)> check = nullptr;
  // Folders that must hold exactly these names afterwards.
  std::map<std::string, std::vector<std::string>> folders = {};
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

// A case that runs as the unprivileged user works in the folder "work",
// which belongs to that user with the files in it: only the fault itself is
// someone else's.
void Work(Sandbox& s) {
  s.Folder("work");
  s.GiveToRunner("work");
}
void WorkFile(Sandbox& s, const std::string& name, const std::string& bytes, mode_t mode = 0644) {
  s.Write("work/" + name, bytes, mode);
  s.GiveToRunner("work/" + name);
}

const std::vector<FaultCase>& Cases() {
  static const std::vector<FaultCase> cases = {
      // --- a full disk: a 64 KiB tmpfs, the picture takes 69 KiB ------------
      // An earlier output is there: it stays as it was, and nothing else.
      {.name = "FullDiskWhileAddingAHeader",
       .arrange = [](Sandbox& s) {
         s.Write("in.bin", Picture());
         s.MountTmpfs("full", "size=64k");
         s.Write("full/in.bmp", kEarlierOutput);
       },
       .launch = {.args = {"add-header", "--output-dir", "full", "in.bin"}},
       .expected = {1, "", "in.bin: I/O error 112.\n"},
       .untouched = {"in.bin", "full/in.bmp"},
       .folders = {{"full", {"in.bmp"}}}},
      {.name = "FullDiskWhileRemovingAHeader",
       .arrange = [](Sandbox& s) {
         s.Write("in.bmp", Bmp(Picture()));
         s.MountTmpfs("full", "size=64k");
         s.Write("full/in.bin", kEarlierOutput);
       },
       .launch = {.args = {"remove-header", "--recolour", "--output-dir", "full", "in.bmp"}},
       .expected = {1, "", "in.bmp: I/O error 112.\n"},
       .untouched = {"in.bmp", "full/in.bin"},
       .folders = {{"full", {"in.bin"}}}},
      {.name = "DiskWithoutRoomForTheOutputFileItself",
       .arrange = [](Sandbox& s) {
         s.Write("in.bin", Picture());
         s.MountTmpfs("full", "size=64k,nr_inodes=1");  // its own folder takes the one inode
       },
       .launch = {.args = {"add-header", "--output-dir", "full", "in.bin"}},
       .expected = {1, "", "in.bin: I/O error 112.\n"},
       .untouched = {"in.bin", "full/in.bmp"}},

      // --- a read error: the kernel refuses to read address 0 of a process's
      // memory (EIO), and /proc/self/mem is the command line's own ----------
      {.name = "ReadErrorKeepsTheEarlierOutput",
       .arrange = [](Sandbox& s) {
         if (::access("/proc/self/mem", R_OK) != 0) throw CannotStage{"no /proc/self/mem to fail a read (no /proc)"};
         s.Symlink("/proc/self/mem", "in.bmp");
         s.Write("in.bin", kEarlierOutput);
       },
       .launch = {.args = {"remove-header", "in.bmp"}},
       .expected = {1, "", "in.bmp: I/O error 10005.\n"},
       .untouched = {"in.bmp", "in.bin"},
       .folders = {{".", {"in.bin", "in.bmp"}}}},

      // --- a bad colour text, met at a pixel past the first block ----------------
      {.name = "BadReplacementColourKeepsTheEarlierOutput",
       .arrange = [](Sandbox& s) {
         s.Write("in.bmp", LateMatchBmp());
         s.Write("in.bin", kEarlierOutput);
       },
       .launch = {.args = {"remove-header", "--recolour", "--replace", "zz0000", "in.bmp"}},
       .expected = {1, "", "in.bmp: '$zz' is not a valid integer value.\n"},
       .untouched = {"in.bmp", "in.bin"},
       .folders = {{".", {"in.bin", "in.bmp"}}}},
      {.name = "ShortReplacementColourKeepsTheEarlierOutput",
       .arrange = [](Sandbox& s) {
         s.Write("in.bmp", LateMatchBmp());
         s.Write("in.bin", kEarlierOutput);
       },
       .launch = {.args = {"remove-header", "--recolour", "--replace", "FF00", "in.bmp"}},
       .expected = {1, "",
                    "in.bmp: Replacement colour has fewer than six hexadecimal digits: 'FF00' gives 2 bytes, "
                    "a pixel needs 3.\n"},
       .untouched = {"in.bmp", "in.bin"},
       .folders = {{".", {"in.bin", "in.bmp"}}}},

      // --- no file descriptor left: stdin, stdout, stderr and the input ---
      {.name = "TooManyOpenFilesToCreateTheBmp",
       .arrange = [](Sandbox& s) {
         s.Write("in.bin", Picture());
         s.Write("in.bmp", kEarlierOutput);
       },
       .launch = {.args = {"add-header", "in.bin"}, .openFileLimit = 4},
       .expected = {1, "", "in.bin: Too many open files.\n"},
       .untouched = {"in.bin", "in.bmp"}},
      {.name = "TooManyOpenFilesToCreateTheRawFile",
       .arrange = [](Sandbox& s) {
         s.Write("in.bmp", Bmp(Picture()));
         s.Write("in.bin", kEarlierOutput);
       },
       .launch = {.args = {"remove-header", "--recolour", "in.bmp"}, .openFileLimit = 4},
       .expected = {1, "", "in.bmp: Too many open files.\n"},
       .untouched = {"in.bmp", "in.bin"}},

      // --- access denied, as an unprivileged user ----------------------------
      {.name = "InputInAFolderTheUserMayNotEnter",
       .arrange = [](Sandbox& s) {
         Work(s);
         WorkFile(s, "in.bmp", kEarlierOutput);
         s.Folder("locked");
         s.Write("locked/in.bin", Picture());
         s.Chmod("locked", 0);
       },
       .launch = {.args = {"add-header", "../locked/in.bin"}, .folder = "work", .unprivileged = true},
       .expected = {1, "", "../locked/in.bin: File access denied.\n"},
       .untouched = {"locked/in.bin", "work/in.bmp"}},
      {.name = "OutputFolderTheUserMayNotWriteTo",
       .arrange = [](Sandbox& s) {
         Work(s);
         WorkFile(s, "in.bin", Picture());
         s.Folder("sealed", 0555);
       },
       .launch = {.args = {"add-header", "--output-dir", "../sealed", "in.bin"}, .folder = "work",
                  .unprivileged = true},
       .expected = {1, "", "in.bin: File access denied.\n"},
       .untouched = {"work/in.bin", "sealed/in.bmp"}},
      {.name = "ReadOnlyFileAtTheOutputName",
       .arrange = [](Sandbox& s) {
         Work(s);  // the folder is writable: only the file's mode protects it
         WorkFile(s, "in.bmp", Bmp(Picture()));
         WorkFile(s, "in.bin", kEarlierOutput, 0444);
       },
       .launch = {.args = {"remove-header", "--recolour", "in.bmp"}, .folder = "work", .unprivileged = true},
       .expected = {1, "", "in.bmp: File access denied.\n"},
       .untouched = {"work/in.bmp", "work/in.bin"}},

      {.name = "ReadOnlyEarlierOutputOfAddHeader",
       .arrange = [](Sandbox& s) {
         Work(s);
         WorkFile(s, "in.bin", Picture());
         WorkFile(s, "in.bmp", kEarlierOutput, 0444);
       },
       .launch = {.args = {"add-header", "in.bin"}, .folder = "work", .unprivileged = true},
       .expected = {1, "", "in.bin: File access denied.\n"},
       .untouched = {"work/in.bin", "work/in.bmp"},
       .folders = {{"work", {"in.bin", "in.bmp"}}}},
      {.name = "WritableEarlierOutputInAFolderTheUserMayNotWriteTo",
       .arrange = [](Sandbox& s) {
         Work(s);
         WorkFile(s, "in.bmp", Bmp(Picture()));
         s.Folder("sealed");
         s.Write("sealed/in.bin", kEarlierOutput, 0666);  // the file itself may be written
         s.Chmod("sealed", 0555);
       },
       .launch = {.args = {"remove-header", "--output-dir", "../sealed", "in.bmp"}, .folder = "work",
                  .unprivileged = true},
       .expected = {1, "", "in.bmp: File access denied.\n"},
       .untouched = {"work/in.bmp", "sealed/in.bin"},
       .folders = {{"sealed", {"in.bin"}}}},

      // The rename that puts the output in place fails: in a folder anyone may
      // write but with the sticky bit (as /tmp), only a file's owner may
      // replace it, though anyone may write it. The temporary file goes too.
      {.name = "EarlierOutputOfAnotherUserInAStickyFolder",
       .arrange = [](Sandbox& s) {
         Work(s);
         WorkFile(s, "in.bmp", Bmp(Picture()));
         s.Folder("shared", 01777);
         s.Chmod("shared", 01777);  // past the umask
         s.Write("shared/in.bin", kEarlierOutput, 0666);
         s.Chmod("shared/in.bin", 0666);
       },
       .launch = {.args = {"remove-header", "--output-dir", "../shared", "in.bmp"}, .folder = "work",
                  .unprivileged = true},
       .expected = {1, "", "in.bmp: File access denied.\n"},
       .untouched = {"work/in.bmp", "shared/in.bin"},
       .folders = {{"shared", {"in.bin"}}}},

      // --- a read-only file system --------------------------------------------
      {.name = "OutputOnAReadOnlyTmpfs",
       .arrange = [](Sandbox& s) {
         s.Write("in.bin", Picture());
         s.MountTmpfs("ro", "size=1m");
         s.Write("ro/in.bmp", kEarlierOutput);
         s.RemountReadOnly("ro");
       },
       .launch = {.args = {"add-header", "--output-dir", "ro", "in.bin"}},
       .expected = {1, "", "in.bin: File access denied.\n"},
       .untouched = {"in.bin", "ro/in.bmp"}},
      {.name = "OutputOnAReadOnlyBindMount",
       .arrange = [](Sandbox& s) {
         s.Write("in.bmp", Bmp(Picture()));
         s.Folder("pictures");
         s.Write("pictures/in.bin", kEarlierOutput);
         s.BindReadOnly("pictures", "view");
       },
       .launch = {.args = {"remove-header", "--output-dir", "view", "in.bmp"}},
       .expected = {1, "", "in.bmp: File access denied.\n"},
       .untouched = {"in.bmp", "pictures/in.bin"}},
      {.name = "InputOnAReadOnlyFileSystemConverts",
       .arrange = [](Sandbox& s) {
         s.Folder("pictures");
         s.Write("pictures/in.bmp", Bmp(Picture()));
         s.BindReadOnly("pictures", "view");
       },
       .launch = {.args = {"remove-header", "--recolour", "view/in.bmp"}},
       .expected = {0, "view/in.bmp: 删减文件头成功！\n", ""},
       .untouched = {"pictures/in.bmp"},
       .check = [](const Sandbox& s) { EXPECT_EQ(ReadFile(s / "in.bin"), Recoloured(Picture())); }},

      // --- an input that vanishes while the batch is under way ----------------
      // The first input is a named pipe: the command line is held inside the
      // first conversion while the test removes the second input.
      {.name = "InputVanishesBetweenTwoConversionsOfABatch",
       .arrange = [](Sandbox& s) {
         s.Fifo("first.bmp");
         s.Write("second.bmp", Bmp(Picture()));
         s.Write("second.bin", kEarlierOutput);
         s.Write("third.bmp", Bmp(Picture()));
       },
       .launch = {.args = {"remove-header", "first.bmp", "second.bmp", "third.bmp"}},
       .expected = {1, "first.bmp: 删减文件头成功！\nthird.bmp: 删减文件头成功！\n", "second.bmp: File not found.\n"},
       .untouched = {"second.bin", "third.bmp"},
       .meanwhile = [](Sandbox& s, CliProcess& cli) {
         EXPECT_EQ(FeedPipe(cli, s / "first.bmp", Bmp(Picture()), [&] { s.Remove("second.bmp"); }), "");
       },
       .check = [](const Sandbox& s) {
         EXPECT_EQ(ReadFile(s / "first.bin"), Picture());
         EXPECT_EQ(ReadFile(s / "third.bin"), Picture());
       }},

      // --- inputs over 4 GiB (sparse) -----------------------------------------
      {.name = "AddHeaderRefusesAPictureTooLargeForTheBmpSizeFields",
       .arrange = [](Sandbox& s) {
         SparseFolder(s, "big");
         s.Sparse("big/huge.bin", kLargestRawSize + kBytesPerPixel, LargestRawMarks());
         s.Write("big/huge.bmp", kEarlierOutput);
       },
       .launch = {.args = {"add-header", "--width", "1073741810", "--height", "1", "huge.bin"}, .folder = "big"},
       .expected = {1, "", "huge.bin: Picture too large for a BMP file: at most 4294967239 pixel bytes fit.\n"},
       .untouched = {"big/huge.bin", "big/huge.bmp"}},
      {.name = "AddHeaderComparesSizesOver4GiBExactly",
       .arrange = [](Sandbox& s) {
         SparseFolder(s, "big");
         s.Sparse("big/huge.bin", k4GiB + 4, {});  // 4 bytes in 32-bit arithmetic
         s.Write("big/huge.bmp", kEarlierOutput);
       },
       .launch = {.args = {"add-header", "--width", "1", "--height", "1", "huge.bin"}, .folder = "big"},
       .expected = {1, "", "huge.bin: 分辨率设置错误！\n"},
       .untouched = {"big/huge.bin", "big/huge.bmp"}},
      {.name = "AddHeaderStreamsTheLargestPictureABmpHolds",
       .arrange = [](Sandbox& s) {
         SparseFolder(s, "big");
         s.Sparse("big/huge.bin", kLargestRawSize, LargestRawMarks());
         s.Fifo("big/huge.bmp");  // the test takes the 4 GiB as they come
       },
       .launch = {.args = {"add-header", "--width", "1073741809", "--height", "1", "huge.bin"}, .folder = "big"},
       .expected = {0, "huge.bin: 加文件头结束！\n", ""},
       .untouched = {"big/huge.bin"},
       .meanwhile = [](Sandbox& s, CliProcess& cli) {
         ExpectStream(DrainPipe(cli, s / "big/huge.bmp", LargestBmp()), LargestBmp());
       }},
      {.name = "RemoveHeaderStreamsAFileOver4GiB",
       .arrange = [](Sandbox& s) {
         SparseFolder(s, "big");
         s.Sparse("big/huge.bmp", kHugeBmpSize, HugeBmpMarks());
         s.Fifo("big/huge.bin");
       },
       .launch = {.args = {"remove-header", "huge.bmp"}, .folder = "big"},
       .expected = {0, "huge.bmp: 删减文件头成功！\n", ""},
       .untouched = {"big/huge.bmp"},
       .meanwhile = [](Sandbox& s, CliProcess& cli) {
         ExpectStream(DrainPipe(cli, s / "big/huge.bin", HugeBmpPixels()), HugeBmpPixels());
       }},

      // --- killed halfway ----------------------------------------------------------
      // A new output goes to a temporary file beside its name, as a
      // replacing one does: a run killed once it has written part of it
      // leaves nothing at the name (a temporary file may stay behind).
      {.name = "KilledHalfwayLeavesNothingAtANewOutputName",
       .arrange = [](Sandbox& s) { s.Fifo("in.bmp"); },
       .launch = {.args = {"remove-header", "in.bmp"}},
       .expected = {-1, "", ""},
       .untouched = {"in.bin"},
       .meanwhile = [](Sandbox& s, CliProcess& cli) {
         // The header and more than a block of the pixels, of 1,433,600.
         const std::string half = LateMatchBmp().substr(0, kHeaderSize + kTransferBlockSize + 100'000);
         EXPECT_EQ(KillWhileReading(cli, s / "in.bmp", half, [&s] { return OutputBytesBeside(s, "in.bmp") > 0; }),
                   "");
       },
       .check = [](const Sandbox& s) {
         for (const std::string& name : testing::FolderEntries(s.root())) {
           EXPECT_TRUE(name == "in.bmp" || name.rfind(".tarvo-bmp-", 0) == 0) << name << " left in the folder";
         }
       }},

      // --- the output name designates the input --------------------------------
      {.name = "OutputNameIsASymbolicLinkToTheInput",
       .arrange = [](Sandbox& s) {
         s.Write("pic.bmp", Bmp(Picture()));
         s.Folder("out");
         s.Symlink("../pic.bmp", "out/pic.bin");
       },
       .launch = {.args = {"remove-header", "--output-dir", "out", "pic.bmp"}},
       .expected = {1, "",
                    "pic.bmp: Output would overwrite the input file out/pic.bin; choose another output folder.\n"},
       .untouched = {"pic.bmp", "out/pic.bin"}},
      {.name = "OutputNameIsAHardLinkToTheInput",
       .arrange = [](Sandbox& s) {
         s.Write("pic.bin", Picture());
         s.Folder("out");
         s.HardLink("pic.bin", "out/pic.bmp");
       },
       .launch = {.args = {"add-header", "--output-dir", "out", "pic.bin"}},
       .expected = {1, "",
                    "pic.bin: Output would overwrite the input file out/pic.bmp; choose another output folder.\n"},
       .untouched = {"pic.bin"}},
      {.name = "InputSpeltSoItsOutputNameIsItself",
       .arrange = [](Sandbox& s) { s.Write("same.bin", Bmp(Picture())); },
       .launch = {.args = {"remove-header", "./same.bin"}},
       .expected = {1, "", "./same.bin: Output would overwrite the input file same.bin; choose another output folder.\n"},
       .untouched = {"same.bin"}},

      // --- replacing an earlier output -----------------------------------------
      {.name = "SymbolicLinkAtTheOutputNameIsFollowed",
       .arrange = [](Sandbox& s) {
         s.Write("in.bin", Picture());
         s.Folder("kept");
         s.Write("kept/logo.bmp", kEarlierOutput, 0640);
         s.Symlink("kept/logo.bmp", "in.bmp");
       },
       .launch = {.args = {"add-header", "in.bin"}},
       .expected = {0, "in.bin: 加文件头结束！\n", ""},
       .untouched = {"in.bin", "in.bmp"},  // the link stays a link, to the same name
       .check = [](const Sandbox& s) {
         EXPECT_EQ(ReadFile(s / "kept/logo.bmp"), Bmp(Picture())) << "the link's target did not get the output";
         EXPECT_EQ(ModeOf(s / "kept/logo.bmp"), "0640");
       },
       .folders = {{".", {"in.bin", "in.bmp", "kept"}}, {"kept", {"logo.bmp"}}}},
      {.name = "ReplacedOutputKeepsItsPermissions",
       .arrange = [](Sandbox& s) {
         s.Write("in.bmp", Bmp(Picture()));
         s.Write("in.bin", kEarlierOutput, 0604);
       },
       .launch = {.args = {"remove-header", "--recolour", "in.bmp"}},
       .expected = {0, "in.bmp: 删减文件头成功！\n", ""},
       .untouched = {"in.bmp"},
       .check = [](const Sandbox& s) {
         EXPECT_EQ(ReadFile(s / "in.bin"), Recoloured(Picture()));
         EXPECT_EQ(ModeOf(s / "in.bin"), "0604");
       },
       .folders = {{".", {"in.bin", "in.bmp"}}}},

      // --- an input pipe that hands out its bytes in odd pieces ------------------
      // Each read returns one piece: pixels, the header and the trailer are cut
      // at every offset, and reads of a whole block end inside a pixel.
      {.name = "PipeFedInOddChunksRecoloured",
       .arrange = [](Sandbox& s) { s.Fifo("in.bmp"); },
       .launch = {.args = {"remove-header", "--recolour", "in.bmp"}},
       .expected = {0, "in.bmp: 删减文件头成功！\n", ""},
       .meanwhile = [](Sandbox& s, CliProcess& cli) {
         EXPECT_EQ(FeedPipe(cli, s / "in.bmp", Bmp(Picture()), [] {}, testing::kOddChunks), "");
       },
       .check = [](const Sandbox& s) { EXPECT_TRUE(ReadFile(s / "in.bin") == Recoloured(Picture())); }},
      {.name = "PipeFedInBlocksEndingInsidePixels",
       .arrange = [](Sandbox& s) { s.Fifo("in.bmp"); },
       .launch = {.args = {"remove-header", "in.bmp"}},
       .expected = {0, "in.bmp: 删减文件头成功！\n", ""},
       .meanwhile = [](Sandbox& s, CliProcess& cli) {
         EXPECT_EQ(FeedPipe(cli, s / "in.bmp", LateMatchBmp(), [] {},
                            {kTransferBlockSize, 3, kTransferBlockSize - 1, 7, 1, 4093}),
                   "");
       },
       .check = [](const Sandbox& s) {
         const std::string bmp = LateMatchBmp();
         EXPECT_TRUE(ReadFile(s / "in.bin") == bmp.substr(kHeaderSize, bmp.size() - kHeaderSize - kTrailerSize));
       }},
      // A replacement colour that would be refused is not needed where no
      // pixel matches: from a pipe, which cannot be read twice, as from a file.
      {.name = "ShortReplacementWithoutAMatchConvertsFromAPipe",
       .arrange = [](Sandbox& s) { s.Fifo("in.bmp"); },
       .launch = {.args = {"remove-header", "--recolour", "--replace", "FF00", "in.bmp"}},
       .expected = {0, "in.bmp: 删减文件头成功！\n", ""},
       .meanwhile = [](Sandbox& s, CliProcess& cli) {
         EXPECT_EQ(FeedPipe(cli, s / "in.bmp", Bmp(NoMatchPixels(kWidth * kHeight, 6)), [] {}), "");
       },
       .check = [](const Sandbox& s) {
         EXPECT_TRUE(ReadFile(s / "in.bin") == NoMatchPixels(kWidth * kHeight, 6));
       }},
  };
  return cases;
}

class FaultSuite : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultSuite, ReportsTheFaultAndLosesNothing) {
  const FaultCase& fault = GetParam();
  if (fault.launch.openFileLimit > 0 && TARVO_CLI_SANITIZED) {
    // The sanitizer runtime checks an object's type by writing its memory
    // into a pipe it opens for the purpose; with no descriptor left that
    // fails, and it reports every exception the command line throws as a
    // bad type, ending the run before the error line.
    GTEST_SKIP() << "the sanitizer runtime cannot run without free file descriptors";
  }
  Sandbox sandbox;
  std::map<std::string, std::string> before;
  std::optional<CliProcess> cli;
  try {
    fault.arrange(sandbox);
    for (const std::string& path : fault.untouched) before[path] = FileState(sandbox / path);
    cli.emplace(sandbox, fault.launch);
  } catch (const CannotStage& cannot) {
    GTEST_SKIP() << cannot.reason;
  }
  if (fault.meanwhile) fault.meanwhile(sandbox, *cli);
  const Outcome outcome = cli->Wait();

  EXPECT_EQ(outcome.exitCode, fault.expected.exitCode) << outcome.ending;
  EXPECT_EQ(outcome.out, fault.expected.out);
  EXPECT_EQ(outcome.err, fault.expected.err);
  for (const std::string& path : fault.untouched) {
    EXPECT_EQ(FileState(sandbox / path), before[path]) << path << " changed";
  }
  if (fault.check) fault.check(sandbox);
  for (const auto& [folder, names] : fault.folders) {
    EXPECT_EQ(testing::FolderEntries(sandbox / folder), names) << "in " << folder;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSuite, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo::faults
