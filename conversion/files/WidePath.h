// Windows: paths live in the core as UTF-8 and reach the system's W
// functions as UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The UTF-16 path for the system's W functions. A path that is not UTF-8, or
// that holds a zero byte (which would make the system open a shorter name),
// names nothing a file system can hold: Failure::Io with code 123.
std::wstring WidePath(std::string_view path);

}  // namespace tarvo
