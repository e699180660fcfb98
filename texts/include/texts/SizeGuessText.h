// The words of a size guess, as the command line shows it: "800 x 480",
// "unsure (one colour)", "unsure (repeating pattern: 128 x 128 or 32 x 512)".
#pragma once

#include <string>
#include <string_view>

#include "tarvo/SizeGuess.h"

namespace tarvo {

// A size as the command line writes it: "800 x 480".
std::string SizeText(const SizeGuess::Size& size);

// The guess in words: the size it is sure of, or "unsure (REASON)" with the
// candidates after a colon where there are any.
std::string SizeGuessText(const SizeGuess& guess);

}  // namespace tarvo

namespace tarvo {

// Why add header --size auto leaves a file alone, and what to do instead,
// without the final period.
std::string UnsureSizeMessage(const SizeGuess& guess);

// The status of a conversion at a guessed size: "加文件头结束！ (800 x 480, guessed)".
std::string GuessedStatusText(std::string_view status, const SizeGuess::Size& size);

}  // namespace tarvo
