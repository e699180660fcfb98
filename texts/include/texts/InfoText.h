// The lines `tarvo-bmp-cli info` prints for a file: what it is, and the
// plan of the conversion the same options would run on it, with the
// verdict and the message a refusal gives.
#pragma once

#include <optional>
#include <string>

#include "tarvo/AddHeaderPlan.h"
#include "tarvo/FourthByteSurvey.h"
#include "tarvo/RemoveHeaderPlan.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {

// A BMP or PNG file: its header or chunks, where the fourth byte and the
// output come from and go, and remove header's verdict. Lines indented by two spaces, each
// ending in a newline.
std::string RemoveHeaderInfo(const RemoveHeaderPlan& plan);

// Any other file: its size, its fourth bytes (`survey`, where taken), the
// size its pixels suggest (`likely`), the sizes it fits, where the output
// goes, and add header's verdict.
std::string AddHeaderInfo(const AddHeaderPlan& plan, const std::optional<FourthByteSurvey>& survey,
                          const SizeGuess& likely);

// A pipe that is no BMP or PNG file: nothing more can be said.
std::string PipeInfo();

}  // namespace tarvo
