// The program's messages as a guide quotes them: every message in the first
// column of a Markdown table of messages, and whether a message the program
// printed is the one a quote stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::testing {

struct QuotedMessage {
  std::string text;   // as quoted, between backticks
  std::string where;  // "README.md:212"
};

// The quotes of `guide` (the Markdown text of the file named `name`): the
// backticked texts in the first column of every table whose first column is
// headed "Message", "信息" or "文字".
std::vector<QuotedMessage> QuotedMessages(std::string_view guide, const std::string& name);

// Whether `message` is what `quote` stands for. In a quote, "…" stands for
// any text; N, M, K, W and H each for a whole number; PATH, NAME, TEXT, X and
// XX each for some text (each a word of its own, as in "'--X'" or "N-byte");
// everything else stands for itself.
bool MatchesQuote(std::string_view quote, std::string_view message);

}  // namespace tarvo::testing
