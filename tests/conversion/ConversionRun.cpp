#include "ConversionRun.h"

#include <exception>

namespace tarvo::testing {
namespace {

template <typename Conversion, typename Fields>
Outcome Run(Conversion conversion, const Fields& fields, std::string_view outputFolder) {
  Outcome outcome;
  try {
    conversion(
        fields, [&outcome](std::string_view text) { outcome.statuses.emplace_back(text); },
        outputFolder);
  } catch (const std::exception& failure) {
    outcome.error = failure.what();
    if (outcome.error.empty()) outcome.error = "(an error without a message)";
  }
  return outcome;
}

}  // namespace

Outcome RunAddHeader(const AddHeaderFields& fields, std::string_view outputFolder) {
  return Run(AddHeader, fields, outputFolder);
}

Outcome RunRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder) {
  return Run(RemoveHeader, fields, outputFolder);
}

}  // namespace tarvo::testing
