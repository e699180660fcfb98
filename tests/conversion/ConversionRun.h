// Runs a conversion the way a front end does and records how it ended: the
// outcome it returned, or the failure it threw, as values a test compares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FailureOf.h"
#include "tarvo/AddHeader.h"
#include "tarvo/BmpFacts.h"
#include "tarvo/PngFacts.h"
#include "tarvo/RemoveHeader.h"

namespace tarvo::testing {

struct Ran {
  std::optional<Outcome> outcome;       // what the conversion returned; none when it failed
  std::optional<FailureValue> failure;  // what it threw; none when it returned
  // The failure's facts about the BMP file (a refusal of one), and the size
  // of the file at the output name (Refusal::kNoFourthByte), for a test that
  // is about a number the message quotes.
  BmpFacts bmp;
  std::optional<std::uint64_t> sizeThere;
  std::optional<PngFacts> png;  // the failure's facts about a PNG file
};

Ran RunAddHeader(const AddHeaderFields& fields, std::string_view outputFolder = {});
Ran RunRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder = {});

// How a run ended, as one line ("kHeaderRemoved", "I/O failure 5
// (kAccessDenied)"), for a run in another process that can only send text
// back; the overloads give the line of the ending expected.
std::string Ending(const Ran& run);
std::string Ending(Outcome outcome);
std::string Ending(const FailureValue& failure);

}  // namespace tarvo::testing
