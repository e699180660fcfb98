// The core's file layer (the system's calls of files/SystemFile.h,
// files/FileSystem.h and the system part of tarvo/Paths.h) over the table of
// MemoryFiles.h: the same FileObject runs over it as over the system.
#include "MemoryFiles.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "files/FileSystem.h"
#include "files/SystemFile.h"
#include "tarvo/Failure.h"
#include "tarvo/Paths.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {
namespace {

// An index of 0 means not numbered yet, which Create relies on. What a pipe has given is counted
// here and not per handle, so all handles on it share one stream.
struct Node {
  std::string bytes;
  std::uint64_t index = 0;          // the file's identity
  bool pipe = false;
  std::vector<std::size_t> chunks;  // a pipe's read sizes
  std::size_t nextChunk = 0;
  std::size_t taken = 0;            // bytes a pipe has given
};

// Holds the path, not the node: each call looks the file up again, so a handle follows the name
// and sees whatever is stored there now. Only reads of plain files use the position.
struct Open {
  std::string path;
  std::size_t position = 0;
};

std::map<std::string, Node>& Files() {
  static std::map<std::string, Node> files;
  return files;
}

std::map<int, Open>& Handles() {
  static std::map<int, Open> handles;
  return handles;
}

// Starts at 1, which keeps 0 free for a node without an identity.
std::uint64_t NextIndex() {
  static std::uint64_t index = 0;
  return ++index;
}

// Numbers begin at 3, above the standard descriptors, and are not reused, even after Clear, so a
// stale handle is never mistaken for a new one.
int NewHandle(const std::string& path) {
  static int last = 2;
  Handles()[++last] = Open{path, 0};
  return last;
}

Node& NodeOf(int handle) {
  const auto open = Handles().find(handle);
  if (open == Handles().end()) throw Failure::Io(result::kInvalidHandle);
  const auto node = Files().find(open->second.path);
  if (node == Files().end()) throw Failure::Io(result::kFileNotFound);  // removed while open
  return node->second;
}

}  // namespace

namespace memory {

void Clear() {
  Files().clear();
  Handles().clear();
}

// Replaces what the path held and takes a new index, so the path's identity changes even when the
// bytes do not.
void PutFile(const std::string& path, std::string bytes) {
  Node node;
  node.bytes = std::move(bytes);
  node.index = NextIndex();
  Files()[path] = std::move(node);
}

void PutPipe(const std::string& path, std::string bytes, std::vector<std::size_t> sizes) {
  Node node;
  node.bytes = std::move(bytes);
  node.index = NextIndex();
  node.pipe = true;
  node.chunks = std::move(sizes);
  Files()[path] = std::move(node);
}

// A copy of the bytes; an empty file gives an empty string, a missing one nullopt.
std::optional<std::string> FileAt(const std::string& path) {
  const auto node = Files().find(path);
  if (node == Files().end()) return std::nullopt;
  return node->second.bytes;
}

std::vector<std::string> Paths() {
  std::vector<std::string> paths;
  for (const auto& [path, node] : Files()) paths.push_back(path);
  return paths;
}

// Handles not closed yet; removing a file does not lower this count.
std::size_t OpenCount() { return Handles().size(); }

}  // namespace memory

