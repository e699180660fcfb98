// A scratch folder for one fault case, and the means to stage trouble in it:
// small or read-only mounts, links, named pipes, sparse files and files that
// belong to the unprivileged user a case may run as.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarvo::faults {

// Thrown while staging a case this machine cannot stage (no right to mount,
// a file system without holes); the case is then skipped with the reason.
struct CannotStage {
  std::string reason;
};

// Bytes at given offsets of a file or stream that is zero everywhere else.
using Marks = std::map<std::uint64_t, std::string>;

// Whether this process may switch to another user (it runs as root).
bool CanDropPrivileges();
// The unprivileged user cases run as: nobody.
uid_t RunnerUid();
gid_t RunnerGid();

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();  // unmounts what it mounted, then removes everything
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& root() const { return root_; }
  // The absolute path of `relative` (a path inside the sandbox).
  std::string operator/(const std::string& relative) const;

  void Write(const std::string& relative, const std::string& bytes, mode_t mode = 0644);
  void Folder(const std::string& relative, mode_t mode = 0755);
  void Chmod(const std::string& relative, mode_t mode);
  void Remove(const std::string& relative);
  void Symlink(const std::string& target, const std::string& relative);
  void HardLink(const std::string& existing, const std::string& relative);
  void Fifo(const std::string& relative);
  // A file of `size` bytes holding `marks`, with holes elsewhere, so that
  // files of several GiB cost no disk.
  void Sparse(const std::string& relative, std::uint64_t size, const Marks& marks);
  // Gives a file or folder to the unprivileged user (when cases switch to it).
  void GiveToRunner(const std::string& relative);

  // Mounts a tmpfs with `options` ("size=64k") on a new folder `relative`
  // (which stays, as a plain folder, when mounting is refused). The mount
  // lives in this process's own mount namespace, so it can never outlive
  // the test, and is unmounted when the sandbox goes.
  void MountTmpfs(const std::string& relative, const std::string& options);
  // Makes a tmpfs mounted by MountTmpfs read-only.
  void RemountReadOnly(const std::string& relative);
  // Shows the folder `source` read-only at the new folder `relative`.
  void BindReadOnly(const std::string& source, const std::string& relative);

 private:
  // Enters the process's own mount namespace and makes sure nothing mounted
  // in the sandbox propagates out of it; throws CannotStage when it cannot.
  void PrivateSandboxMount();
  void Mount(const char* source, const std::string& target, const char* type,
             unsigned long flags, const std::string& options);

  std::string root_;
  std::vector<std::string> mounts_;
  bool privateRoot_ = false;  // the sandbox is bound onto itself, privately
};

}  // namespace tarvo::faults
