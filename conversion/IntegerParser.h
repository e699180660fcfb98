#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

// Parses a field text as a 32-bit signed integer:
//   spaces* [+|-] ( ($|x|X|0x|0X) hexdigit+ | digit+ )
// Leading zeros never mean octal. Hex keeps its 32-bit pattern ("$FFFFFFFF"
// is -1, at most eight significant digits); decimal must fit the range.
// Anything else, a trailing space included, throws Failure::NotAnInteger
// "'<text>' is not a valid integer value" naming the whole text.
std::int32_t ParseInteger(std::string_view text);

}  // namespace tarvo
