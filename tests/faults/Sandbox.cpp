#include "Sandbox.h"

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace tarvo::faults {
namespace {

namespace fs = std::filesystem;

// A sparse file may have this much real data (marks, file system metadata)
// before we conclude that its file system fills holes.
constexpr std::uint64_t kMostBytesInASparseFile = 16u << 20;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Gives this process a mount namespace of its own, once: what it mounts is
// then invisible to the rest of the machine and dies with the process.
// Returns whether every mount in it is private; where / is no mount point
// (a chroot), it cannot be made private, and each sandbox makes itself a
// private mount of its own instead (PrivateSandboxMount).
bool EnterPrivateMountNamespace() {
  static std::optional<bool> allPrivate;
  if (allPrivate) return *allPrivate;
  if (::unshare(CLONE_NEWNS) != 0) {
    throw CannotStage{std::string("mounting needs root with CAP_SYS_ADMIN (") + std::strerror(errno) + ")"};
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
    allPrivate = true;
  } else if (errno == EINVAL) {
    allPrivate = false;
  } else {
    throw CannotStage{std::string("cannot make the mounts of the test's namespace private: "
                                  "mount --make-rprivate / (") + std::strerror(errno) + ")"};
  }
  return *allPrivate;
}

// Whether the mount at `path` (a mount point) belongs to a peer group, so
// that mounts under it would show in other namespaces too.
bool IsSharedMount(const std::string& path) {
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  bool shared = false;
  while (std::getline(mounts, line)) {
    // id parent major:minor root mount-point options [optional fields] - ...
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint, options, field;
    fields >> id >> parent >> device >> root >> mountPoint >> options;
    if (mountPoint != path) continue;
    shared = false;  // the last mount on a path is the one seen there
    while (fields >> field && field != "-") shared = shared || field.rfind("shared:", 0) == 0;
  }
  return shared;
}

}  // namespace

bool CanDropPrivileges() { return ::geteuid() == 0; }

uid_t RunnerUid() {
  const passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

gid_t RunnerGid() {
  const passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_gid : 65534;
}

Sandbox::Sandbox() {
  std::string pattern = (fs::temp_directory_path() / "tarvo-faults-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
  root_ = fs::canonical(pattern).string();  // as the mount table spells it
  // Open to the unprivileged user, who may need to pass through it.
  Chmod(".", 0755);
}

Sandbox::~Sandbox() {
  for (auto mount = mounts_.rbegin(); mount != mounts_.rend(); ++mount) {
    if (::umount2(mount->c_str(), 0) != 0) ::umount2(mount->c_str(), MNT_DETACH);
  }
  // Folders a case locked open again for the owner, so their contents can go.
  std::error_code ignored;
  for (auto entry = fs::recursive_directory_iterator(root_, ignored);
       entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(root_, ignored);
}

std::string Sandbox::operator/(const std::string& relative) const {
  return relative == "." ? root_ : root_ + "/" + relative;
}

void Sandbox::Write(const std::string& relative, const std::string& bytes, mode_t mode) {
  const std::string path = *this / relative;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("create " + path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) Fail("write " + path);
    done += static_cast<std::size_t>(wrote);
  }
  if (::fchmod(fd, mode) != 0 || ::close(fd) != 0) Fail("finish " + path);
}

void Sandbox::Folder(const std::string& relative, mode_t mode) {
  const std::string path = *this / relative;
  if (::mkdir(path.c_str(), 0700) != 0) Fail("mkdir " + path);
  Chmod(relative, mode);
}

void Sandbox::Chmod(const std::string& relative, mode_t mode) {
  if (::chmod((*this / relative).c_str(), mode) != 0) Fail("chmod " + relative);
}

void Sandbox::Remove(const std::string& relative) {
  if (::unlink((*this / relative).c_str()) != 0) Fail("unlink " + relative);
}

void Sandbox::Symlink(const std::string& target, const std::string& relative) {
  if (::symlink(target.c_str(), (*this / relative).c_str()) != 0) Fail("symlink " + relative);
}

void Sandbox::HardLink(const std::string& existing, const std::string& relative) {
  if (::link((*this / existing).c_str(), (*this / relative).c_str()) != 0) Fail("link " + relative);
}

void Sandbox::Fifo(const std::string& relative) {
  if (::mkfifo((*this / relative).c_str(), 0666) != 0) Fail("mkfifo " + relative);
  Chmod(relative, 0666);
}

void Sandbox::Sparse(const std::string& relative, std::uint64_t size, const Marks& marks) {
  const std::string path = *this / relative;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("create " + path);
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) Fail("ftruncate " + path);
  for (const auto& [offset, bytes] : marks) {
    if (::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) !=
        static_cast<ssize_t>(bytes.size())) {
      Fail("pwrite " + path);
    }
  }
  // Allocated now, not at write-back (ext4's delayed allocation), so that
  // the blocks it holds, part of its FileState, stay as they are.
  if (::fsync(fd) != 0) Fail("fsync " + path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || ::close(fd) != 0) Fail("finish " + path);
  if (static_cast<std::uint64_t>(info.st_blocks) * 512 > kMostBytesInASparseFile) {
    Remove(relative);
    throw CannotStage{"the file system of " + root_ + " does not keep holes in sparse files"};
  }
}

void Sandbox::GiveToRunner(const std::string& relative) {
  if (!CanDropPrivileges()) return;  // cases run as this (ordinary) user
  if (::lchown((*this / relative).c_str(), RunnerUid(), RunnerGid()) != 0) Fail("chown " + relative);
}

void Sandbox::PrivateSandboxMount() {
  if (privateRoot_ || EnterPrivateMountNamespace()) return;
  // The sandbox on itself: a mount whose root is the sandbox, which can be
  // made private, so that nothing mounted inside propagates anywhere.
  if (::mount(root_.c_str(), root_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    throw CannotStage{"/ is no mount point (a chroot?) and the sandbox cannot be bound onto itself (" +
                      std::string(std::strerror(errno)) + ")"};
  }
  if (IsSharedMount(root_)) {
    // Its parent is shared with the machine's own namespace, which saw the
    // bind mount too; unmounting it removes both.
    ::umount2(root_.c_str(), MNT_DETACH);
    throw CannotStage{"/ is no mount point (a chroot?) and the file system holding " + root_ +
                      " is shared with the rest of the machine: a mount there would show outside the test"};
  }
  if (::mount(nullptr, root_.c_str(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    ::umount2(root_.c_str(), MNT_DETACH);
    throw CannotStage{"cannot make the sandbox a private mount (" + std::string(std::strerror(errno)) + ")"};
  }
  mounts_.push_back(root_);  // unmounted last
  privateRoot_ = true;
}

void Sandbox::Mount(const char* source, const std::string& target, const char* type,
                    unsigned long flags, const std::string& options) {
  PrivateSandboxMount();
  if (::mount(source, target.c_str(), type, flags, options.empty() ? nullptr : options.c_str()) != 0) {
    throw CannotStage{"cannot mount on " + target + " (" + std::strerror(errno) + ")"};
  }
}

void Sandbox::MountTmpfs(const std::string& relative, const std::string& options) {
  Folder(relative);
  Mount("tmpfs", *this / relative, "tmpfs", MS_NOSUID | MS_NODEV, options);
  mounts_.push_back(*this / relative);
  Chmod(relative, 0755);
}

void Sandbox::RemountReadOnly(const std::string& relative) {
  Mount("tmpfs", *this / relative, "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, "");
}

void Sandbox::BindReadOnly(const std::string& source, const std::string& relative) {
  Folder(relative);
  Mount((*this / source).c_str(), *this / relative, nullptr, MS_BIND, "");
  mounts_.push_back(*this / relative);
  // A bind mount takes its read-only flag only from a remount of itself.
  Mount(nullptr, *this / relative, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, "");
}

}  // namespace tarvo::faults
