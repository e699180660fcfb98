// Every message the guides (README.md, README.zh-CN.md) quote in their
// tables of messages is one the program prints: each quote has a case here
// that makes a fixture, runs the real command line (or the window's form,
// for a message only the window words so) and finds the quote in what it
// printed. A quote without a case, or a case whose quote no guide holds,
// fails too, so the guides and these cases change together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "files/WidePath.h"
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChunkedPipe.h"
#endif

#include "BmpFiles.h"
#include "CliRun.h"
#include "FakeWindow.h"
#include "QuotedMessages.h"
#include "TestFiles.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kGuides[] = {"README.md", "README.zh-CN.md"};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<QuotedMessage> AllQuotes() {
  std::vector<QuotedMessage> quotes;
  for (const std::string& guide : kGuides) {
    for (QuotedMessage& quote : QuotedMessages(ReadText(TARVO_SOURCE_DIR "/" + guide), guide)) {
      quotes.push_back(std::move(quote));
    }
  }
  return quotes;
}

// A BMP file saved by an image program, or built field by field
// (tests/fixtures/editors records how each was made).
std::string Saved(const std::string& name) { return ReadFile(TARVO_EDITOR_FIXTURES "/bmp/" + name + ".bmp"); }

// `bytes` with the 32-bit little-endian field at `at` set to `value`.
std::string WithField(std::string bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

constexpr std::size_t kInfoSizeAt = 14;     // the information header's size
constexpr std::size_t kCompressionAt = 30;  // its compression

// The 5 x 3 picture of the fixtures, in the raw layout.
const std::string kRaw = SomeBytes(5 * 3 * 4);

enum class Where { kEverywhere, kLinux, kWindows };

// The folder a case stages its files in, and what must outlast the run.
struct Stage {
  std::string operator/(const std::string& name) const { return dir / name; }
  void Put(const std::string& name, const std::string& bytes) const { WriteFile(dir / name, bytes); }

  TempDir dir;
  std::vector<std::shared_ptr<void>> keep;
};

// What a case runs, and where its message shows.
struct Call {
  // The command line's arguments; for the window, {"remove-header", FILE}:
  // FILE typed into 要删减的文件 and 删文件头 pressed.
  std::vector<std::string> args;
  // The FILE whose line "FILE: message" holds the message; none: the
  // first line the command line printed to stderr is the message.
  std::optional<std::string> file = std::nullopt;
  bool window = false;
  CliLaunch launch = {};
};

struct MessageCase {
  std::string quote;
  Where where;
  std::function<Call(Stage&)> arrange;
};

void PrintTo(const MessageCase& row, std::ostream* out) { *out << row.quote; }

#ifdef _WIN32
// `path` held open by this process without sharing, as another program
// may hold it: busy (ERROR_SHARING_VIOLATION).
std::shared_ptr<void> KeptBusy(const std::string& path) {
  WriteFile(path, "an earlier output");
  const HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
  return std::shared_ptr<void>(file, [](HANDLE held) { ::CloseHandle(held); });
}
#else
// A copy of a program running from `path`: its file is busy (ETXTBSY).
std::shared_ptr<void> KeptBusy(const std::string& path) {
  fs::copy_file("/bin/sleep", path);
  fs::permissions(path, fs::perms::owner_all);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(path.c_str(), path.c_str(), "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Running once its file is mapped: until then the name is not busy.
  for (int tries = 0; tries < 200; ++tries) {
    if (ReadFile("/proc/" + std::to_string(child) + "/cmdline").starts_with(path)) break;
    ::usleep(10000);
  }
  return std::shared_ptr<void>(nullptr, [child](void*) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  });
}
#endif

// The named pipe `name` in `stage`, fed `bytes` while the run reads it.
void Piped([[maybe_unused]] Stage& stage, [[maybe_unused]] const std::string& name,
           [[maybe_unused]] const std::string& bytes) {
#ifdef _WIN32
  throw std::logic_error("the cases that read a pipe run on Linux only");
#else
  if (::mkfifo((stage / name).c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + name);
  stage.keep.push_back(std::make_shared<PipeFeed>(stage / name, bytes, std::vector<std::size_t>{bytes.size()}));
#endif
}

// A BMP file of the picture as add header writes it, rows top to bottom.
std::string TopDownBmp() { return AsAddHeaderWrites(5, 3, kRaw); }

// The command line with `args` on `file` (its last argument), read from its line.
Call OnFile(std::vector<std::string> args) {
  std::string file = args.back();
  return {std::move(args), std::move(file)};
}

// Remove header on the saved fixture `name`.
Call RemoveHeaderOf(Stage& s, const std::string& name, std::vector<std::string> options = {}) {
  s.Put(name + ".bmp", Saved(name));
  options.insert(options.begin(), "remove-header");
  options.push_back(name + ".bmp");
  return OnFile(std::move(options));
}

// Remove header on `bytes`, saved as "p.bmp".
Call RemoveHeaderOfBytes(Stage& s, const std::string& bytes, std::vector<std::string> options = {}) {
  s.Put("p.bmp", bytes);
  options.insert(options.begin(), "remove-header");
  options.push_back("p.bmp");
  return OnFile(std::move(options));
}

const std::string kSaveAs32Bit = "save the picture as a 32-bit BMP with 8 bits each for blue, green, red and alpha";

const std::vector<MessageCase>& Cases() {
  static const std::vector<MessageCase> cases = {
      // --- the status texts --------------------------------------------------------
      {"加文件头结束！", Where::kEverywhere,
       [](Stage& s) {
         s.Put("p.bin", kRaw);
         return OnFile({"add-header", "--width", "5", "--height", "3", "p.bin"});
       }},
      {"分辨率设置错误！", Where::kEverywhere,
       [](Stage& s) {
         s.Put("p.bin", kRaw);
         return OnFile({"add-header", "p.bin"});  // 293 x 60
       }},
      {"删减文件头成功！", Where::kEverywhere, [](Stage& s) { return RemoveHeaderOfBytes(s, TopDownBmp()); }},

      // --- the command line's usage errors -------------------------------------------
      {"tarvo-bmp-cli: no command given", Where::kEverywhere, [](Stage&) { return Call{{}}; }},
      {"tarvo-bmp-cli: unknown command 'X'", Where::kEverywhere, [](Stage&) { return Call{{"convert", "p.bin"}}; }},
      {"tarvo-bmp-cli: unknown option '--X' for add-header", Where::kEverywhere,
       [](Stage&) { return Call{{"add-header", "--recolour", "p.bin"}}; }},
      {"tarvo-bmp-cli: option '--X' needs a value", Where::kEverywhere,
       [](Stage&) { return Call{{"add-header", "p.bin", "--width"}}; }},
      {"tarvo-bmp-cli: option '--recolour' takes no value", Where::kEverywhere,
       [](Stage&) { return Call{{"remove-header", "--recolour=yes", "p.bmp"}}; }},
      {"tarvo-bmp-cli: no FILE given", Where::kEverywhere, [](Stage&) { return Call{{"add-header"}}; }},
      {"tarvo-bmp-cli: option '--fourth-byte' takes two hexadecimal digits, such as FF", Where::kEverywhere,
       [](Stage&) { return Call{{"remove-header", "--fourth-byte", "F", "p.bmp"}}; }},

      // --- files ---------------------------------------------------------------------
      {"File not found.", Where::kEverywhere, [](Stage&) { return OnFile({"add-header", "missing.bin"}); }},
      {"Invalid filename.", Where::kEverywhere, [](Stage&) { return OnFile({"add-header", "no-folder/p.bin"}); }},
      {"File access denied.", Where::kEverywhere,
       [](Stage& s) {
         MakeFolder(s / "folder.bin");
         return OnFile({"add-header", "folder.bin"});
       }},
      {"I/O error 6.", Where::kEverywhere, [](Stage&) { return OnFile({"add-header", ""}); }},
      {"I/O error 32.", Where::kEverywhere,
       [](Stage& s) {
         s.Put("p.bin", kRaw);
         s.keep.push_back(KeptBusy(s / "p.bmp"));  // at the output name
         return OnFile({"add-header", "--width", "5", "--height", "3", "p.bin"});
       }},
      {"I/O error 123.", Where::kWindows, [](Stage&) { return OnFile({"add-header", "a<b.bin"}); }},
      {"I/O error 206.", Where::kLinux,
       [](Stage&) { return OnFile({"add-header", std::string(300, 'n') + ".bin"}); }},
      {"Too many open files.", Where::kLinux,
       [](Stage& s) {
         s.Put("p.bin", kRaw);
         Call run = OnFile({"add-header", "--width", "5", "--height", "3", "p.bin"});
         run.launch.openFileLimit = 4;  // standard streams and the input
         return run;
       }},
      {"I/O error 112.", Where::kLinux,
       [](Stage& s) {
         s.Put("p.bin", kRaw);
         fs::create_symlink("/dev/full", s / "p.bmp");  // a device that is always full
         return OnFile({"add-header", "--width", "5", "--height", "3", "p.bin"});
       }},
      {"I/O error N.", Where::kLinux,
       [](Stage& s) {
         fs::create_symlink("/proc/self/mem", s / "p.bmp");  // address 0 of a process: EIO
         return OnFile({"remove-header", "p.bmp"});
       }},
      {"A truncated BMP file: it ends N bytes into its M bytes of pixels; save the picture again.", Where::kLinux,
       [](Stage& s) {
         const std::string bmp = TopDownBmp();
         Piped(s, "p.bmp", bmp.substr(0, bmp.size() - 2 - 20));  // a pipe has no size to check first
         return OnFile({"remove-header", "p.bmp"});
       }},
      {"A BMP file with its rows stored bottom to top cannot be read from a pipe: give the saved file itself.",
       Where::kLinux,
       [](Stage& s) {
         Piped(s, "p.bmp", Saved("photoshop-32"));
         return OnFile({"remove-header", "p.bmp"});
       }},
      {"A BMP file with its rows stored bottom to top cannot be read from a pipe: …", Where::kLinux,
       [](Stage& s) {
         Piped(s, "p.bmp", Saved("gimp-a8r8g8b8"));
         return OnFile({"remove-header", "p.bmp"});
       }},

      // --- numbers ---------------------------------------------------------------------
      {"'TEXT' is not a valid integer value.", Where::kEverywhere,
       [](Stage& s) {
         s.Put("p.bin", kRaw);
         return OnFile({"add-header", "--height", "abc", "p.bin"});
       }},

      // --- refusals ----------------------------------------------------------------------
      {"Output would overwrite the input file PATH; choose another output folder.", Where::kEverywhere,
       [](Stage& s) {
         s.Put("p.bin", TopDownBmp());  // a BMP file named as the raw file it would give
         return OnFile({"remove-header", "p.bin"});
       }},
      {"Picture too large for a BMP file: at most 4294967239 pixel bytes fit.", Where::kEverywhere,
       [](Stage& s) {
         MakeSparseFile(s / "huge.bin", 1073741810ull * 4);  // one pixel more than fits
         return OnFile({"add-header", "--width", "1073741810", "--height", "1", "huge.bin"});
       }},
      {"Replacement colour has fewer than six hexadecimal digits: 'TEXT' gives N bytes, a pixel needs 3.",
       Where::kEverywhere,
       [](Stage& s) {
         return RemoveHeaderOfBytes(s, AsAddHeaderWrites(1, 1, "\xFE\xFE\xFE\x01"), {"--recolour", "--replace", "FF00"});
       }},
      {"Not a BMP file: …", Where::kEverywhere, [](Stage& s) { return RemoveHeaderOfBytes(s, ""); }},
      {"Not a BMP file: the file is empty; choose the BMP file of the picture.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOfBytes(s, ""); }},
      {"Not a BMP file: it does not start with \"BM\"; choose the BMP file of the picture.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "not-bmp-raw"); }},
      {"A truncated BMP file: …", Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "truncated-header"); }},
      {"A truncated BMP file: it ends inside its header; save the picture again.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "truncated-header"); }},
      {"A truncated BMP file: it ends inside its colour masks; save the picture again.", Where::kEverywhere,
       [](Stage& s) {
         // its three masks follow the 40-byte header: cut inside the second
         return RemoveHeaderOfBytes(s, Saved("bitfields-masks-after-header").substr(0, 14 + 40 + 6));
       }},
      {"A truncated BMP file: it ends inside its palette; save the picture again.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "truncated-palette"); }},
      {"A truncated BMP file: its header describes N bytes of pixels from offset M, but the file ends after K bytes; "
       "save the picture again.",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "truncated-pixels"); }},
      {"A truncated BMP file: its run-length pixels end before the picture does; save the picture again.",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "rle8-no-end-of-picture", {"--fourth-byte", "FF"}); }},
      {"An OS/2 BMP file (N-byte information header): save the picture as a Windows 32-bit BMP with 8 bits each for "
       "blue, green, red and alpha.",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "os2-v2-64"); }},
      {"A BMP file with an information header of N bytes, which no known BMP version has: " + kSaveAs32Bit + ".",
       Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOfBytes(s, WithField(Saved("imagemagick-bmp"), kInfoSizeAt, 100)); }},
      {"A damaged BMP file: …", Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "planes-2"); }},
      {"A damaged BMP file: it declares N colour planes where a BMP has 1; save the picture again.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "planes-2"); }},
      {"A BMP file with a NAME picture inside: " + kSaveAs32Bit + ", uncompressed.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "jpeg-inside"); }},
      {"A BMP file with 2 bits a pixel: …", Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "bits-2"); }},
      {"A BMP file with N bits a pixel: " + kSaveAs32Bit + ".", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "bits-2"); }},
      {"A BMP file with N bits a pixel, compressed NAME: " + kSaveAs32Bit + ".", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "rle8-with-4-bits"); }},
      {"A compressed BMP file (NAME): " + kSaveAs32Bit + ", uncompressed.", Where::kEverywhere,
       [](Stage& s) {
         return RemoveHeaderOfBytes(s, WithField(Saved("imagemagick-bmp3-alpha"), kCompressionAt, 11));  // CMYK
       }},
      {"A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (…): " + kSaveAs32Bit + ".",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "a2r10g10b10"); }},
      {"A 16-bit BMP file whose colour masks are not each one run of bits of their own within the pixel (…): " +
           kSaveAs32Bit + ".",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "masks-16-overlap"); }},
      {"A damaged BMP file: width W and height H describe no picture; save the picture again.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "v5-width-0"); }},
      {"A damaged BMP file: its pixels would start at offset N, inside its M-byte header; save the picture again.",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "offset-inside-header"); }},
      {"A damaged BMP file: run-length pixels with the rows stored top to bottom, which BMP does not allow; save the "
       "picture again.",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "rle8-top-down"); }},
      {"A damaged BMP file: its run-length pixels go past the edge of the picture; save the picture again.",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "rle8-past-picture", {"--fourth-byte", "FF"}); }},
      {"A damaged BMP file: a pixel names colour N of a palette of M; save the picture again.", Where::kEverywhere,
       [](Stage& s) { return RemoveHeaderOf(s, "palette-index-beyond", {"--fourth-byte", "FF"}); }},
      {"A BMP file with 24 bits a pixel has no fourth byte for the raw pixels: keep the exported BIN file of this "
       "picture at PATH (exactly N bytes), or " + kSaveAs32Bit + ".",
       Where::kEverywhere,
       [](Stage& s) {
         Call run = RemoveHeaderOf(s, "paint-24");
         run.window = true;  // the window has no --fourth-byte to offer
         return run;
       }},
      {"A BMP file with 24 bits a pixel has no fourth byte for the raw pixels: keep the exported BIN file of this "
       "picture at PATH (exactly N bytes), " + kSaveAs32Bit +
           ", or give every pixel one with --fourth-byte (such as --fourth-byte FF)",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "paint-24"); }},
      {"A BMP file with 24 bits a pixel has no fourth byte for the raw pixels: keep the exported BIN file of this "
       "picture at PATH (exactly N bytes), …",
       Where::kEverywhere, [](Stage& s) { return RemoveHeaderOf(s, "paint-24"); }},
  };
  return cases;
}

