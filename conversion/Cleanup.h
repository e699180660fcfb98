#pragma once

#include <initializer_list>

#include "FileObject.h"

namespace tarvo {

// Closes, in order, each file that is still open. A refused close throws at
// once and ends the clean-up there, so its error is the one reported.
inline void CloseStillOpen(std::initializer_list<FileObject*> files) {
  for (FileObject* file : files) {
    if (file != nullptr && file->IsOpen()) file->Close();
  }
}

}  // namespace tarvo
