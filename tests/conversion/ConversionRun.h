// Runs a conversion the way a front end does and records what it showed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarvo/AddHeader.h"
#include "tarvo/RemoveHeader.h"

namespace tarvo::testing {

// What a front end shows for a conversion: its status text, or its
// failure's message (without the period the error box adds).
struct Shown {
  std::vector<std::string> statuses;  // the status text set, if any
  std::string error;                  // the failure's text; empty on success
};

Shown RunAddHeader(const AddHeaderFields& fields, std::string_view outputFolder = {});
Shown RunRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder = {});

}  // namespace tarvo::testing