// What the window's form shows for remove header on `file`, in `folder`:
// its status text, or its error box's text.
std::string WindowShows(const std::string& folder, const std::string& file) {
  Log log;
  FakeView view(log);
  FakeDialog dialog(log);
  form::TarvoForm form(view, dialog, "tarvo-bmp", folder);
  view.Attach(form);
  view.Type(form::Field::kBmpPath, file);
  form.Button4Click();
  const std::string box = "box [tarvo-bmp] ";
  for (const std::string& entry : log) {
    if (entry.starts_with(box)) return entry.substr(box.size());
  }
  return view.Status(form::StatusLabel::kRemoveHeader);
}

// The line of `file` ("FILE: message") among `lines`, without "FILE: ".
std::optional<std::string> LineOf(const std::string& file, const std::string& lines) {
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(file + ": ")) return line.substr(file.size() + 2);
  }
  return std::nullopt;
}

// What a case's run printed where its message shows.
std::string Printed(const Call& run, const Stage& stage) {
  if (run.window) return WindowShows(stage.dir.path(), stage / *run.file);
  const CliResult result = RunCli(stage.dir.path(), run.args, run.launch);
  if (!run.file) return result.err.substr(0, result.err.find('\n'));
  return LineOf(*run.file, result.out).value_or(LineOf(*run.file, result.err).value_or(
      "(no line for " + *run.file + "; stdout: " + result.out + "; stderr: " + result.err + ")"));
}

