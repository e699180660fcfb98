// `info` says what the conversion with the same options then does: each row
// runs `tarvo-bmp-cli info OPTIONS FILE`, then the conversion with the same
// OPTIONS and FILE, and holds the two to each other.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "files/WidePath.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include "ChunkedPipe.h"
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "CliRun.h"
#include "SyntheticPictures.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;

// Names the outcome a row is there to show and so picks the branch of checks at the end of the
// test. A table of rows drives one parameterised test: each row fills a fresh temporary folder,
// `info` runs there first, and its verdict line is cut out and held against the exit code, output
// and folder listing of the conversion that follows. The order matters, because the conversion may
// leave an output file that a later `info` would find at the output name. For the two outcomes
// that refuse, the folder must list the same entries before and after the conversion.
enum class Verdict { kConverts, kSizeMismatch, kCannotConvert };

// One case of the table. The test copies `options` and `file` unchanged into both command lines,
// so the two runs can differ only in the subcommand.
struct Row {
  const char* name;
  // Runs once per row, before `info`; both runs then work on the same folder. For a pipe row it
  // only creates the pipe, and the bytes come from `pipeBytes`.
  std::function<void(const TempDir&)> makeFiles;
  std::string command;  // the conversion: "add-header" or "remove-header"
  std::vector<std::string> options;
  std::string file;
  // `kCannotConvert` still expects `info` itself to exit with 0: the refusal stands in its text,
  // not in its exit code.
  Verdict verdict;      // what the row is there to show
  // POSIX: FILE is a named pipe fed these bytes, afresh for each run.
  std::string pipeBytes = {};
  // Set where file permissions are what must stop the conversion: on POSIX, root may write to a
  // file of mode 0444, so such a row would prove nothing when run as root.
  bool unprivileged = false;
};

constexpr int kWidth = 9;  // wider than two groups of four 24-bit pixels
constexpr int kHeight = 4;
// Four bytes for each pixel: 9 * 4 * 4 = 144. It has to stay above `kRows`, whose pipe rows call
// `Paint()` while the table is being initialised and so read this string then.
const std::string kRaw = SomeBytes(kWidth * kHeight * 4);

// A negative height is how a BMP says its rows run top to bottom, so `Paint(-kHeight)` gives the
// top-down picture. A row of 9 pixels takes 27 bytes, padded to 28, which makes 112 bytes of
// pixels for 4 rows.
std::string Paint(int height = kHeight) {  // a 24-bit save, rows bottom to top
  return MakeBmp({.width = kWidth, .height = height, .bitsPerPixel = 24}, kRaw);
}

// A PNG file an image program saved (tests/fixtures/png).
std::string Png(const std::string& name) { return ReadFile(std::string(TARVO_PNG_FIXTURES) + "/" + name); }

// Writes the PNG fixture `name` at `file` in the row's folder.
std::function<void(const TempDir&)> PngAt(std::string name, std::string file) {
  // Both names are captured by copy, since the function is stored in the table and called long
  // after `PngAt` has returned.
  return [name, file](const TempDir& d) { WriteFile(d / file, Png(name)); };
}

void MakeReadOnly(const std::string& path) {
#ifdef _WIN32
  ::SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_READONLY);
#else
  ::chmod(path.c_str(), 0444);
#endif
}

