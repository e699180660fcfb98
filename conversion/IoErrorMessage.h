#pragma once

#include <string>

namespace tarvo {

// The English message shown for a file operation's result code.
std::string IoErrorMessage(int code);

}  // namespace tarvo
