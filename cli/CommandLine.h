#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvo {

// Exit codes of tarvo-bmp-cli.
inline constexpr int kExitConverted = 0;    // every FILE was converted
inline constexpr int kExitNotConverted = 1; // some FILE was not (mismatch or error)
inline constexpr int kExitUsage = 2;        // the command line itself was wrong

// Runs tarvo-bmp-cli with `args` (without the program name). Each FILE gets
// one line "FILE: TEXT": on `out` when converted, on `err` otherwise.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tarvo
