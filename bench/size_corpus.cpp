// Runs the size guess over a corpus made by tests/fixtures/size-corpus/make-corpus.py
//   size_corpus CORPUS_DIR [dump]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "guess/PixelSource.h"
#include "guess/SizeEvidence.h"
#include "guess/SizeJudge.h"
#include "tarvo/SizeGuess.h"

// Prints one tab-separated line per manifest row, the expected size beside the guessed one, so
// that a whole corpus run can be compared or filtered as a table. Any second argument turns on the
// dump, which adds the measurements taken from the same file.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  const bool dump = argc > 2;
  std::ifstream manifest(dir + "/manifest.tsv");
  std::string line;
  // Drops the manifest's first line, which is not treated as a picture.
  std::getline(manifest, line);
  while (std::getline(manifest, line)) {
    std::istringstream row(line);
    std::string file, slice, held, fourth, alt;
    std::uint64_t width, height;
    std::getline(row, file, '\t');
    row >> width >> height;
    // Reading height stops at the tab behind it. Without skipping that tab, slice would come out
    // empty and each later column would shift by one.
    row.ignore();
    std::getline(row, slice, '\t');
    std::getline(row, held, '\t');
    std::getline(row, fourth, '\t');
    std::getline(row, alt, '\t');
    const tarvo::SizeGuess guess = tarvo::GuessSize(dir + "/" + file);
    std::printf("%s\t%lu\t%lu\t%s\t%s\t%s\t%d\t%lu\t%lu\t", file.c_str(), width, height, slice.c_str(), held.c_str(),
                alt.c_str(), static_cast<int>(guess.doubt), guess.size.width, guess.size.height);
    for (const tarvo::SizeGuess::Size& candidate : guess.candidates) std::printf("%lux%lu ", candidate.width, candidate.height);
    std::printf("\n");
    // The extra lines start with E (once per file) or W (once per measured width), which sets them
    // apart from the result line above them.
    if (dump) {
      std::ifstream in(dir + "/" + file, std::ios::binary);
      // The extra parentheses round the first iterator keep this from being parsed as a function
      // declaration.
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      tarvo::MemoryPixels pixels(bytes);
      const tarvo::PictureEvidence evidence = tarvo::MeasureEvidence(pixels);
      std::printf("E\t%d\t%lu\t%.3f\n", evidence.oneColour, evidence.pixelsLookedAt, evidence.meanChange);
      for (const auto& w : evidence.widths) {
        std::printf("W\t%lu\t%.3f\t%.4f\t%.4f", w.width, w.dipScore, w.copies, w.edgeCopies);
        for (double d : w.difference) std::printf("\t%.4f", d);
        for (double e : w.edgeRecurrence) std::printf("\t%.4f", e);
        std::printf("\t%.3f\t%.3f\t%lu\t%.3f\t%.3f", w.rowEnd.mean, w.rowEnd.error, w.rowEnd.rows, w.rowMiddle.mean,
                    w.rowMiddle.error);
        std::printf("\t%.3f\t%.3f", w.differenceByRowClass[tarvo::RowClassSlot(2, 0)],
                    w.differenceByRowClass[tarvo::RowClassSlot(2, 1)]);
        std::printf("\t%.3f\t%.3f", w.edgesByRowClass[tarvo::RowClassSlot(2, 0)],
                    w.edgesByRowClass[tarvo::RowClassSlot(2, 1)]);
        std::printf("\n");
      }
    }
  }
}