namespace system_file {

NativeHandle OpenForReading(const std::string& path) {
  if (Files().count(path) == 0) throw Failure::Io(result::kFileNotFound);
  return NewHandle(path);
}

NativeHandle Create(const std::string& path) {
  if (path.empty()) throw Failure::Io(result::kInvalidName);
  Node& node = Files()[path];
  // A node just made by the lookup above has index 0; an existing file is emptied but keeps its
  // identity.
  if (node.index == 0) node.index = NextIndex();
  if (!node.pipe) node.bytes.clear();
  return NewHandle(path);
}

std::optional<NativeHandle> CreateNew(const std::string& path, std::optional<std::uint32_t>) {
  if (Files().count(path) != 0) return std::nullopt;
  memory::PutFile(path, {});
  return NewHandle(path);
}

std::int64_t Size(NativeHandle file, const std::string&) {
  const Node& node = NodeOf(file);
  return node.pipe ? 0 : static_cast<std::int64_t>(node.bytes.size());
}

bool Seekable(NativeHandle file, const std::string&) { return !NodeOf(file).pipe; }

// A pipe's reads are capped by its chunk sizes in turn: 10 bytes with chunks 4 and 3, read 8 at a
// time, come as 4, 3, 3 and then 0 for the end.
std::size_t Read(NativeHandle file, void* buffer, std::size_t count, const std::string&) {
  Node& node = NodeOf(file);
  if (node.pipe) {
    std::size_t give = std::min(count, node.bytes.size() - node.taken);
    if (!node.chunks.empty()) give = std::min(give, node.chunks[node.nextChunk++ % node.chunks.size()]);
    std::memcpy(buffer, node.bytes.data() + node.taken, give);
    node.taken += give;
    return give;
  }
  std::size_t& position = Handles()[file].position;
  // The file may have been cut since the last read. With the position at 8 and 5 bytes left, the
  // clamp gives 5 - 5 = 0 where the plain difference would wrap.
  const std::size_t give = std::min(count, node.bytes.size() - std::min(position, node.bytes.size()));
  std::memcpy(buffer, node.bytes.data() + position, give);
  position += give;
  return give;
}

// Leaves the handle's position alone, so it can be mixed with Read.
std::size_t ReadAt(NativeHandle file, void* buffer, std::size_t count, std::uint64_t offset, const std::string&) {
  const Node& node = NodeOf(file);
  if (node.pipe) throw Failure::Io(result::kInvalidHandle);
  if (offset >= node.bytes.size()) return 0;
  const std::size_t give = std::min<std::uint64_t>(count, node.bytes.size() - offset);
  std::memcpy(buffer, node.bytes.data() + offset, give);
  return give;
}

// Appends at the end whatever the handle has read, and never writes short.
std::size_t Write(NativeHandle file, const void* data, std::size_t count, const std::string&) {
  NodeOf(file).bytes.append(static_cast<const char*>(data), count);
  return count;
}

// Memory has no faster copy than through the block buffer.
bool CopiesFaster(NativeHandle, NativeHandle) { return false; }
std::optional<std::uint64_t> Copy(NativeHandle, const std::string&, std::uint64_t, NativeHandle, const std::string&,
                                  std::uint64_t) {
  return std::nullopt;
}

// False for a handle that is not open, so a second close shows.
bool Close(NativeHandle file) { return Handles().erase(file) == 1; }

// Returns nullopt for a closed handle or a removed file, where NodeOf would throw. The first part
// is 0 for every file, so the index alone tells them apart.
std::optional<FileIdentity> Identity(NativeHandle file) {
  const auto open = Handles().find(file);
  const auto node = open == Handles().end() ? Files().end() : Files().find(open->second.path);
  if (node == Files().end()) return std::nullopt;
  return FileIdentity{0, node->second.index};
}

}  // namespace system_file

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  const auto node = Files().find(path);
  if (node == Files().end()) return std::nullopt;
  return FileIdentity{0, node->second.index};
}

OutputTarget InspectOutput(const std::string& path) {
  OutputTarget target;
  target.path = path;
  const auto node = Files().find(path);
  // Nothing there yet: kind and size keep their defaults.
  if (node == Files().end()) return target;
  target.kind = node->second.pipe ? OutputKind::kStream : OutputKind::kReplacesFile;
  if (!node->second.pipe) target.size = node->second.bytes.size();
  return target;
}

// Memory has a folder for every name.
void CheckOutputFolder(const std::string&) {}

void MoveOver(const std::string& from, const std::string& to) {
  const auto node = Files().find(from);
  if (node == Files().end()) throw Failure::Io(result::kFileNotFound);
  // The node is taken out before the target is written, so moving a path onto itself keeps the
  // file. Its index moves along, and the target's old node is replaced.
  Node moved = std::move(node->second);
  Files().erase(node);
  Files()[to] = std::move(moved);
}

void RemoveQuietly(const std::string& path) noexcept { Files().erase(path); }

bool NamesFolder(const std::string&) { return false; }

bool PathFits(std::string_view) { return true; }

}  // namespace tarvo
