/*
 * Puts a size guess into words for the command line. SizeGuessText does the main work: a sure
 * guess becomes a plain size, any other a reason with its candidates, and UnsureSizeMessage wraps
 * that in advice. GuessedStatusText takes a bare size, so it does not check whether the guess was
 * sure.
 */
#include "texts/SizeGuessText.h"

#include <string_view>

namespace tarvo {
namespace {

std::string_view DoubtWords(SizeGuess::Doubt doubt) {
  switch (doubt) {
    case SizeGuess::Doubt::kNone: return {};
    case SizeGuess::Doubt::kNoWholePixels: return "not a whole number of 4-byte pixels";
    case SizeGuess::Doubt::kLengthUnknown: return "a pipe: its length is unknown until read";
    case SizeGuess::Doubt::kNoRows: return "no size of 2 rows and 2 columns or more fits";
    case SizeGuess::Doubt::kOneColour: return "one colour";
    case SizeGuess::Doubt::kRepeatingPattern: return "repeating pattern";
    case SizeGuess::Doubt::kRivalWidth: return "sizes that fit alike";
    case SizeGuess::Doubt::kTooLittleEvidence: return "too little to go by";
  }
  return {};
}

}  // namespace

std::string SizeText(const SizeGuess::Size& size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string SizeGuessText(const SizeGuess& guess) {
  if (guess.sure()) return SizeText(guess.size);
  std::string text = "unsure (";
  text += DoubtWords(guess.doubt);
  for (std::size_t i = 0; i < guess.candidates.size(); ++i) {
    // Testing i == 0 first gives a lone candidate, which is also the last, its colon rather than "
    // or ". Three candidates read ": A, B or C".
    text += i == 0 ? ": " : i + 1 == guess.candidates.size() ? " or " : ", ";
    text += SizeText(guess.candidates[i]);
  }
  return text + ")";
}

}  // namespace tarvo

namespace tarvo {

std::string UnsureSizeMessage(const SizeGuess& guess) {
  return "Size " + SizeGuessText(guess) +
         ": give it with --size WIDTHxHEIGHT, the size the resource editor shows for this picture";
}

std::string GuessedStatusText(std::string_view status, const SizeGuess::Size& size) {
  return std::string(status) + " (" + SizeText(size) + ", guessed)";
}

}  // namespace tarvo
