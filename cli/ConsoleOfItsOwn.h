// Windows: tarvo-bmp-cli.exe double-clicked in Explorer runs in a console
// window of its own, which closes the moment the program ends, so what it
// printed flashes by unread. Started so with no arguments, it prints its
// help and a line saying how to run it, and waits for a key.
#pragma once

#include <string_view>

namespace tarvo {

// Whether this process is the only one of its console and reads and writes
// that console: started from Explorer (or the Run box), neither from a
// prompt nor with its output redirected.
bool HasAConsoleOfItsOwn();

// Said after the help in that case, in Chinese and in English.
inline constexpr std::string_view kRunFromAPrompt =
    "\n"
    "tarvo-bmp-cli 是命令行程序：请在命令提示符（cmd）或 PowerShell 中输入上面的命令来运行它；"
    "图形界面版是 tarvo-bmp.exe。按任意键关闭本窗口。\n"
    "tarvo-bmp-cli is a command-line program: run it by typing a command above in a command prompt (cmd) "
    "or PowerShell; the window is tarvo-bmp.exe. Press any key to close this window.\n";

// Returns once a key is pressed in the console (at once should its input fail).
void WaitForAKey();

}  // namespace tarvo
