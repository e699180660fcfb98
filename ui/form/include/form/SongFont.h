// The window's font is 宋体 (SimSun) at 12 pixels, a Windows font, as the form
// description names it. Where it is missing, these faces stand in, in this
// order: SimSun's other names, then AR PL SungtiL GB (Debian's
// fonts-arphic-gbsn00lp), a Simplified Chinese Song face with the same
// cells at 12 pixels (12 for a Chinese character, 6 for a Latin one, 12
// from line to line), so that the layout and the nine lines of the
// instructions fit as they do with SimSun. Both windows use this list.
#pragma once

#include <string_view>

namespace tarvo::form {

inline constexpr std::string_view kSongFontStandIns[] = {"SimSun", "NSimSun", "AR PL SungtiL GB"};

}  // namespace tarvo::form
