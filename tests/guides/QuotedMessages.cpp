/*
 * Reads a guide's Markdown line by line and collects the backticked texts from the first cell of
 * each row in tables headed as message tables, noting the file and line of each. Matching is a
 * separate step: a quote is turned into a regular expression, with placeholders as wildcards and
 * the rest escaped, and a message must match it from end to end. Nothing is kept between calls.
 */
#include "QuotedMessages.h"

#include <regex>
#include <set>
#include <sstream>

namespace tarvo::testing {
namespace {

const std::set<std::string, std::less<>> kMessageColumns = {"Message", "信息", "文字"};
// The transparent std::less<> lets Pattern look up a string_view without building a string first.
const std::set<std::string, std::less<>> kNumbers = {"N", "M", "K", "W", "H"};
const std::set<std::string, std::less<>> kTexts = {"PATH", "NAME", "TEXT", "X", "XX"};
constexpr std::string_view kEllipsis = "…";

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A table row's cells, "|" escaped as "\|" kept inside its cell.
std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  std::string cell;
  row = row.substr(row.find('|') + 1);
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      // A cell is stored only when its closing bar is met, so whatever follows the last bar is
      // dropped: "| a | b |" gives "a" and "b".
      cells.push_back(Trimmed(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

bool IsTableRow(const std::string& line) { return Trimmed(line).starts_with('|'); }

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::string Escaped(std::string_view literal) {
  static const std::string kSpecial = R"(\^$.|?*+()[]{})";
  std::string escaped;
  for (const char c : literal) {
    if (kSpecial.find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The regular expression a quote stands for.
std::string Pattern(std::string_view quote) {
  std::string pattern;
  std::size_t i = 0;
  while (i < quote.size()) {
    // The ellipsis takes several bytes in UTF-8, so it is compared and skipped as a whole.
    if (quote.substr(i).starts_with(kEllipsis)) {
      pattern += ".*";
      i += kEllipsis.size();
      continue;
    }
    if (IsWordCharacter(quote[i]) && (i == 0 || !IsWordCharacter(quote[i - 1]))) {
      std::size_t end = i;
      while (end < quote.size() && IsWordCharacter(quote[end])) ++end;
      // The whole word is taken before the lookup, so "N-byte" becomes "-?[0-9]+-byte", while the
      // N in "NAME" is never read as a number.
      const std::string_view word = quote.substr(i, end - i);
      if (kNumbers.contains(word)) {
        pattern += "-?[0-9]+";
      } else if (kTexts.contains(word)) {
        pattern += ".+";
      } else {
        pattern += Escaped(word);
      }
      i = end;
      continue;
    }
    pattern += Escaped(quote.substr(i, 1));
    ++i;
  }
  return pattern;
}

}  // namespace

std::vector<QuotedMessage> QuotedMessages(std::string_view guide, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(guide)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<QuotedMessage> quotes;
  bool inMessageTable = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsTableRow(lines[i])) {
      inMessageTable = false;
      continue;
    }
    const std::vector<std::string> cells = Cells(lines[i]);
    // A header is known only by the line after it, which holds nothing but bars, dashes, colons
    // and spaces, as in "|---|:--|".
    const bool header = i + 1 < lines.size() && IsTableRow(lines[i + 1]) &&
                        Trimmed(lines[i + 1]).find_first_not_of("|-: ") == std::string::npos;
    if (header) {
      inMessageTable = !cells.empty() && kMessageColumns.contains(cells.front());
      ++i;  // the line under the header
      continue;
    }
    if (!inMessageTable || cells.empty()) continue;
    const std::string& first = cells.front();
    for (std::size_t open = first.find('`'); open != std::string::npos; open = first.find('`', open)) {
      const std::size_t close = first.find('`', open + 1);
      if (close == std::string::npos) break;
      quotes.push_back({first.substr(open + 1, close - open - 1), name + ":" + std::to_string(i + 1)});
      // Resuming after the closing backtick keeps it from opening the next quote.
      open = close + 1;
    }
  }
  return quotes;
}

bool MatchesQuote(std::string_view quote, std::string_view message) {
  return std::regex_match(message.begin(), message.end(), std::regex(Pattern(quote)));
}

}  // namespace tarvo::testing