// Many rows come in pairs that differ in one thing, so that the verdict can be put down to it:
// `PngWithoutAlpha` is refused, and the same picture with its raw file beside it converts. When
// adding a row, keep every other reason for refusal out of it.
const Row kRows[] = {
    {"OwnFile", [](const TempDir& d) { WriteFile(d / "own.bmp", AsAddHeaderWrites(kWidth, kHeight, kRaw)); },
     "remove-header", {}, "own.bmp", Verdict::kConverts},
    {"EditorFileWithItsExport",
     [](const TempDir& d) {
       WriteFile(d / "paint.bmp", Paint());
       // The picture has three bytes a pixel, and this file beside it holds four for each of the
       // same 36 pixels; the row converts without `--fourth-byte`.
       WriteFile(d / "paint.bin", kRaw);
     },
     "remove-header", {}, "paint.bmp", Verdict::kConverts},
    {"ExportOfTheWrongSize",
     [](const TempDir& d) {
       WriteFile(d / "paint.bmp", Paint());
       // 148 bytes where the picture calls for 144: a file at the right name but of another size
       // does not make the conversion possible.
       WriteFile(d / "paint.bin", kRaw + "more");
     },
     "remove-header", {}, "paint.bmp", Verdict::kCannotConvert},
    {"FourthByteGiven", [](const TempDir& d) { WriteFile(d / "paint.bmp", Paint()); }, "remove-header",
     {"--fourth-byte", "7F"}, "paint.bmp", Verdict::kConverts},
    {"RecolouredWithAShortReplacementThatMatchesNothing",
     [](const TempDir& d) { WriteFile(d / "own.bmp", AsAddHeaderWrites(kWidth, kHeight, kRaw)); }, "remove-header",
     {"--recolour", "--find", "010203", "--replace", "0405"}, "own.bmp", Verdict::kConverts},
    {"FolderAtTheOutputName",
     [](const TempDir& d) {
       WriteFile(d / "own.bmp", AsAddHeaderWrites(kWidth, kHeight, kRaw));
       // A folder takes the name the output would get, so the input is good and only the place to
       // write is not.
       MakeFolder(d / "own.bin");
     },
     "remove-header", {}, "own.bmp", Verdict::kCannotConvert},
    {"RemoveHeaderOutputOverInput",
     [](const TempDir& d) { WriteFile(d / "same.bin", AsAddHeaderWrites(kWidth, kHeight, kRaw)); }, "remove-header",
     {}, "same.bin", Verdict::kCannotConvert},
    {"AddHeaderOutputOverInput", [](const TempDir& d) { WriteFile(d / "logo.bmp", kRaw); }, "add-header",
     {"--width", std::to_string(kWidth), "--height", std::to_string(kHeight)}, "logo.bmp", Verdict::kCannotConvert},
    {"TruncatedPixels",
     [](const TempDir& d) {
       const std::string file = Paint();
       // Leaves 72 of the 112 pixel bytes: two whole rows of 28 and 16 bytes of the third. The row
       // passes `--fourth-byte`, so the lack of that byte cannot be what stops it.
       WriteFile(d / "cut.bmp", file.substr(0, file.size() - 40));
     },
     "remove-header", {"--fourth-byte", "FF"}, "cut.bmp", Verdict::kCannotConvert},
    {"MissingOutputFolder",
     [](const TempDir& d) { WriteFile(d / "own.bmp", AsAddHeaderWrites(kWidth, kHeight, kRaw)); }, "remove-header",
     {"--output-dir", "nowhere"}, "own.bmp", Verdict::kCannotConvert},
    {"AddHeaderIntoAMissingOutputFolder", [](const TempDir& d) { WriteFile(d / "logo.bin", kRaw); }, "add-header",
     {"--width", std::to_string(kWidth), "--height", std::to_string(kHeight), "--output-dir", "nowhere/deeper"},
     "logo.bin", Verdict::kCannotConvert},
    {"ReadOnlyEarlierOutput",
     [](const TempDir& d) {
       WriteFile(d / "own.bmp", AsAddHeaderWrites(kWidth, kHeight, kRaw));
       WriteFile(d / "own.bin", "earlier");
       // Must come after the file is written, since the write would itself be up against the
       // read-only mark.
       MakeReadOnly(d / "own.bin");
     },
     "remove-header", {}, "own.bmp", Verdict::kCannotConvert, {}, true},
    {"AddHeaderConverts", [](const TempDir& d) { WriteFile(d / "logo.bin", kRaw); }, "add-header",
     {"--width", std::to_string(kWidth), "--height", std::to_string(kHeight)}, "logo.bin", Verdict::kConverts},
    {"AddHeaderAsPng", [](const TempDir& d) { WriteFile(d / "logo.bin", kRaw); }, "add-header",
     {"--format", "png", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight)}, "logo.bin",
     Verdict::kConverts},
    {"AddHeaderAsPngOfNoPixels", [](const TempDir& d) { WriteFile(d / "logo.bin", ""); }, "add-header",
     {"--format", "png", "--size", "0x5"}, "logo.bin", Verdict::kCannotConvert},
    {"AddHeaderAtTheDefaultSizeMismatches", [](const TempDir& d) { WriteFile(d / "logo.bin", kRaw); }, "add-header",
     {}, "logo.bin", Verdict::kSizeMismatch},
    {"AddHeaderAtTheSizeThePixelsShow",
     [](const TempDir& d) { WriteFile(d / "screen.bin", ScreenPicture(120, 90).bytes); }, "add-header",
     {"--size", "auto"}, "screen.bin", Verdict::kConverts},
    {"AddHeaderWhereThePixelsCannotTell",
     [](const TempDir& d) { WriteFile(d / "flat.bin", OneColourPicture(120, 90).bytes); }, "add-header",
     {"--size", "auto"}, "flat.bin", Verdict::kCannotConvert},
    {"AddHeaderWithAFieldThatIsNoInteger", [](const TempDir& d) { WriteFile(d / "logo.bin", kRaw); }, "add-header",
     {"--width", "nine"}, "logo.bin", Verdict::kCannotConvert},
    // PNG files: the alpha, or the fourth byte by the same rule as a BMP's;
    // damage the chunks before the pixels show, or their lengths.
    {"PngWithAlpha", PngAt("png/pillow-rgba.png", "logo.png"), "remove-header", {}, "logo.png", Verdict::kConverts},
    {"InterlacedPng", PngAt("png/imagemagick-interlaced.png", "logo.png"), "remove-header", {}, "logo.png",
     Verdict::kConverts},
    {"PngWithoutAlpha", PngAt("png/pillow-rgb.png", "logo.png"), "remove-header", {}, "logo.png",
     Verdict::kCannotConvert},
    {"PngWithoutAlphaWithItsExport",
     [](const TempDir& d) {
       WriteFile(d / "logo.png", Png("png/pillow-rgb.png"));
       // The name follows the input's, `logo.png` to `logo.bin`; under another name this would be
       // the row above again, which is refused.
       WriteFile(d / "logo.bin", Png("expected/pillow-rgb.raw"));
     },
     "remove-header", {}, "logo.png", Verdict::kConverts},
    {"PngWithoutAlphaFourthByteGiven", PngAt("png/pillow-l.png", "logo.png"), "remove-header",
     {"--fourth-byte", "7F"}, "logo.png", Verdict::kConverts},
    {"TruncatedPng", PngAt("damaged/truncated-in-idat.png", "cut.png"), "remove-header", {}, "cut.png",
     Verdict::kCannotConvert},
    {"PngWithoutIend", PngAt("damaged/truncated-no-iend.png", "cut.png"), "remove-header", {}, "cut.png",
     Verdict::kCannotConvert},
    {"PngHeaderCrc", PngAt("damaged/crc-ihdr.png", "bad.png"), "remove-header", {}, "bad.png",
     Verdict::kCannotConvert},
    {"PngHeaderOutOfRange", PngAt("damaged/ihdr-depth-3.png", "bad.png"), "remove-header", {}, "bad.png",
     Verdict::kCannotConvert},
    {"PngTooLarge", PngAt("damaged/too-large.png", "big.png"), "remove-header", {"--fourth-byte", "FF"}, "big.png",
     Verdict::kCannotConvert},
    {"PngIdatsApart", PngAt("damaged/idat-apart.png", "bad.png"), "remove-header", {}, "bad.png",
     Verdict::kCannotConvert},
