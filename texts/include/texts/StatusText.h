#pragma once

#include <string_view>

#include "tarvo/Outcome.h"

namespace tarvo {

inline constexpr std::string_view kAddHeaderDoneText = "加文件头结束！";
inline constexpr std::string_view kSizeMismatchText = "分辨率设置错误！";
inline constexpr std::string_view kRemoveHeaderDoneText = "删减文件头成功！";

// The one-line text the window shows in a group's status label, and the
// command line after the file name, for how a conversion ended.
std::string_view StatusText(Outcome outcome);

}  // namespace tarvo
