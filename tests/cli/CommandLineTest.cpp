// Runs the real tarvo-bmp-cli binary and checks its lines, streams and exit
// codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "CliRun.h"
#include "SyntheticPictures.h"
#include "TestFiles.h"
#include "bmp/BmpLayout.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;

// GoogleTest makes a new fixture object for each test, so each starts with a temporary folder of
// its own. The program runs in that folder: relative names in the arguments and files written
// through dir / name meet there.
class CommandLineTest : public ::testing::Test {
 protected:
  // Launches with the default CliLaunch, so neither the limit of open files nor the user is
  // changed.
  CliResult Run(const std::vector<std::string>& args) { return RunCli(dir.path(), args); }

  // A file and lines that must each appear in what `info` says of it.
  struct InfoRow {
    std::string file;
    std::vector<std::string> lines;
  };
  // Runs info once per file and looks for each line as a substring of stdout, so rows need not
  // list all the output or keep its order. An expected line that ends in \n also pins where the
  // line ends; one without it, such as a list of sizes, checks only the beginning.
  void ExpectInfoLines(const std::vector<InfoRow>& rows) {
    for (const InfoRow& row : rows) {
      const CliResult result = Run({"info", row.file});
      EXPECT_EQ(result.exitCode, 0) << row.file;
      EXPECT_EQ(result.err, "") << row.file;
      for (const std::string& line : row.lines) {
        EXPECT_NE(result.out.find(line), std::string::npos) << row.file << " lacks: " << line << "in:\n" << result.out;
      }
    }
  }

  TempDir dir;
};

