#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvo {

// `tarvo-bmp-cli info FILE...`: for each FILE, on `out`, what it is and what
// the conversions would do with it; a FILE that cannot be read gets its
// error line on `err`. Returns the exit code: 0 when every FILE was read.
int RunInfo(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace tarvo
