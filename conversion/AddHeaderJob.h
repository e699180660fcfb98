#pragma once

#include <string_view>

#include "files/FileObject.h"
#include "files/FileSystem.h"
#include "tarvo/AddHeaderPlan.h"

namespace tarvo {

// One add header: planned when made, with the input the plan opened still
// open, then carried out as planned.
class AddHeaderJob {
 public:
  // Makes the plan (AddHeaderPlan.cpp). Throws only when the input cannot
  // be opened; any other failure becomes the plan's stop.
  AddHeaderJob(const AddHeaderFields& fields, std::string_view outputFolder);

  const AddHeaderPlan& plan() const { return plan_; }

  // Throws the plan's stop, or writes the output as planned (AddHeader.cpp).
  Outcome CarryOut();

 private:
  void Decide(const AddHeaderFields& fields);
  void TakeGuessedSize();

  AddHeaderPlan plan_;
  FileObject input_;
  OutputTarget target_;
};

}  // namespace tarvo
