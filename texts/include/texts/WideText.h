// Windows: the front ends' texts cross the system boundary as UTF-16 and
// live inside as UTF-8. (Paths handed to the file system are the core's
// own affair.)
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// UTF-8 text for the system to show; a byte that is not UTF-8 shows as U+FFFD.
std::wstring WideText(std::string_view text);

// UTF-16 text from the system (arguments, names) as UTF-8. An unpaired
// surrogate, which no UTF-8 can carry, becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace tarvo