#ifndef _WIN32
    {"PngFromAPipe", [](const TempDir& d) { ::mkfifo((d / "pipe.png").c_str(), 0600); }, "remove-header", {},
     "pipe.png", Verdict::kConverts, Png("png/imagemagick-rgba16.png")},
    {"BottomUpFromAPipe", [](const TempDir& d) { ::mkfifo((d / "pipe.bmp").c_str(), 0600); }, "remove-header",
     {"--fourth-byte", "FF"}, "pipe.bmp", Verdict::kCannotConvert, Paint()},
    {"TopDownFromAPipe", [](const TempDir& d) { ::mkfifo((d / "pipe.bmp").c_str(), 0600); }, "remove-header",
     {"--fourth-byte", "FF"}, "pipe.bmp", Verdict::kConverts, Paint(-kHeight)},
#endif
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Row`.
// Without it, a failure would print the row as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Runs the command line, feeding the row's pipe, if any, while it runs.
CliResult RunRow(const Row& row, const TempDir& dir, const std::vector<std::string>& args) {
#ifndef _WIN32
  // Empty bytes mean an ordinary file, so a row cannot ask for a pipe that delivers nothing.
  if (!row.pipeBytes.empty()) {
    // The feed is set up before the program starts, because opening a named pipe to read blocks
    // until something opens it to write. Each call makes its own, as the bytes `info` reads are
    // gone from the pipe before the conversion runs.
    PipeFeed feed(dir / row.file, row.pipeBytes, {4096});
    CliResult result = RunCli(dir.path(), args, {.unprivileged = row.unprivileged});
    feed.Finish();
    return result;
  }
#endif
  return RunCli(dir.path(), args, {.unprivileged = row.unprivileged});
}

// The verdict line `info` printed for the conversion, without its name.
std::string VerdictLine(const std::string& info, const std::string& command) {
  // Any command but "add-header" is looked up as remove header, so a third command would need its
  // own case here.
  const std::string name = command == "add-header" ? "  add header: " : "  remove header: ";
  const std::size_t at = info.find(name);
  // Empty stands for "no such line", which the test turns into a failure showing all that `info`
  // printed.
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size();
  // Takes the text up to the line's end: "  remove header: converts" gives "converts". Without a
  // final newline it takes the rest of the output.
  return info.substr(from, info.find('\n', from) - from);
}

class InfoAgreesWithConversion : public ::testing::TestWithParam<Row> {};

TEST_P(InfoAgreesWithConversion, InfoSaysWhatTheConversionThenDoes) {
  const Row& row = GetParam();
  TempDir dir;
#ifndef _WIN32
  // Opens the folder to every user, so that in an unprivileged run the read-only file, not the
  // folder's own permissions, is what stands in the way.
  if (row.unprivileged) std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
#endif
  row.makeFiles(dir);

  std::vector<std::string> infoArgs{"info"};
  infoArgs.insert(infoArgs.end(), row.options.begin(), row.options.end());
  infoArgs.push_back(row.file);
  const CliResult info = RunRow(row, dir, infoArgs);
  // Has to precede the check for 0, or a run that could not be staged would count as a failure
  // instead of being skipped with its reason.
  if (info.exitCode == kNotStaged) GTEST_SKIP() << info.err;
  ASSERT_EQ(info.exitCode, 0) << info.err;
  const std::string verdict = VerdictLine(info.out, row.command);
  ASSERT_FALSE(verdict.empty()) << info.out;
  // Taken after `info` and before the conversion, so a difference later on is the conversion's
  // doing.
  const std::vector<std::string> before = FolderEntries(dir.path());

  std::vector<std::string> args{row.command};
  args.insert(args.end(), row.options.begin(), row.options.end());
  args.push_back(row.file);
  const CliResult conversion = RunRow(row, dir, args);
  const std::string line = row.file + ": ";
  switch (row.verdict) {
    case Verdict::kConverts:
      EXPECT_EQ(verdict.rfind("converts", 0), 0u) << verdict;
      EXPECT_EQ(conversion.exitCode, 0) << conversion.err;
      EXPECT_EQ(conversion.out.rfind(line, 0), 0u) << conversion.out;
      break;
    // Here the message is looked for at the end of the verdict, not at its start as in the other
    // cases, while the conversion's error line must match in full.
    case Verdict::kSizeMismatch: {
      const std::string mismatch = "分辨率设置错误！";
      EXPECT_EQ(verdict.substr(verdict.size() - mismatch.size()), mismatch) << verdict;
      EXPECT_EQ(conversion.exitCode, 1);
      EXPECT_EQ(conversion.err, line + mismatch + "\n");
      EXPECT_EQ(FolderEntries(dir.path()), before) << "nothing is written";
      break;
    }
    case Verdict::kCannotConvert: {
      const std::string cannot = "cannot convert: ";
      // Stops the test on a mismatch, because the comparison below cuts this prefix off: "cannot
      // convert: X" for own.bmp must appear as "own.bmp: X" on the error output.
      ASSERT_EQ(verdict.rfind(cannot, 0), 0u) << verdict;
      EXPECT_EQ(conversion.exitCode, 1);
      EXPECT_EQ(conversion.out, "");
      // the conversion's own line, word for word
      EXPECT_EQ(conversion.err, line + verdict.substr(cannot.size()) + "\n");
      EXPECT_EQ(FolderEntries(dir.path()), before) << "nothing is written";
      break;
    }
  }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, InfoAgreesWithConversion, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
