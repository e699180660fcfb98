// The PNG files image programs saved and the damaged copies made of them
// (tests/fixtures/png, where make-fixtures.py records how each was made),
// as rows for tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "tarvo/Refusal.h"

namespace tarvo::testing {

struct PngFixture {
  std::string file;      // png/NAME.png
  std::string expected;  // expected/NAME.raw: the program's own reading, alpha FF where the PNG has none
  bool alpha = false;    // the PNG carries alpha (an alpha channel or tRNS)
  std::string program;
};

struct DamagedPng {
  std::string file;  // damaged/NAME.png
  Refusal refusal = Refusal::kPngSignature;
  std::string chunk;  // the chunk the refusal names
  std::string how;    // what was done to it
};

std::string PngFixturePath(const std::string& name);  // in tests/fixtures/png
std::vector<PngFixture> PngFixtures();
std::vector<DamagedPng> DamagedPngs();

// A table test whose every row runs in a temporary folder of its own, made
// the current directory.
template <typename Row>
class RowInTempFolder : public ::testing::TestWithParam<Row> {
 protected:
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

void PrintTo(const PngFixture& fixture, std::ostream* out);
void PrintTo(const DamagedPng& damaged, std::ostream* out);

}  // namespace tarvo::testing
