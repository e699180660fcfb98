/*
 * Joins an output's folder and name, and refuses an output that is the open input by comparing
 * file identities.
 */
#include "files/OutputPath.h"

#include "tarvo/Failure.h"
#include "files/FileSystem.h"
#include "files/PathDelimiters.h"

namespace tarvo {

std::string OutputPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && !IsPathDelimiter(path.back())) path += kFolderSeparator;
  path += name;
  return path;
}

void RefuseOutputOverInput(const FileObject& input, const std::string& outputPath) {
  const auto inputIdentity = input.Identity();
  // Two empty optionals compare equal, so an input without an identity must pass first.
  if (inputIdentity && inputIdentity == IdentityOfPath(outputPath)) {
    throw Failure::Refused(Refusal::kOutputIsInput, outputPath);
  }
}

}  // namespace tarvo