TEST(GuideMessagesTest, EveryQuoteHasACaseAndEveryCaseAQuote) {
  std::map<std::string, std::string> quoted;  // quote -> where first
  for (const QuotedMessage& quote : AllQuotes()) quoted.emplace(quote.text, quote.where);
  ASSERT_GT(quoted.size(), 40u) << "the guides' tables of messages were not found";
  std::set<std::string> cases;
  for (const MessageCase& row : Cases()) {
    EXPECT_TRUE(cases.insert(row.quote).second) << "two cases for " << row.quote;
    EXPECT_TRUE(quoted.contains(row.quote)) << "no guide quotes: " << row.quote;
  }
  for (const auto& [quote, where] : quoted) EXPECT_TRUE(cases.contains(quote)) << where << ": no case makes `" << quote << "`";
}

class GuideMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(GuideMessageTest, TheProgramPrintsIt) {
  const MessageCase& row = GetParam();
#ifdef _WIN32
  if (row.where == Where::kLinux) GTEST_SKIP() << "made by Linux only";
#else
  if (row.where == Where::kWindows) GTEST_SKIP() << "made by Windows only";
  if (TARVO_CLI_SANITIZED && row.quote == "Too many open files.") {
    GTEST_SKIP() << "the sanitizer runtime cannot run without free file descriptors";
  }
#endif
  Stage stage;
  const Call run = row.arrange(stage);
  const std::string printed = Printed(run, stage);
  EXPECT_TRUE(MatchesQuote(row.quote, printed)) << "quoted: " << row.quote << "\nprinted: " << printed;
}

