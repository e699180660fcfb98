#include "ConversionRun.h"

#include <exception>

#include "texts/FailureText.h"
#include "texts/StatusText.h"

namespace tarvo::testing {
namespace {

template <typename Conversion, typename Fields>
Shown Run(Conversion conversion, const Fields& fields, std::string_view outputFolder) {
  Shown shown;
  try {
    shown.statuses.emplace_back(StatusText(conversion(fields, outputFolder)));
  } catch (const Failure& failure) {
    shown.error = FailureMessage(failure);
  } catch (const std::exception& error) {
    shown.error = error.what();
  }
  return shown;
}

}  // namespace

Shown RunAddHeader(const AddHeaderFields& fields, std::string_view outputFolder) {
  return Run([](const AddHeaderFields& f, std::string_view folder) { return AddHeader(f, folder); }, fields,
             outputFolder);
}

Shown RunRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder) {
  return Run(RemoveHeader, fields, outputFolder);
}

}  // namespace tarvo::testing
