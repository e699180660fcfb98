// Runs a conversion the way a front end does and records what it showed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "AddHeader.h"
#include "RemoveHeader.h"

namespace tarvo::testing {

struct Outcome {
  std::vector<std::string> statuses;  // every status text set, in order
  std::string error;                  // the failure's message; empty on success
};

Outcome RunAddHeader(const AddHeaderFields& fields, std::string_view outputFolder = {});
Outcome RunRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder = {});

}  // namespace tarvo::testing
