#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The text a failure is shown with: the message, plus one "." when its last
// byte sorts after "." (so "File not found" gets one, "Done." and "(x)" none).
std::string ErrorBoxText(std::string_view message);

}  // namespace tarvo