// One run with good and bad files mixed: a failure does not stop the files after it, and each
// stream keeps the order of the arguments. One failed file is enough for exit code 1.
TEST_F(CommandLineTest, ConvertedFilesGoToStdoutAndTheRestToStderr) {
  // Without size options the picture is taken as 293 x 60, so this file of 70320 bytes fits and
  // the one of 40 bytes does not.
  WriteFile(dir / "good.bin", SomeBytes(293 * 60 * 4));
  WriteFile(dir / "small.bin", SomeBytes(40));
  const CliResult result = Run({"add-header", "good.bin", "missing.bin", "small.bin", "good.bin"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "good.bin: 加文件头结束！\ngood.bin: 加文件头结束！\n");
  EXPECT_EQ(result.err, "missing.bin: File not found.\nsmall.bin: 分辨率设置错误！\n");
  // The 56 extra bytes are the 54-byte header before the pixels and two zero bytes after them.
  EXPECT_EQ(ReadFile(dir / "good.bmp").size(), 293u * 60 * 4 + 56);
  // A size that does not fit is refused without leaving an output file.
  EXPECT_FALSE(FileExists(dir / "small.bmp"));
}

// Takes one small picture through both commands, with option values given both as --name=value and
// as the next argument. The steps build on each other: remove-header reads the out/p.bmp that
// add-header wrote.
TEST_F(CommandLineTest, BothConversionsWithTheirOptions) {
  // Two pixels in the order blue, green, red, fourth byte. The first has the colour FEFEFE, which
  // recolouring looks for by default; the second must come through unchanged.
  const std::string pixels = Bytes({0xFE, 0xFE, 0xFE, 9, 1, 2, 3, 4});
  WriteFile(dir / "p.bin", pixels);
  std::filesystem::create_directory(dir / "out");

  CliResult result = Run({"add-header", "--width=2", "--height", "1", "--output-dir", "out", "p.bin"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "p.bin: 加文件头结束！\n");
  // The third argument of BmpHeader is the length of the pixels: 2 x 1 x 4 = 8 bytes.
  EXPECT_EQ(ReadFile(dir / "out/p.bmp"), BmpHeader(2, 1, 8) + pixels + Bytes({0, 0}));

  result = Run({"remove-header", "out/p.bmp"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "out/p.bmp: 删减文件头成功！\n");
  EXPECT_EQ(ReadFile(dir / "p.bin"), pixels);

  // The hex digits are given in lower case here. Only the three colour bytes are replaced: FE FE
  // FE 09 becomes 00 FF 00 09, so the fourth byte survives.
  result = Run({"remove-header", "--recolour", "--find=fefefe", "--replace", "00ff00", "--output-dir=out",
                "out/p.bmp"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(dir / "out/p.bin"), Bytes({0, 0xFF, 0, 9, 1, 2, 3, 4}));

  // the default colours, recolouring only when asked
  result = Run({"remove-header", "out/p.bmp", "--recolour"});
  // FEFEFE became FF00FF. The input lies in out, yet the result is in the working folder: without
  // --output-dir the output does not go beside its input. The option also works after the FILE.
  EXPECT_EQ(ReadFile(dir / "p.bin"), Bytes({0xFF, 0, 0xFF, 9, 1, 2, 3, 4}));

  // a picture without a fourth byte takes the one given, in either case
  WriteFile(dir / "q.bmp", MakeBmp({.width = 2, .height = 1, .bitsPerPixel = 24}, pixels));
  result = Run({"remove-header", "--fourth-byte", "a0", "q.bmp"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(dir / "q.bin"), Bytes({0xFE, 0xFE, 0xFE, 0xA0, 1, 2, 3, 0xA0}));
}

// Names outside ASCII pass through each place where a text could be re-encoded: the arguments, the
// folder given to --output-dir, the file names on disk and the messages on both streams.
TEST_F(CommandLineTest, ChineseNamesGoInAndComeOutAsTheyAre) {
  const std::string pixels = SomeBytes(8);
  WriteFile(dir / "图片.bin", pixels);
  MakeFolder(dir / "输出");
  CliResult result = Run({"add-header", "--width=2", "--height=1", "--output-dir", "输出", "图片.bin"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "图片.bin: 加文件头结束！\n");
  EXPECT_EQ(ReadFile(dir / "输出/图片.bmp"), BmpHeader(2, 1, 8) + pixels + Bytes({0, 0}));

  result = Run({"remove-header", "输出/图片.bmp", "缺少的.bmp"});
  // The missing file makes the exit code 1 although the first file converted.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "输出/图片.bmp: 删减文件头成功！\n");
  EXPECT_EQ(result.err, "缺少的.bmp: File not found.\n");
  // The pixels are back byte for byte, without the header and the two bytes after them.
  EXPECT_EQ(ReadFile(dir / "图片.bin"), pixels);
}

// Odd option texts reach the conversion unchanged and are judged there. A bad number is therefore
// the failure of a file, with exit code 1 and the file's name in front, and not a usage error with
// exit code 2.
TEST_F(CommandLineTest, TextsAreHandedOverExactlyAsGiven) {
  WriteFile(dir / "p.bin", SomeBytes(60 * 4));
  struct Row {
    std::vector<std::string> args;
    int exitCode;
    std::string out, err;
  };
  // The rows share one folder and their order counts: the remove-header rows read the p.bmp that
  // the add-header rows before them leave. The file of 240 bytes fits 1 x 60 and 60 x 1. A blank
  // before a number is accepted, one after it is not; $3C is 60 and x1 is 1, both read as
  // hexadecimal. FEFEFG is read two digits at a time, so the message names only $FG.
  const Row rows[] = {
      {{"add-header", "--width", "1", "--height", " 60", "p.bin"}, 0, "p.bin: 加文件头结束！\n", ""},
      {{"add-header", "--width", "1", "--height", "60 ", "p.bin"}, 1, "",
       "p.bin: '60 ' is not a valid integer value.\n"},
      {{"add-header", "--width=", "p.bin"}, 1, "", "p.bin: '' is not a valid integer value.\n"},
      {{"add-header", "--width=$3C", "--height=x1", "p.bin"}, 0, "p.bin: 加文件头结束！\n", ""},
      {{"remove-header", "--recolour", "--find", "FEFEFG", "p.bmp"}, 1, "",
       "p.bmp: '$FG' is not a valid integer value.\n"},
      // without --recolour the colour texts are not read
      {{"remove-header", "--find", "FEFEFG", "p.bmp"}, 0, "p.bmp: 删减文件头成功！\n", ""},
      // the empty FILE is the empty path: it opens, then its first read fails
      {{"add-header", ""}, 1, "", ": I/O error 6.\n"},
      {{"remove-header", "--", ""}, 1, "", ": I/O error 6.\n"},
  };
  for (const Row& row : rows) {
    const CliResult result = Run(row.args);
    // The second argument labels a failure, so each row needs at least two.
    EXPECT_EQ(result.exitCode, row.exitCode) << row.args[1];
    EXPECT_EQ(result.out, row.out) << row.args[1];
    EXPECT_EQ(result.err, row.err) << row.args[1];
  }
  // An output name is the input's with its last three characters replaced, which for the empty
  // name leaves just bin.
  EXPECT_FALSE(FileExists(dir / "bin"));  // a failed conversion leaves no output
}

// A file with two faults gets the words of the first checked for: a pixel
// offset inside the header before a palette the file ends inside.
TEST_F(CommandLineTest, ARefusalIsWordedInFullForTheFirstFaultFound) {
  // The picture has 8 bits a pixel and so no fourth byte of its own. The first run passes
  // --fourth-byte so that this cannot be what is refused; the info run below goes without it and
  // must still name the offset first.
  std::string bmp = MakeBmp({.width = 2, .height = 1, .bitsPerPixel = 8, .palette = "\1\2\3\4\5\6\7\10\11\12\13\14"},
                            Bytes({1, 2, 3, 0, 4, 5, 6, 0}));
  // The offset is stored low byte first from byte 10, and the higher bytes are already zero, so
  // one byte is enough to make it 50.
  bmp[10] = 50;           // the pixels' offset, inside the 54-byte header
  // Four colours of 4 bytes need 16 bytes after the header; 10 are left.
  bmp.resize(54 + 10);    // the file ends inside its palette of four
  WriteFile(dir / "both.bmp", bmp);
  const std::string words =
      "A damaged BMP file: its pixels would start at offset 50, inside its 54-byte header; save the picture again";
  CliResult result = Run({"remove-header", "--fourth-byte", "FF", "both.bmp"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "both.bmp: " + words + ".\n");
  result = Run({"info", "both.bmp"});
  // For info a file that cannot be converted is still a file it can describe, so the exit code is
  // 0 and the same words go to stdout as part of the description.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("  remove header: cannot convert: " + words + ".\n"), std::string::npos) << result.out;
  // Neither the refused conversion nor info has left a file behind.
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"both.bmp"});
}

// After -- even the name of a real option is a FILE. Both files have the default 293 x 60 size, so
// they convert without options.
TEST_F(CommandLineTest, DoubleDashEndsTheOptions) {
  WriteFile(dir / "--width", SomeBytes(293 * 60 * 4));
  WriteFile(dir / "-p.bin", SomeBytes(293 * 60 * 4));
  const CliResult result = Run({"add-header", "--", "--width", "-p.bin"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "--width: 加文件头结束！\n-p.bin: 加文件头结束！\n");
  // The last three characters of the name are replaced whether or not they are an extension:
  // --width loses dth and becomes --wibmp.
  EXPECT_TRUE(FileExists(dir / "--wibmp"));
  EXPECT_TRUE(FileExists(dir / "-p.bmp"));
}

// With --size auto a size is used only when the pixels settle it. Each other file is refused with
// its reason while the rest go on, so the four files here give one success and three errors of two
// kinds.
TEST_F(CommandLineTest, SizeAutoConvertsTheSureAndLeavesTheUnsureWithTheReason) {
  const RawPicture screen = ScreenPicture(480, 272);
  WriteFile(dir / "screen.bin", screen.bytes);
  // In a picture of one colour each width looks as good as another, even though 293 x 60 is the
  // default size.
  WriteFile(dir / "flat.bin", OneColourPicture(293, 60).bytes);
  // Twelve frames of 32 x 32 repeat so regularly that several sizes look right: 32 x 384, 384 x 32
  // and 64 x 192 all hold the same 12288 pixels.
  WriteFile(dir / "strip.bin", FrameStrip(ScreenPicture(32, 32, 5), 12, true).bytes);
  const CliResult result = Run({"add-header", "--size", "auto", "flat.bin", "screen.bin", "missing.bin", "strip.bin"});
  EXPECT_EQ(result.exitCode, 1);
  // A guessed size is shown after the usual message, so that the user can check it.
  EXPECT_EQ(result.out, "screen.bin: 加文件头结束！ (480 x 272, guessed)\n");
  const std::string advice = ": give it with --size WIDTHxHEIGHT, the size the resource editor shows for this picture.\n";
  EXPECT_EQ(result.err, "flat.bin: Size unsure (one colour)" + advice + "missing.bin: File not found.\n" +
                            "strip.bin: Size unsure (repeating pattern: 32 x 384, 384 x 32 or 64 x 192)" + advice);
  // The header carries the guessed size, and the pixels follow unchanged.
  EXPECT_EQ(ReadFile(dir / "screen.bmp"), BmpHeader(480, 272, 480 * 272 * 4) + screen.bytes + Bytes({0, 0}));
  // An unsure file must not get an output under a size that may be wrong.
  EXPECT_FALSE(FileExists(dir / "flat.bmp"));
  EXPECT_FALSE(FileExists(dir / "strip.bmp"));
}

// The text is split at the first x, in either case, and the two parts are treated like the values
// of --width and --height. That is why a hexadecimal part such as $8 works, and why 8xy3 complains
// of y3.
TEST_F(CommandLineTest, SizeWxHStandsForWidthAndHeight) {
  // 96 bytes are 24 pixels, which fit 8 x 3 and 3 x 8 alike; 4 x 4 would need 64 bytes and is
  // refused.
  const std::string pixels = SomeBytes(8 * 3 * 4);
  WriteFile(dir / "p.bin", pixels);
  const struct {
    std::string size;
    int exitCode;
    std::string out, err;
  } rows[] = {
      {"--size=8x3", 0, "p.bin: 加文件头结束！\n", ""},
      {"--size=3X8", 0, "p.bin: 加文件头结束！\n", ""},
      {"--size=$8x3", 0, "p.bin: 加文件头结束！\n", ""},
      {"--size=4x4", 1, "", "p.bin: 分辨率设置错误！\n"},
      {"--size=8xy3", 1, "", "p.bin: 'y3' is not a valid integer value.\n"},
  };
  for (const auto& row : rows) {
    const CliResult result = Run({"add-header", row.size, "p.bin"});
    EXPECT_EQ(result.exitCode, row.exitCode) << row.size;
    EXPECT_EQ(result.out, row.out) << row.size;
    EXPECT_EQ(result.err, row.err) << row.size;
  }
  // This is the output of $8x3, the last row to succeed. It replaced the 3 x 8 result, and the two
  // failing rows after it left the file alone.
  EXPECT_EQ(ReadFile(dir / "p.bmp"), BmpHeader(8, 3, 8 * 3 * 4) + pixels + Bytes({0, 0}));
}

// A command line that makes no sense is refused as a whole, with exit code 2 to tell it from the 1
// of a file that failed. None of the files named here exist, so a 2 also shows that the arguments
// are judged before a file is opened.
TEST_F(CommandLineTest, UsageErrorsExitTwoWithUsageOnStderr) {
  // The rows cover a missing or unknown command, no FILE, options that belong to another command,
  // a value for a flag that takes none, a missing value, and values of the wrong form. A fourth
  // byte must be exactly two hex digits. A --size needs both its parts or the word auto, which
  // excludes --width. Format names are matched in lower case only.
  const std::vector<std::vector<std::string>> rows = {
      {},
      {"convert", "p.bin"},
      {"add-header"},
      {"add-header", "--"},
      {"add-header", "--recolour", "p.bin"},
      {"remove-header", "--width", "3", "p.bmp"},
      {"remove-header", "--recolour=yes", "p.bmp"},
      {"remove-header", "--fourth-byte", "F", "p.bmp"},
      {"remove-header", "--fourth-byte=GG", "p.bmp"},
      {"remove-header", "--fourth-byte", "0FF", "p.bmp"},
      {"add-header", "--fourth-byte", "FF", "p.bin"},
      {"add-header", "p.bin", "--width"},
      {"add-header", "-w", "3", "p.bin"},
      {"info", "--output", "x", "p.bin"},
      {"info"},
      {"--version", "add-header"},
      {"add-header", "--size", "800", "p.bin"},
      {"add-header", "--size", "x", "p.bin"},
      {"add-header", "--size", "800x", "p.bin"},
      {"add-header", "--size", "auto", "--width", "3", "p.bin"},
      {"remove-header", "--size", "auto", "p.bmp"},
      {"add-header", "--format", "gif", "p.bin"},
      {"add-header", "--format", "PNG", "p.bin"},
      {"remove-header", "--format", "png", "p.bmp"},
  };
  for (const auto& args : rows) {
    const CliResult result = Run(args);
    // back() must not be called on the empty row, so that one gets a label of its own.
    const std::string label = args.empty() ? "(nothing)" : args.back();
    EXPECT_EQ(result.exitCode, 2) << label;
    EXPECT_EQ(result.out, "") << label;
    // rfind with position 0 can match only at the start, so this tests that stderr begins with the
    // program's name.
    EXPECT_EQ(result.err.rfind("tarvo-bmp-cli: ", 0), 0u) << label << ": " << result.err;
    EXPECT_NE(result.err.find("Usage:"), std::string::npos) << label;
  }
}

// Asking for help is a success, so the text goes to stdout and stderr stays empty. Help also wins
// after a command and a FILE: x.bmp does not exist, and no error mentions it.
TEST_F(CommandLineTest, HelpAndVersionGoToStdout) {
  std::vector<std::vector<std::string>> helpCalls = {
      {"--help"}, {"add-header", "--help"}, {"remove-header", "x.bmp", "--help"}};
#ifdef _WIN32
  // and "/?", as Windows' own tools take it
  helpCalls.insert(helpCalls.end(), {{"/?"}, {"add-header", "/?"}, {"remove-header", "x.bmp", "/?"}});
#endif
  // Each way of asking must show the usage lines of add-header and info alike, whichever command
  // came before it.
  for (const std::vector<std::string>& args : helpCalls) {
    const CliResult result = Run(args);
    EXPECT_EQ(result.exitCode, 0) << args.back();
    EXPECT_NE(result.out.find("tarvo-bmp-cli add-header [--width TEXT]"), std::string::npos);
    EXPECT_NE(result.out.find("tarvo-bmp-cli info [OPTION]... FILE..."), std::string::npos);
    EXPECT_NE(result.out.find("--size auto"), std::string::npos);
    EXPECT_EQ(result.err, "");
  }
  const CliResult version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The whole output is compared, so a new version number has to be changed here too.
  EXPECT_EQ(version.out, "tarvo-bmp-cli 0.1.0\n");
}

#ifdef _WIN32
// Windows shells pass wildcards on as typed: the program expands those in
// the last part of each FILE argument, as Windows' own tools do.
TEST_F(CommandLineTest, WildcardsInFilesAreExpandedAsByWindowsTools) {
  // Eight bytes make one 2 x 1 picture, the size each row below passes, so a file that is matched
  // also converts.
  const std::string pixels = SomeBytes(2 * 1 * 4);
  MakeFolder(dir / "sub");
  MakeFolder(dir / "folder.bin");  // a folder is no file to convert
  // The names are written out of order and in mixed case to show the sorting; ab.bin tells * from
  // ?, since ? stands for exactly one character.
  for (const char* name : {"b.bin", "A.BIN", "c.bin", "ab.bin", "图片.bin", "sub/d.bin", "sub/e.bin"})
    WriteFile(dir / name, pixels);
  struct Row {
    std::vector<std::string> files;  // after add-header --width=2 --height=1
    int exitCode;
    std::string out, err;
  };
  const std::string done = ": 加文件头结束！\n";
  // The rows run in one folder, but the outputs end in .bmp and so never match the patterns of
  // later rows. Error 123 is Windows' code for an invalid name: the * in the folder part is passed
  // on as it stands, and no folder can be called that.
  const Row rows[] = {
      // sorted by name, letter case ignored; matched as the file system matches
      {{"*.bin"}, 0, "A.BIN" + done + "ab.bin" + done + "b.bin" + done + "c.bin" + done + "图片.bin" + done, ""},
      {{"?.BIN"}, 0, "A.BIN" + done + "b.bin" + done + "c.bin" + done, ""},
      {{"图*.bin"}, 0, "图片.bin" + done, ""},
      // the folder part as it was typed
      {{"sub\\*.bin", "sub/?.bin"},
       0,
       "sub\\d.bin" + done + "sub\\e.bin" + done + "sub/d.bin" + done + "sub/e.bin" + done,
       ""},
      // a pattern that matches no file is a missing file; the others go on
      {{"*.xyz", "b.bin"}, 1, "b.bin" + done, "*.xyz: File not found.\n"},
      {{"missing\\*.bin"}, 1, "", "missing\\*.bin: Invalid filename.\n"},
      // only the last part is a pattern
      {{"*\\d.bin"}, 1, "", "*\\d.bin: I/O error 123.\n"},
  };
  for (const Row& row : rows) {
    // The options come first and are the same for each row, so rows differ only in their FILE
    // arguments.
    std::vector<std::string> args = {"add-header", "--width=2", "--height=1"};
    args.insert(args.end(), row.files.begin(), row.files.end());
    const CliResult result = Run(args);
    EXPECT_EQ(result.exitCode, row.exitCode) << row.files.front();
    EXPECT_EQ(result.out, row.out) << row.files.front();
    EXPECT_EQ(result.err, row.err) << row.files.front();
  }
  EXPECT_EQ(ReadFile(dir / "图片.bmp"), BmpHeader(2, 1, 8) + pixels + Bytes({0, 0}));
  EXPECT_TRUE(FileExists(dir / "A.bmp"));

  // Option values are texts, never patterns; info expands its FILEs too.
  CliResult result = Run({"add-header", "--width", "*", "b.bin"});
  // The folder holds many files that * would match, yet the message quotes the star itself.
  EXPECT_EQ(result.err, "b.bin: '*' is not a valid integer value.\n");
  result = Run({"info", "?.bin"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::size_t a = result.out.find("A.BIN:\n"), b = result.out.find("b.bin:\n"), c = result.out.find("c.bin:\n");
  // npos is the largest value, so a or b missing breaks one of the comparisons; only c needs a
  // test of its own. ab.bin does not match, so its line cannot be mistaken for that of b.bin.
  EXPECT_TRUE(a < b && b < c && c != std::string::npos) << result.out;
}
#endif

// Each file differs in one thing that info has to notice: the size of a raw file, its fourth
// bytes, the BMP header, the masks, or a BIN file beside it. The numbers in the expected lines
// follow from how the files are made here, so a change to one needs a change to the other.
TEST_F(CommandLineTest, InfoSaysWhatEachFileIsAndWhatTheConversionsWouldDo) {
  const std::string raw = SomeBytes(293 * 60 * 4);
  WriteFile(dir / "logo.bin", raw);
  // Ten bytes are two whole pixels and 2 bytes over.
  WriteFile(dir / "odd.bin", SomeBytes(10));
  // Built the way add-header writes it, with the height stored as -60 for rows from top to bottom,
  // so info can say that it converts as is.
  WriteFile(dir / "logo.bmp", BmpHeader(293, 60, 293 * 60 * 4) + raw + std::string(2, '\0'));
  // The pixels start at 14 + 124 = 138. With 70320 bytes of pixels the header accounts for 70458,
  // and the ten zeros after them make the file 70468 bytes.
  WriteFile(dir / "editor.bmp", MakeBmp({.infoHeaderSize = 124, .width = 293, .height = 60, .compression = 3,
                                         .after = std::string(10, '\0')}, raw));
  // paint.bmp and exported.bmp are the same picture. Only the second has a BIN file of its name,
  // of exactly 70320 bytes, beside it; that alone decides whether the missing fourth bytes can be
  // filled in.
  WriteFile(dir / "paint.bmp", MakeBmp({.width = 293, .height = 60, .bitsPerPixel = 24}, raw));
  WriteFile(dir / "exported.bmp", MakeBmp({.width = 293, .height = 60, .bitsPerPixel = 24}, raw));
  WriteFile(dir / "exported.bin", raw);
  WriteFile(dir / "opaque.bin", WithFourthBytes(raw, '\xFF'));
  // 7 x 11 x 13 = 1001 pixels have just four pairs of divisors, so the expected line can list each
  // size in both directions.
  WriteFile(dir / "odd-size.bin", SomeBytes(7 * 11 * 13 * 4));  // no common size among its divisors
  WriteFile(dir / "clear.bin", WithFourthBytes(raw, '\0'));
  std::string three = raw;  // fourth bytes 00, 7F and FF in turn
  // at starts on the first fourth byte and moves a pixel at a time, so at / 4 is the pixel's
  // number, and its remainder by 3 picks the value.
  for (std::size_t at = 3; at < three.size(); at += 4) three[at] = "\x00\x7F\xFF"[at / 4 % 3];
  WriteFile(dir / "three.bin", three);
  // GIMP's X8R8G8B8: 32 bits whose masks leave the fourth byte out.
  std::filesystem::copy_file(std::filesystem::u8path(TARVO_EDITOR_FIXTURES "/bmp/gimp-x8r8g8b8.bmp"),
                             std::filesystem::u8path(dir / "gimp.bmp"));
  // In the fits line of logo.bin only the beginning is given, as 17580 pixels have many more
  // divisors. The cannot convert line names the BIN file and its exact length, so the user can see
  // what would make the conversion possible.
  const std::vector<InfoRow> rows = {
      {"logo.bin", {"logo.bin:\n", "  kind: not a BMP file, 70320 bytes\n", "  raw pixels: 17580 of 4 bytes\n",
                    "  fits: 293 x 60, 60 x 293, "}},
      {"opaque.bin", {"  fourth bytes: FF in every pixel\n"}},
      {"clear.bin", {"  fourth bytes: 00 in every pixel\n"}},
      {"three.bin", {"  fourth bytes: varies: 3 distinct values\n"}},
      // nearest to square first, landscape before portrait
      {"odd-size.bin", {"  fits: 77 x 13, 13 x 77, 91 x 11, 11 x 91, 143 x 7, 7 x 143, 1001 x 1, "
                        "1 x 1001\n"}},
      {"odd.bin", {"  raw pixels: not a whole number of 4-byte pixels (2 bytes over)\n"}},
      {"logo.bmp", {"  kind: BMP file, 40-byte information header (BITMAPINFOHEADER)\n",
                    "  picture: 293 x -60 pixels, 32 bits a pixel, rows stored top to bottom\n",
                    "  remove header: converts as is (add header's own layout): 70320 bytes of pixels\n"}},
      {"editor.bmp", {"  kind: BMP file, 124-byte information header (BITMAPV5HEADER)\n",
                      "  compression: BI_BITFIELDS, masks red 00FF0000, green 0000FF00, blue 000000FF, alpha "
                      "FF000000 (in the header)\n",
                      "  pixels: from offset 138\n",
                      "  file size: 70468 bytes; the header needs 70458, so 10 bytes after the pixels\n",
                      "  fourth byte: the picture's alpha\n",
                      "  remove header: converts (rows turned top-down, 138 header bytes skipped, 10 bytes after "
                      "the pixels ignored): 70320 bytes of pixels\n"}},
      {"paint.bmp", {"  picture: 293 x 60 pixels, 24 bits a pixel, rows stored bottom to top\n",
                     "  fourth byte: none (nothing at paint.bin to take it from)\n",
                     "  remove header: cannot convert: A BMP file with 24 bits a pixel has no fourth byte for the raw "
                     "pixels: keep the exported BIN file of this picture at paint.bin (exactly 70320 bytes), save the "
                     "picture as a 32-bit BMP with 8 bits each for blue, green, red and alpha, or give every pixel "
                     "one with --fourth-byte (such as --fourth-byte FF)\n"}},
      {"gimp.bmp", {"  compression: BI_BITFIELDS, masks red 00FF0000, green 0000FF00, blue 000000FF (in the header)\n",
                    "  fourth byte: as stored, the byte its masks leave out (nothing at gimp.bin to take it from)\n",
                    "  remove header: converts (rows turned top-down, 138 header bytes skipped): 60 bytes of pixels\n"}},
      {"exported.bmp", {"  fourth byte: from the BIN file it replaces, exported.bin\n",
                        "  remove header: converts (rows turned top-down, 3-byte pixels given a fourth byte, 2 bytes after "
                        "the pixels ignored): 70320 "
                        "bytes of pixels\n"}},
  };
  ExpectInfoLines(rows);
  // Files that cannot be read get their error line, and the exit code says so.
  const CliResult some = Run({"info", "logo.bin", "missing.bin", "paint.bmp"});
  EXPECT_EQ(some.exitCode, 1);
  EXPECT_EQ(some.err, "missing.bin: File not found.\n");
  // The unreadable file in the middle costs neither of its neighbours its description.
  EXPECT_NE(some.out.find("logo.bin:\n"), std::string::npos);
  EXPECT_NE(some.out.find("paint.bmp:\n"), std::string::npos);
}

// Run-length pixels are as long as their commands, which reach to the end
// of GIMP's file: nothing after them is left over.
TEST_F(CommandLineTest, InfoMeasuresRunLengthPixelsByTheirCommands) {
  // The file is copied into the test's folder, so that the output info plans for lies there too.
  WriteFile(dir / "gimp-rle8.bmp", ReadFile(TARVO_EDITOR_FIXTURES "/bmp/gimp-rle8.bmp"));
  // A palette picture has no fourth byte; giving one lets info show a plan instead of a refusal.
  const CliResult result = Run({"info", "--fourth-byte", "FF", "gimp-rle8.bmp"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The numbers agree with each other: 126 bytes before the pixels and 42 of commands make the 168
  // of the file, and the 112 bytes of output are 28 pixels of 4 bytes.
  for (const std::string line : {"  pixels: from offset 126, 42 bytes of run-length commands\n",
                                 "  file size: 168 bytes; the header needs 168\n",
                                 "  fourth byte: FF in every pixel, as given\n",
                                 "  remove header: converts (rows turned top-down, 126 header bytes skipped, run-length "
                                 "palette indices expanded and looked up): 112 bytes of pixels\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << "lacks: " << line << "in:\n" << result.out;
  }
}

// A PNG file: its picture, alpha, the colour chunks that change nothing,
// an animation's default image, and the plan.
TEST_F(CommandLineTest, InfoDescribesAPngFile) {
  // The fixtures get short names of their own, because the expected lines contain names made from
  // them, such as interlaced.bin.
  const auto copy = [this](const std::string& fixture, const std::string& name) {
    WriteFile(dir / name, ReadFile(std::string(TARVO_PNG_FIXTURES) + "/" + fixture));
  };
  copy("png/imagemagick-interlaced.png", "interlaced.png");
  copy("png/pillow-rgb.png", "rgb.png");
  copy("png/pillow-p-trns.png", "palette.png");
  copy("png/pillow-rgba-colour-chunks.png", "chunks.png");
  copy("png/pillow-apng.png", "animated.png");
  // The pictures are 13 x 7, so each would give 91 pixels or 364 bytes. rgb.png has neither alpha
  // nor an rgb.bin beside it and is refused, while palette.png gets its fourth bytes from tRNS. An
  // interlaced file is held whole because its rows are complete only after the last pass.
  const std::vector<InfoRow> rows = {
      {"interlaced.png", {"  kind: PNG file\n",
                          "  picture: 13 x 7 pixels, RGB with alpha, 8 bits a sample, interlaced (Adam7): held whole "
                          "in memory while it converts\n",
                          "  alpha: an alpha channel\n", "  colour chunks: gAMA, cHRM, ignored: the samples are taken as stored\n",
                          "  fourth byte: the picture's alpha\n", "  output: interlaced.bin, a new file\n",
                          "  remove header: converts (PNG decoded): 364 bytes of pixels\n"}},
      {"rgb.png", {"  picture: 13 x 7 pixels, RGB, 8 bits a sample, not interlaced\n", "  alpha: none\n",
                   "  fourth byte: none (nothing at rgb.bin to take it from)\n",
                   "  remove header: cannot convert: A PNG file without alpha (RGB, 8 bits a sample) has no fourth "
                   "byte for the raw pixels: keep the exported BIN file of this picture at rgb.bin (exactly 364 "
                   "bytes), save the picture as a PNG with alpha, or give every pixel one with --fourth-byte (such "
                   "as --fourth-byte FF)\n"}},
      {"palette.png", {"  picture: 13 x 7 pixels, palette, 4 bits a sample, not interlaced\n",
                       "  palette: 16 colours\n", "  alpha: the palette's, from tRNS\n",
                       "  fourth byte: the picture's transparency (tRNS)\n"}},
      {"chunks.png", {"  colour chunks: gAMA, cHRM, iCCP, ignored: the samples are taken as stored\n"}},
      {"animated.png", {"  animation: acTL: more pictures than one; converts its default image\n"}},
  };
  ExpectInfoLines(rows);
}

// info with --format png says which PNG add header would write: RGB alone
// where every fourth byte is 00.
TEST_F(CommandLineTest, InfoSaysWhichPngAddHeaderWrites) {
  // Six pixels, which fit the 3x2 given below.
  const std::string pixels = SomeBytes(3 * 2 * 4);
  WriteFile(dir / "varied.bin", pixels);
  // Written as alpha, 00 would make each pixel fully transparent; such a file is planned as RGB
  // alone.
  WriteFile(dir / "clear.bin", WithFourthBytes(pixels, '\0'));
  for (const auto& [file, line] :
       {std::pair<std::string, std::string>{"varied.bin", "  format: PNG, 8-bit RGB with the fourth byte as alpha\n"},
        {"clear.bin", "  format: PNG, 8-bit RGB without alpha: every fourth byte is 00\n"}}) {
    const CliResult result = Run({"info", "--format", "png", "--size", "3x2", file});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
    // Cutting three characters leaves the name with its dot, to which png is added: varied.bin
    // becomes varied.png.
    EXPECT_NE(result.out.find("  output: " + file.substr(0, file.size() - 3) + "png, a new file\n"), std::string::npos)
        << result.out;
  }
}

// A raw file's likely size comes first, above the list of every size it fits.
TEST_F(CommandLineTest, InfoNamesTheSizeThePixelsShowAboveEverySizeThatFits) {
  // Both files have the same length and so fit the same sizes; only their pixels differ, and with
  // them whether one size can be called likely.
  WriteFile(dir / "screen.bin", ScreenPicture(120, 90).bytes);
  WriteFile(dir / "flat.bin", OneColourPicture(120, 90).bytes);
  const CliResult result = Run({"info", "screen.bin", "flat.bin"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::size_t screen = result.out.find("screen.bin:\n"), flat = result.out.find("flat.bin:\n");
  // The search starts at the file's own heading. If the line were missing, npos would fail the
  // comparison below.
  const std::size_t likely = result.out.find("  likely size: 120 x 90\n", screen);
  EXPECT_LT(likely, result.out.find("  fits: ", screen)) << result.out;
  // Being above the second heading shows that the line belongs to screen.bin.
  EXPECT_LT(likely, flat) << result.out;
  // Starting from flat skips what was said of the first file.
  EXPECT_NE(result.out.find("  likely size: unsure (one colour)\n", flat), std::string::npos) << result.out;
}

// Where the output goes, what it replaces there, and the colour replaced:
// the plan's own lines.
TEST_F(CommandLineTest, InfoSaysWhereTheOutputGoesAndWhatItReplaces) {
  const std::string pixels = SomeBytes(3 * 2 * 4);
  // The two BMP files are the same. old.bmp has a BIN file in its place already, with the 7 bytes
  // of "earlier", and new.bmp has none.
  WriteFile(dir / "new.bmp", AsAddHeaderWrites(3, 2, pixels));
  WriteFile(dir / "old.bmp", AsAddHeaderWrites(3, 2, pixels));
  WriteFile(dir / "old.bin", "earlier");
  MakeFolder(dir / "out");
  struct Row {
    std::vector<std::string> args;
    std::string line;
  };
  // The same old.bmp replaces a file in one row and makes a new one in the next, because
  // --output-dir points to the empty folder out. The path is shown with the platform's own
  // separator, hence the two forms. The last row gives no --replace, so the default FF00FF
  // appears.
  const Row rows[] = {
      {{"info", "new.bmp"}, "  output: new.bin, a new file\n"},
      {{"info", "old.bmp"}, "  output: old.bin, replacing the file of 7 bytes there once the conversion succeeds\n"},
#ifdef _WIN32
      {{"info", "--output-dir", "out", "old.bmp"}, "  output: out\\old.bin, a new file\n"},
#else
      {{"info", "--output-dir", "out", "old.bmp"}, "  output: out/old.bin, a new file\n"},
#endif
      {{"info", "--recolour", "--find", "010203", "new.bmp"}, "  recolour: pixels of 010203 become FF00FF\n"},
  };
  for (const Row& row : rows) {
    const CliResult result = Run(row.args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // On a failure the message shows the whole output, since the wanted line may be there with
    // other words.
    EXPECT_NE(result.out.find(row.line), std::string::npos) << "lacks: " << row.line << "in:\n" << result.out;
  }
}

}  // namespace
}  // namespace tarvo
