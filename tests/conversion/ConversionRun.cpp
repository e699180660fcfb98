/*
 * Turns the two ways a conversion can end, a returned Outcome or a thrown Failure, into one Ran
 * value, and turns either ending into a line of text.
 */
#include "ConversionRun.h"

#include <gtest/gtest.h>

namespace tarvo::testing {
namespace {

// A throw skips the assignment to outcome, so just one of outcome and failure is set. Exceptions
// of other types pass through to the test.
template <typename Conversion, typename Fields>
Ran Run(Conversion conversion, const Fields& fields, std::string_view outputFolder) {
  Ran ran;
  try {
    ran.outcome = conversion(fields, outputFolder);
  } catch (const Failure& failure) {
    ran.failure = ValueOf(failure);
    ran.bmp = failure.bmp();
    ran.sizeThere = failure.size();
    ran.png = failure.png();
  }
  return ran;
}

}  // namespace

Ran RunAddHeader(const AddHeaderFields& fields, std::string_view outputFolder) {
  return Run([](const AddHeaderFields& f, std::string_view folder) { return AddHeader(f, folder); }, fields,
             outputFolder);
}

Ran RunRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder) {
  return Run(RemoveHeader, fields, outputFolder);
}

// Goes through the overloads below, so an actual and an expected ending are worded by the same
// printers and can be compared as text.
std::string Ending(const Ran& run) {
  if (run.failure) return Ending(*run.failure);
  if (run.outcome) return Ending(*run.outcome);
  return "no ending";
}

std::string Ending(Outcome outcome) { return ::testing::PrintToString(outcome); }

std::string Ending(const FailureValue& failure) { return ::testing::PrintToString(failure); }

}  // namespace tarvo::testing
