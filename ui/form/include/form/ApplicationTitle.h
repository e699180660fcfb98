// The application's title, which captions the error box (and is what Windows
// shows in the task bar), derived from the executable's file name.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::form {

// `executableFileName` (UTF-8, without its folder) cut before its first ".",
// with every character after the first in lower case: "tarvo-bmp.exe" gives
// "tarvo-bmp", "ABC.EXE" gives "Abc", "ÄRGER.exe" gives "Ärger".
std::string ApplicationTitle(std::string_view executableFileName);

}  // namespace tarvo::form
