#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tarvo {

// Exit codes of tarvo-bmp-cli.
inline constexpr int kExitConverted = 0;    // every FILE was converted
inline constexpr int kExitNotConverted = 1; // some FILE was not (mismatch or error)
inline constexpr int kExitUsage = 2;        // the command line itself was wrong

// The files one FILE argument stands for (on Windows, the names a wildcard
// matches). Throws, as a conversion does, when it stands for none; the
// argument then gets its error line.
using FileExpansion = std::function<std::vector<std::string>(const std::string& argument)>;

// Runs tarvo-bmp-cli with `args` (without the program name). Each FILE gets
// one line "FILE: TEXT": on `out` when converted, on `err` otherwise. Each
// FILE argument goes through `expand` first, when given.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const FileExpansion& expand = nullptr);

}  // namespace tarvo
