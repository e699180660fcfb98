#pragma once

#include <string>
#include <string_view>

#include "files/FileObject.h"

namespace tarvo {

// Where an output named `name` goes: the current directory when `folder` is
// empty (the window's rule), else inside `folder`.
std::string OutputPath(std::string_view folder, std::string_view name);

// Refuses (Refusal::kOutputIsInput) when `outputPath` designates the file `input` has open
// (same name, another spelling, a link or a hard link): creating it would
// empty the input.
void RefuseOutputOverInput(const FileObject& input, const std::string& outputPath);

}  // namespace tarvo
