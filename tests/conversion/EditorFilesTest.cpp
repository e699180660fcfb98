// Remove header on the BMP files that image programs really save, made from
// one known picture (tests/fixtures/editors, where make.sh records the
// program and command behind each file): a file either converts to exactly
// the picture's raw pixels, or is refused with a message that names its
// fault and says how to save the picture, and then nothing is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "ConversionRun.h"
#include "tarvo/RemoveHeader.h"
#include "TestFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
namespace fs = std::filesystem;

const std::string kFixtures = TARVO_EDITOR_FIXTURES;

struct Fixture {
  std::string file;      // bmp/NAME.bmp
  bool converts = false;
  std::string expected;  // expected/NAME.raw, or the kind of refusal
  std::string program;
};

// How a row names itself in test listings and failures.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.file; }

// The first columns of manifest.tsv: file, result, expected, fourth byte, program.
std::vector<Fixture> Manifest() {
  std::ifstream in(kFixtures + "/manifest.tsv");
  std::vector<Fixture> fixtures;
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::istringstream columns(line);
    Fixture fixture;
    std::string result, fourthByte;
    std::getline(columns, fixture.file, '\t');
    std::getline(columns, result, '\t');
    std::getline(columns, fixture.expected, '\t');
    std::getline(columns, fourthByte, '\t');
    std::getline(columns, fixture.program, '\t');
    fixture.converts = result == "converts";
    fixtures.push_back(fixture);
  }
  return fixtures;
}

// What the message of each kind of refusal must name.
std::string NamedInMessage(const std::string& kind) {
  const std::pair<std::string, std::string> kinds[] = {
      {"not a BMP", "Not a BMP file"},
      {"truncated", "A truncated BMP file"},
      {"os2-header", "An OS/2 BMP file"},
      {"planes ", "colour planes"},
      {"compressed ", ""},  // the compression's own name, below
      {"bits-per-pixel ", " bits a pixel"},
      {"masks ", "colour masks do not each cover a whole byte"},
      {"width ", "describe no picture"},
      {"height ", "describe no picture"},
      {"offset inside header", "inside its"},
  };
  for (const auto& [prefix, named] : kinds) {
    if (kind.rfind(prefix, 0) != 0) continue;
    if (prefix == "compressed ") return kind.substr(prefix.size());
    if (prefix == "bits-per-pixel ") return "with " + kind.substr(prefix.size()) + named;
    return named;
  }
  return "(unknown kind " + kind + ")";
}

class EditorFilesTest : public ::testing::TestWithParam<Fixture> {
 protected:
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_P(EditorFilesTest, ConvertsToThePicturesRawPixelsOrIsRefusedWithWhatToDo) {
  const Fixture& fixture = GetParam();
  fs::copy_file(kFixtures + "/" + fixture.file, dir / "in.bmp");
  const Shown outcome = RunRemoveHeader({"in.bmp", false, "", ""});
  if (fixture.converts) {
    EXPECT_EQ(outcome.error, "") << fixture.program;
    EXPECT_EQ(ReadFile(dir / "in.bin"), ReadFile(kFixtures + "/" + fixture.expected)) << fixture.program;
  } else {
    EXPECT_NE(outcome.error.find(NamedInMessage(fixture.expected)), std::string::npos)
        << fixture.expected << ": " << outcome.error;
    const bool saysWhatToDo = outcome.error.find("save the picture") != std::string::npos ||
                              outcome.error.find("choose the BMP file") != std::string::npos;
    EXPECT_TRUE(saysWhatToDo) << outcome.error;
    EXPECT_FALSE(FileExists(dir / "in.bin"));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EditorFilesTest, ::testing::ValuesIn(Manifest()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           return RowName(info.index, fs::path(info.param.file).stem().string());
                         });

}  // namespace
}  // namespace tarvo
