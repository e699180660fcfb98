// A file layer over buffers in memory, which the fuzz targets build the core
// with in place of the system's: whole conversions with no system call, so
// that tens of thousands run a second. Files live in one table by path;
// folders are only the part of a path before its last "/". A pipe gives its
// bytes in chunks of chosen sizes, one chunk a read, and has no size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::memory {

// Forgets every file.
void Clear();
void PutFile(const std::string& path, std::string bytes);
// A pipe holding `bytes`, read in chunks of `sizes` (taken in turn, over and
// over; empty: all at once).
void PutPipe(const std::string& path, std::string bytes, std::vector<std::size_t> sizes);
// The file's bytes; none when no file has that path.
std::optional<std::string> FileAt(const std::string& path);
// Every path that holds a file, sorted.
std::vector<std::string> Paths();
// How many files are open.
std::size_t OpenCount();

}  // namespace tarvo::memory
