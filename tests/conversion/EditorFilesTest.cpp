// Remove header on the BMP files that image programs really save, made from
// known pictures (tests/fixtures/editors, where make.sh records the program
// and command behind each file): a file converts to exactly the picture's
// raw pixels, taking the fourth byte it lacks from the export at the output
// name or from --fourth-byte, or is refused for its fault, and then nothing
// is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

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

// The refusals a kind of refusal in the manifest may be, by the start of
// its name; none for a kind the test does not know.
std::vector<Refusal> RefusalsOfKind(const std::string& kind) {
  const std::pair<std::string, std::vector<Refusal>> kinds[] = {
      {"not a BMP", {Refusal::kEmptyFile, Refusal::kNotBmp}},
      {"truncated", {Refusal::kHeaderTruncated, Refusal::kMasksTruncated, Refusal::kPaletteTruncated,
                     Refusal::kPixelsTruncated, Refusal::kPixelsEndEarly, Refusal::kRunLengthEndsEarly}},
      {"os2-header", {Refusal::kOs2Header}},
      {"header size ", {Refusal::kUnknownHeaderSize}},
      {"planes ", {Refusal::kPlanes}},
      {"compressed ", {Refusal::kEmbeddedImage}},
      {"compression ", {Refusal::kCompressed}},
      {"bits-per-pixel ", {Refusal::kBitsPerPixel}},
      {"masks ", {Refusal::kMasksNotWholeBytes, Refusal::kMasksNotContiguous}},
      {"width ", {Refusal::kNoPicture}},
      {"height ", {Refusal::kNoPicture}},
      {"rle top-down", {Refusal::kRunLengthTopDown}},
      {"offset inside header", {Refusal::kPixelsInsideHeader}},
      {"palette index", {Refusal::kPaletteIndex}},
      {"rle past picture", {Refusal::kRunPastPicture}},
  };
  for (const auto& [prefix, refusals] : kinds) {
    if (kind.rfind(prefix, 0) == 0) return refusals;
  }
  return {};
}

// The compression a kind of refusal in the manifest names ("JPEG").
std::optional<std::uint32_t> CompressionNamed(const std::string& name) {
  const std::pair<std::string, std::uint32_t> names[] = {
      {"RLE8", compression::kRle8}, {"RLE4", compression::kRle4}, {"JPEG", compression::kJpeg},
      {"PNG", compression::kPng}};
  for (const auto& [named, value] : names) {
    if (named == name) return value;
  }
  return std::nullopt;
}

// The facts of the file that a kind of refusal in the manifest names, where
// it names any: "compressed JPEG", "bits-per-pixel 4 with RLE8".
void ExpectNamedFacts(const std::string& kind, const BmpFacts& bmp) {
  const std::string compressed = "compressed ", bits = "bits-per-pixel ", with = " with ";
  if (kind.rfind(compressed, 0) == 0) {
    EXPECT_EQ(CompressionNamed(kind.substr(compressed.size())), bmp.compression) << kind;
  }
  if (kind.rfind(bits, 0) == 0) {
    const std::size_t end = kind.find(' ', bits.size());
    EXPECT_EQ(kind.substr(bits.size(), end - bits.size()), std::to_string(bmp.bitsPerPixel)) << kind;
    if (const std::size_t at = kind.find(with); at != std::string::npos) {
      EXPECT_EQ(CompressionNamed(kind.substr(at + with.size())), bmp.compression) << kind;
    }
  }
}

class EditorFilesTest : public ::testing::TestWithParam<Fixture> {
 protected:
  // Converts the fixture, with `atOutputName` there first (if any).
  Ran Convert(std::optional<std::string> atOutputName, std::optional<std::uint8_t> fourthByte) {
    fs::remove(dir / "in.bin");
    if (atOutputName) WriteFile(dir / "in.bin", *atOutputName);
    return RunRemoveHeader({"in.bmp", false, "", "", fourthByte});
  }
  std::string Fixtures(const std::string& name) const { return ReadFile(kFixtures + "/" + name); }

  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_P(EditorFilesTest, ConvertsToThePicturesRawPixelsOrIsRefusedForItsFault) {
  const Fixture& fixture = GetParam();
  fs::copy_file(fs::u8path(kFixtures + "/" + fixture.file), fs::u8path(dir / "in.bmp"));
  if (fixture.result == "refused") {
    const Ran run = Convert(std::nullopt, 0x5A);
    const std::vector<Refusal> refusals = RefusalsOfKind(fixture.expected);
    ASSERT_FALSE(refusals.empty()) << "a kind of refusal the test does not know: " << fixture.expected;
    ASSERT_TRUE(run.failure.has_value()) << fixture.expected << ": " << ::testing::PrintToString(run.outcome);
    EXPECT_EQ(run.failure->kind, FailureKind::kRefused) << ::testing::PrintToString(*run.failure);
    EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), static_cast<Refusal>(run.failure->code)) !=
                refusals.end())
        << fixture.expected << ": " << ::testing::PrintToString(*run.failure);
    ExpectNamedFacts(fixture.expected, run.bmp);
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});
    return;
  }
  const std::string expected = Fixtures(fixture.expected);
  const std::string other = SomeBytes(expected.size(), 3);
  if (fixture.result == "converts") {
    // The picture's own fourth byte: no export and no byte given changes it.
    for (const auto& [there, given] : {std::pair<std::optional<std::string>, std::optional<std::uint8_t>>{},
                                       {other, std::nullopt}, {std::nullopt, 0x5A}}) {
      EXPECT_EQ(Convert(there, given).failure, std::nullopt) << fixture.program;
      EXPECT_TRUE(ReadFile(dir / "in.bin") == expected) << fixture.program;
    }
    return;
  }
  ASSERT_EQ(fixture.result, "needs-fourth-byte");
  EXPECT_EQ(Convert(Fixtures(fixture.exported), std::nullopt).failure, std::nullopt) << "with the export";
  EXPECT_TRUE(ReadFile(dir / "in.bin") == expected) << "with the export " << fixture.exported;

  EXPECT_EQ(Convert(other, 0x5A).failure, std::nullopt) << "with --fourth-byte";
  EXPECT_TRUE(ReadFile(dir / "in.bin") == WithFourthBytes(expected, '\x5A')) << "with --fourth-byte";

  const Ran run = Convert(std::nullopt, std::nullopt);
  if (fixture.fourthByte == "refused") {
    // The refusal names the output and the size an export there must have.
    EXPECT_EQ(run.failure, Refused(Refusal::kNoFourthByte, "in.bin"));
    EXPECT_EQ(run.bmp.rawBytes, expected.size());
    EXPECT_EQ(run.sizeThere, std::nullopt);
    EXPECT_EQ(FolderEntries(dir.path()), Strings{"in.bmp"});
  } else {
    // A 32-bit file whose masks leave a byte out keeps that byte as stored.
    const std::string stored = fixture.fourthByte == "alpha"
                                   ? WithFourthBytes(expected, Fixtures("source.raw"))
                                   : WithFourthBytes(expected, static_cast<char>(std::stoi(fixture.fourthByte, nullptr, 16)));
    EXPECT_EQ(run.failure, std::nullopt) << "with nothing given";
    EXPECT_TRUE(ReadFile(dir / "in.bin") == stored) << "with nothing given";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EditorFilesTest, ::testing::ValuesIn(Manifest()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           return RowName(info.index, fs::path(info.param.file).stem().string());
                         });

}  // namespace
}  // namespace tarvo
