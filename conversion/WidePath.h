// Windows: texts cross the system boundary as UTF-16 and live in the core as
// UTF-8. The only place where one becomes the other.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The UTF-16 path for the system's W functions. A path that is not UTF-8, or
// that holds a zero byte (which would make the system open a shorter name),
// names nothing a file system can hold: IoError with code 123.
std::wstring WidePath(std::string_view path);

// UTF-8 text for the system to show; a byte that is not UTF-8 shows as U+FFFD.
std::wstring WideText(std::string_view text);

// UTF-16 text from the system (arguments, names) as UTF-8. An unpaired
// surrogate, which no UTF-8 can carry, becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace tarvo
