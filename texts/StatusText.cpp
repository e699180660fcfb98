/*
 * Maps an outcome to a constant text, so the returned view stays valid throughout the run.
 */
#include "texts/StatusText.h"

namespace tarvo {

std::string_view StatusText(Outcome outcome) {
  switch (outcome) {
    case Outcome::kHeaderAdded: return kAddHeaderDoneText;
    case Outcome::kSizeMismatch: return kSizeMismatchText;
    case Outcome::kHeaderRemoved: return kRemoveHeaderDoneText;
  }
  return {};
}

}  // namespace tarvo
