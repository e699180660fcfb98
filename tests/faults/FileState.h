#pragma once

#include <string>

namespace tarvo::faults {

// What a path holds, as one readable line, so that two states compare with
// == and a difference shows in the failure: absent; a link and its target;
// a file's inode, mode, size, modification time and a hash of its bytes
// (of its first and last MiB and its allocated size when it is huge and
// sparse). Same line, same file, untouched.
std::string FileState(const std::string& path);

}  // namespace tarvo::faults
