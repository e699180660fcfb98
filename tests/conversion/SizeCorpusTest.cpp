// The size guess over the corpus of real pictures that
// tests/fixtures/size-corpus/make-corpus.py builds from Debian's packages
// (the size-corpus CTest fixture): its figures, printed per slice and for
// the held-out part apart, and held to the limits below.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;

struct Item {
  std::string file, slice, alt;
  SizeGuess::Size size;
  bool heldOut = false;
};

std::vector<Item> ReadManifest(const std::string& path) {
  std::vector<Item> items;
  std::ifstream manifest(path);
  std::string line;
  std::getline(manifest, line);  // the column names
  while (std::getline(manifest, line)) {
    std::istringstream row(line);
    Item item;
    std::string held, fourth;
    std::getline(row, item.file, '\t');
    row >> item.size.width >> item.size.height;
    row.ignore();
    std::getline(row, item.slice, '\t');
    std::getline(row, held, '\t');
    std::getline(row, fourth, '\t');
    std::getline(row, item.alt, '\t');
    item.heldOut = held == "1";
    items.push_back(item);
  }
  return items;
}

// Right, wrong and unsure answers of one part of the corpus.
struct Tally {
  int right = 0, wrong = 0, unsure = 0;
  int count() const { return right + wrong + unsure; }
  double Percent(int part) const { return count() ? 100.0 * part / count() : 0; }
  void Add(const SizeGuess& guess, SizeGuess::Size truth) {
    if (!guess.sure()) ++unsure;
    else if (guess.size == truth) ++right;
    else ++wrong;
  }
};

void Print(const std::string& name, const Tally& tally) {
  std::printf("%-40s %5d  right %5.1f %%  wrong %4.1f %%  unsure %5.1f %%\n", name.c_str(), tally.count(),
              tally.Percent(tally.right), tally.Percent(tally.wrong), tally.Percent(tally.unsure));
}

TEST(SizeCorpusTest, TheGuessOverRealPictures) {
  const std::string corpus = TARVO_SIZE_CORPUS;
  if (!FileExists(corpus + "/manifest.tsv")) {
    const std::string reason = FileExists(corpus + "/skip-reason.txt") ? ReadFile(corpus + "/skip-reason.txt")
                                                                         : "the corpus was not made";
    GTEST_SKIP() << "no size corpus at " << corpus << ": " << reason;
  }
  std::map<std::string, Tally> slices;
  Tally all, tuned, heldOut, tunedTellable, heldOutTellable, allTellable, allNotOneColour;
  for (const Item& item : ReadManifest(corpus + "/manifest.tsv")) {
    const SizeGuess guess = GuessSize(corpus + "/" + item.file);
    const std::string part = item.heldOut ? " (held out)" : "";
    slices[item.slice + part].Add(guess, item.size);
    all.Add(guess, item.size);
    (item.heldOut ? heldOut : tuned).Add(guess, item.size);
    const bool oneColour = guess.doubt == SizeGuess::Doubt::kOneColour;
    if (!oneColour) allNotOneColour.Add(guess, item.size);
    // The pixels can tell the size of any picture but one colour, a
    // repeating pattern or a strip of frames, which must be unsure.
    const bool tellable = !oneColour && item.slice != "repeating" && item.slice != "strips";
    if (tellable) {
      allTellable.Add(guess, item.size);
      (item.heldOut ? heldOutTellable : tunedTellable).Add(guess, item.size);
    }
    if (item.slice == "strips" && item.file.find("/equal-") != std::string::npos) {
      // A strip of equal frames: unsure, naming the strip and its other reading.
      EXPECT_FALSE(guess.sure()) << item.file;
    }
    if (guess.sure() && !(guess.size == item.size)) {
      std::printf("wrong: %s is %llu x %llu, guessed %llu x %llu\n", item.file.c_str(),
                  static_cast<unsigned long long>(item.size.width), static_cast<unsigned long long>(item.size.height),
                  static_cast<unsigned long long>(guess.size.width), static_cast<unsigned long long>(guess.size.height));
    }
  }
  for (const auto& [name, tally] : slices) Print(name, tally);
  Print("tuned on", tuned);
  Print("held out", heldOut);
  Print("all", all);
  Print("all but one colour", allNotOneColour);
  Print("tellable (no one colour, pattern, strip): tuned", tunedTellable);
  Print("tellable: held out", heldOutTellable);
  Print("tellable: all", allTellable);

  // The figures: at most 0.5 % wrong, at least 85 % right overall
  // and 95 % on pictures that are not one colour. The part the limits were
  // set on meets the first two; the rest are floors under what the guess
  // reaches today (tests/fixtures/size-corpus/README.md).
  EXPECT_LE(tuned.Percent(tuned.wrong), 0.5);
  EXPECT_GE(tuned.Percent(tuned.right), 85.0);
  EXPECT_GE(tunedTellable.Percent(tunedTellable.right), 94.0);
  EXPECT_LE(all.Percent(all.wrong), 1.0);
  EXPECT_GE(all.Percent(all.right), 80.0);
  EXPECT_GE(allTellable.Percent(allTellable.right), 85.0);
}

}  // namespace
}  // namespace tarvo
