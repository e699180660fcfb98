// Where a conversion's output goes and what stands there now: decided
// before anything is written, with the rest of the conversion's plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

enum class OutputKind {
  kNew,           // nothing at the name yet: the output appears there once whole
  kReplacesFile,  // a file the user may write: replaced once the output is whole
  kStream,        // a pipe or device: written directly, there is nothing to keep
};

struct OutputPlan {
  std::string path;  // folder and name, as the conversion names it
  std::optional<OutputKind> kind;  // none where the plan stops before the output is sure
  std::optional<std::uint64_t> sizeThere;  // of the file replaced
};

}  // namespace tarvo
