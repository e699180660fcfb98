/*
 * Turns the tab-separated manifests in the fixture folder into the parameter lists of the PNG
 * tests. Rows splits a manifest into columns, and PngFixtures and DamagedPngs build one record
 * from each row. A manifest that cannot be opened, or an unknown refusal name, throws instead of
 * quietly leaving cases out.
 */
#include "PngFixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace tarvo::testing {
namespace {

// The rows of a manifest, after its line of column names.
std::vector<std::vector<std::string>> Rows(const std::string& manifest) {
  std::ifstream in(PngFixturePath(manifest));
  if (!in) throw std::runtime_error("no " + PngFixturePath(manifest));
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::vector<std::string> columns;
    for (std::string column; std::getline(row, column, '\t');) columns.push_back(column);
    // Pads short rows with empty strings, so callers may index columns 0 to 3 unchecked: a line of
    // two columns gets four empty ones. Columns past the sixth are dropped.
    columns.resize(6);
    rows.push_back(std::move(columns));
  }
  return rows;
}

// Maps the text of a manifest column to its enumerator; a refusal newly used in damaged.tsv needs
// an entry here as well.
Refusal RefusalNamed(const std::string& name) {
  const std::pair<const char*, Refusal> names[] = {
      {"kPngSignature", Refusal::kPngSignature},
      {"kPngCrc", Refusal::kPngCrc},
      {"kPngTruncated", Refusal::kPngTruncated},
      {"kPngHeaderOutOfRange", Refusal::kPngHeaderOutOfRange},
      {"kPngTooLarge", Refusal::kPngTooLarge},
      {"kPngChunkMissing", Refusal::kPngChunkMissing},
      {"kPngChunkMisplaced", Refusal::kPngChunkMisplaced},
      {"kPngChunkLength", Refusal::kPngChunkLength},
      {"kPngUnknownCritical", Refusal::kPngUnknownCritical},
      {"kPngZlib", Refusal::kPngZlib},
      {"kPngPaletteIndex", Refusal::kPngPaletteIndex},
  };
  for (const auto& [named, refusal] : names) {
    if (name == named) return refusal;
  }
  throw std::runtime_error("damaged.tsv names a refusal the tests do not know: " + name);
}

}  // namespace

std::string PngFixturePath(const std::string& name) { return std::string(TARVO_PNG_FIXTURES) + "/" + name; }

std::vector<PngFixture> PngFixtures() {
  std::vector<PngFixture> fixtures;
  // Only the exact word "alpha" sets the flag; any other text, or a column left empty by padding,
  // means no alpha.
  for (const auto& row : Rows("manifest.tsv")) fixtures.push_back({row[0], row[1], row[2] == "alpha", row[3]});
  return fixtures;
}

std::vector<DamagedPng> DamagedPngs() {
  std::vector<DamagedPng> damaged;
  for (const auto& row : Rows("damaged.tsv")) damaged.push_back({row[0], RefusalNamed(row[1]), row[2], row[3]});
  return damaged;
}

void PrintTo(const PngFixture& fixture, std::ostream* out) { *out << fixture.file; }
void PrintTo(const DamagedPng& damaged, std::ostream* out) { *out << damaged.file << " (" << damaged.how << ")"; }

}  // namespace tarvo::testing
