// The one-line outcomes the window shows in a group's status label and the
// command line prints after the file name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

inline constexpr std::string_view kAddHeaderDoneText = "加文件头结束！";
inline constexpr std::string_view kSizeMismatchText = "分辨率设置错误！";
inline constexpr std::string_view kRemoveHeaderDoneText = "删减文件头成功！";

// Receives a status text at the moment a conversion sets it.
using StatusSink = std::function<void(std::string_view)>;

}  // namespace tarvo
