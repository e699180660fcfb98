// The system's file calls that FileObject rests on, one platform file each
// (SystemFilePosix.cpp, SystemFileWin32.cpp; the fuzz targets keep theirs in
// memory). Each call that fails throws Failure::Io with its result code; none
// keeps any state or checks when it may be called: FileObject does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/FileIdentity.h"

namespace tarvo {

// The system's handle of an open file: a file descriptor on POSIX, a HANDLE
// on Windows.
#ifdef _WIN32
using NativeHandle = void*;
inline constexpr NativeHandle kNoHandle = nullptr;
#else
using NativeHandle = int;
inline constexpr NativeHandle kNoHandle = -1;
#endif

namespace system_file {

// An existing file, for reading only, shared with other readers and
// writers. A folder is refused as access denied.
NativeHandle OpenForReading(const std::string& path);
// A new file, or an existing one emptied, for reading and writing.
NativeHandle Create(const std::string& path);
// A file that must not exist yet, for reading and writing, with
// `permissions` where the system has them; none when the name is taken.
std::optional<NativeHandle> CreateNew(const std::string& path, std::optional<std::uint32_t> permissions);

std::int64_t Size(NativeHandle file, const std::string& path);
// A file on a disk, with a size and bytes at every offset (not a pipe).
bool Seekable(NativeHandle file, const std::string& path);
// One read, of at most `count` bytes; 0 at the end.
std::size_t Read(NativeHandle file, void* buffer, std::size_t count, const std::string& path);
std::size_t ReadAt(NativeHandle file, void* buffer, std::size_t count, std::uint64_t offset, const std::string& path);
// One write of at most `count` bytes; returns how many went.
std::size_t Write(NativeHandle file, const void* data, std::size_t count, const std::string& path);
// Whether the system copies from `from` to `to` faster than a read and a
// write through a buffer.
bool CopiesFaster(NativeHandle from, NativeHandle to);
// Appends up to `count` bytes of `from`, from its `offset`, to `to`; returns
// the bytes copied, fewer only at the end of `from`; none, before a byte is
// copied, where the system cannot copy between these files after all.
std::optional<std::uint64_t> Copy(NativeHandle from, const std::string& fromPath, std::uint64_t offset,
                                  NativeHandle to, const std::string& toPath, std::uint64_t count);
// Releases the handle; false when the system refused (it is gone all the same).
bool Close(NativeHandle file);
std::optional<FileIdentity> Identity(NativeHandle file);

}  // namespace system_file
}  // namespace tarvo
