#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ConversionOptions.h"

namespace tarvo {

// `tarvo-bmp-cli info [OPTION]... FILE...`: for each FILE, on `out`, what it
// is and what the conversion with `options` would do with it, from the
// very plan that conversion carries out (remove header for a BMP file, add
// header for any other); a FILE that cannot be read gets its error line on
// `err`. Returns the exit code: 0 when every FILE was read.
int RunInfo(const std::vector<std::string>& files, const ConversionOptions& options, std::ostream& out,
            std::ostream& err);

}  // namespace tarvo