INSTANTIATE_TEST_SUITE_P(Quotes, GuideMessageTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                           return RowName(info.index, info.param.quote.substr(0, 40));
                         });

TEST(QuotedMessagesTest, PlaceholdersStandForWhatTheySay) {
  struct Row {
    const char* quote;
    const char* message;
    bool matches;
  };
  const Row rows[] = {
      {"File not found.", "File not found.", true},
      {"File not found.", "File not found", false},
      {"I/O error N.", "I/O error 10005.", true},
      {"I/O error N.", "I/O error x.", false},
      {"An OS/2 BMP file (N-byte information header)", "An OS/2 BMP file (64-byte information header)", true},
      {"width W and height H", "width -5 and height 3", true},
      {"'TEXT' is", "'$GG' is", true},
      {"'TEXT' is", "'' is", false},
      {"unknown option '--X' for add-header", "unknown option '--recolour' for add-header", true},
      {"Not a BMP file: …", "Not a BMP file: the file is empty; choose the BMP file of the picture.", true},
      {"Not a BMP file: …", "A truncated BMP file: it ends inside its header", false},
      {"masks (…): save", "masks (red 3FF00000, green 000FFC00): save", true},
      {"a BMP has 1", "a BMP has 2", false},  // digits stand for themselves
      {"(exactly N bytes)", "(exactly 60 bytes; the file there holds 8)", false},
      {"加文件头结束！", "加文件头结束！", true},
  };
  for (const Row& row : rows) EXPECT_EQ(MatchesQuote(row.quote, row.message), row.matches) << row.quote << " / " << row.message;
}

TEST(QuotedMessagesTest, QuotesComeFromTheFirstColumnOfTablesOfMessages) {
  const std::string guide =
      "| Message | When |\n"
      "|---|---|\n"
      "| `One.`, `Two.` | `not this` |\n"
      "| `Pipe a\\|b.` | x |\n"
      "\n"
      "| Editor | Saves |\n"
      "|---|---|\n"
      "| `gimp` | x |\n"
      "\n"
      "  | 信息 | 含义 |\n"
      "  |---|---|\n"
      "  | `三.` | y |\n";
  std::vector<std::string> texts;
  for (const QuotedMessage& quote : QuotedMessages(guide, "g.md")) texts.push_back(quote.text + " @" + quote.where);
  EXPECT_EQ(texts, (std::vector<std::string>{"One. @g.md:3", "Two. @g.md:3", "Pipe a|b. @g.md:4", "三. @g.md:12"}));
}

}  // namespace
}  // namespace tarvo::testing
