// Remove header on the BMP files that image programs really save, made from
// known pictures (tests/fixtures/editors, where make.sh records the program
// and command behind each file): a file converts to exactly the picture's
// raw pixels, taking the fourth byte it lacks from the export at the output
// name or from --fourth-byte, or is refused with a message that names its
// fault and says what to do, and then nothing is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "BmpFiles.h"
#include "ConversionRun.h"
#include "TestFiles.h"
#include "tarvo/RemoveHeader.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const std::string kFixtures = TARVO_EDITOR_FIXTURES;

struct Fixture {
  std::string file;        // bmp/NAME.bmp
  std::string result;      // converts, needs-fourth-byte or refused
  std::string expected;    // expected/NAME.raw, or the kind of refusal
  std::string fourthByte;  // needs-fourth-byte: what a file with neither source gives
  std::string program;
  std::string exported;    // needs-fourth-byte: the export that gives the expected fourth bytes
};

// How a row names itself in test listings and failures.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.file; }

// The columns of manifest.tsv the test reads: file, result, expected,
// fourth_byte, program (1-5), export (25).
std::vector<Fixture> Manifest() {
  std::ifstream in(kFixtures + "/manifest.tsv");
  std::vector<Fixture> fixtures;
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::vector<std::string> columns;
    for (std::string column; std::getline(row, column, '\t');) columns.push_back(column);
    columns.resize(26);
    fixtures.push_back({columns[0], columns[1], columns[2], columns[3], columns[4], columns[24]});
  }
  return fixtures;
}

// What the message of each kind of refusal must name.
std::string NamedInMessage(const std::string& kind) {
  const std::pair<std::string, std::string> kinds[] = {
      {"not a BMP", "Not a BMP file"},
      {"truncated", "A truncated BMP file"},
      {"os2-header", "An OS/2 BMP file"},
      {"header size ", "information header of"},
      {"planes ", "colour planes"},
      {"compressed ", ""},  // the compression's own name, below
      {"compression ", "compression "},
      {"bits-per-pixel ", " bits a pixel"},
      {"masks ", "colour masks"},
      {"width ", "describe no picture"},
      {"height ", "describe no picture"},
      {"rle top-down", "run-length pixels with the rows stored top to bottom"},
      {"offset inside header", "inside its"},
      {"palette index", "names colour"},
      {"rle past picture", "go past the edge of the picture"},
  };
  for (const auto& [prefix, named] : kinds) {
    if (kind.rfind(prefix, 0) != 0) continue;
    if (prefix == "compressed ") return kind.substr(prefix.size());
    if (prefix == "bits-per-pixel ") return "with " + kind.substr(prefix.size(), kind.find(' ', prefix.size()) - prefix.size()) + named;
    return named;
  }
  return "(unknown kind " + kind + ")";
}

class EditorFilesTest : public ::testing::TestWithParam<Fixture> {
 protected:
  // Converts the fixture, with `atOutputName` there first (if any).
  Shown Convert(std::optional<std::string> atOutputName, std::optional<std::uint8_t> fourthByte) {
    fs::remove(dir / "in.bin");
    if (atOutputName) WriteFile(dir / "in.bin", *atOutputName);
    return RunRemoveHeader({"in.bmp", false, "", "", fourthByte});
  }
  std::string Fixtures(const std::string& name) const { return ReadFile(kFixtures + "/" + name); }

  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_P(EditorFilesTest, ConvertsToThePicturesRawPixelsOrIsRefusedWithWhatToDo) {
  const Fixture& fixture = GetParam();
  fs::copy_file(fs::u8path(kFixtures + "/" + fixture.file), fs::u8path(dir / "in.bmp"));
  if (fixture.result == "refused") {
    const Shown shown = Convert(std::nullopt, 0x5A);
    EXPECT_NE(shown.error.find(NamedInMessage(fixture.expected)), std::string::npos)
        << fixture.expected << ": " << shown.error;
    const bool saysWhatToDo = shown.error.find("save the picture") != std::string::npos ||
                              shown.error.find("choose the BMP file") != std::string::npos;
    EXPECT_TRUE(saysWhatToDo) << shown.error;
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});
    return;
  }
  const std::string expected = Fixtures(fixture.expected);
  const std::string other = SomeBytes(expected.size(), 3);
  if (fixture.result == "converts") {
    // The picture's own fourth byte: no export and no byte given changes it.
    for (const auto& [there, given] : {std::pair<std::optional<std::string>, std::optional<std::uint8_t>>{},
                                       {other, std::nullopt}, {std::nullopt, 0x5A}}) {
      const Shown shown = Convert(there, given);
      EXPECT_EQ(shown.error, "") << fixture.program;
      EXPECT_TRUE(ReadFile(dir / "in.bin") == expected) << fixture.program;
    }
    return;
  }
  ASSERT_EQ(fixture.result, "needs-fourth-byte");
  Shown shown = Convert(Fixtures(fixture.exported), std::nullopt);
  EXPECT_EQ(shown.error, "") << "with the export";
  EXPECT_TRUE(ReadFile(dir / "in.bin") == expected) << "with the export " << fixture.exported;

  shown = Convert(other, 0x5A);
  EXPECT_EQ(shown.error, "") << "with --fourth-byte";
  EXPECT_TRUE(ReadFile(dir / "in.bin") == WithFourthBytes(expected, '\x5A')) << "with --fourth-byte";

  shown = Convert(std::nullopt, std::nullopt);
  if (fixture.fourthByte == "refused") {
    EXPECT_EQ(shown.error.rfind("A BMP file with ", 0), 0u) << shown.error;
    EXPECT_NE(shown.error.find("has no fourth byte for the raw pixels: keep the exported BIN file of this "
                               "picture at in.bin (exactly " + std::to_string(expected.size()) + " bytes)"),
              std::string::npos)
        << shown.error;
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});
  } else {
    // A 32-bit file whose masks leave a byte out keeps that byte as stored.
    const std::string stored = fixture.fourthByte == "alpha"
                                   ? WithFourthBytes(expected, Fixtures("source.raw"))
                                   : WithFourthBytes(expected, static_cast<char>(std::stoi(fixture.fourthByte, nullptr, 16)));
    EXPECT_EQ(shown.error, "") << "with nothing given";
    EXPECT_TRUE(ReadFile(dir / "in.bin") == stored) << "with nothing given";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EditorFilesTest, ::testing::ValuesIn(Manifest()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           return RowName(info.index, fs::path(info.param.file).stem().string());
                         });

}  // namespace
}  // namespace tarvo
