#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// A colour text as bytes, one per pair of characters in the order written
// ("FF00FF" -> FF 00 FF). An odd last character is ignored. A pair that is
// not two hex digits throws the parser's Failure::NotAnInteger naming "$<pair>".
std::string HexToBytes(std::string_view text);

}  // namespace tarvo
