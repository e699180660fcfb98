/*
 * Starts the command line in a child process, lets a test watch it while it runs, and collects its
 * exit code and output. The constructor prepares whatever can be done before the fork: the folder
 * for the streams, the program to run and the two output files. The child then takes on the user,
 * directory and limits of the launch, in an order where each step still has the rights it needs,
 * and executes the program. Until Wait reaps it, the process id stays valid for the queries; the
 * destructor ends a run that was never waited for and removes the stream files.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "TestFiles.h"

namespace tarvo::faults {
namespace {

namespace fs = std::filesystem;

// Whether every folder on the way to `path` lets others through and the
// file lets them read and run it.
bool OthersCanRun(const fs::path& path) {
  struct stat info {};
  // Both bits must be set, so the masked mode is compared with the whole mask: 0755 passes, 0754
  // does not.
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH)) {
    return false;
  }
  // Folders need only the execute bit, which lets a user pass through without listing. For
  // /root/build/cli the loop checks /root/build and then /root, where a mode of 0700 gives false;
  // the root folder itself is not checked.
  for (fs::path folder = path.parent_path(); !folder.empty() && folder != folder.root_path();
       folder = folder.parent_path()) {
    if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

// The command line as built. When the unprivileged user cannot reach it (a
// checkout under /root), such runs use a copy the sandbox offers them.
std::string ExecutableFor(const Sandbox& sandbox, const Launch& launch) {
  if (!launch.unprivileged || !CanDropPrivileges() || OthersCanRun(TARVO_CLI_PATH)) return TARVO_CLI_PATH;
  const std::string copy = sandbox / ".tarvo-bmp-cli";
  // A second launch in the same sandbox uses the copy made by the first.
  if (!fs::exists(copy)) {
    struct statvfs volume {};
    // On a volume mounted noexec the copy could not be executed, so the case is reported as one
    // that cannot be staged before anything is started.
    if (::statvfs(sandbox.root().c_str(), &volume) == 0 && (volume.f_flag & ST_NOEXEC) != 0) {
      throw CannotStage{"the unprivileged user cannot reach " TARVO_CLI_PATH
                        " and the temporary folder does not allow running programs"};
    }
    fs::copy_file(TARVO_CLI_PATH, copy);
    // Replaces the mode with 0755, since the copy would otherwise keep a mode that may shut others
    // out.
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  return copy;
}

// In the child, between fork and exec: only system calls, then exec or die.
[[noreturn]] void BecomeCli(const std::string& executable, const Launch& launch,
                            const std::string& folder, int out, int err) {
  const auto die = [](const char* step) {
    // Fetched before the first write, which could change errno. Descriptor 2 is the error file by
    // now, so the message turns up in the outcome's err, with exit code 127.
    const char* reason = std::strerror(errno);
    (void)!::write(2, step, std::strlen(step));
    (void)!::write(2, ": ", 2);
    (void)!::write(2, reason, std::strlen(reason));
    ::_exit(127);
  };
  // The copies made by dup2 lose the close-on-exec flag, so 1 and 2 survive execv although the
  // files were opened with it.
  if (::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
  // Nothing of the test process's own files may take a descriptor, and a
  // signal the test ignores must not be ignored by the command line: past
  // its file-size limit it is stopped by SIGXFSZ.
  ::close_range(3, ~0u, 0);
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_DFL);
  if (launch.unprivileged && CanDropPrivileges()) {
    // Groups first and the user last, because after setuid the process has no right left to change
    // its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(RunnerGid()) != 0 || ::setuid(RunnerUid()) != 0) {
      die("drop privileges");
    }
  }
  // Comes after the change of user, so the folder is entered with the rights of the run and not
  // those of the test.
  if (::chdir(folder.c_str()) != 0) die("chdir");
  const rlimit fileSize{static_cast<rlim_t>(kLargestFileWritten), static_cast<rlim_t>(kLargestFileWritten)};
  if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) die("setrlimit");
  if (launch.openFileLimit > 0) {
    // The limit bounds descriptor numbers: with 4, the numbers 0 to 3 are allowed, and the three
    // standard streams leave only 3 free.
    const rlimit limit{static_cast<rlim_t>(launch.openFileLimit), static_cast<rlim_t>(launch.openFileLimit)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) die("setrlimit");
  }
  std::vector<char*> argv{const_cast<char*>(executable.c_str())};
  for (const std::string& arg : launch.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(executable.c_str(), argv.data());
  // execv returns only when it has failed.
  die("execv");
  ::_exit(127);
}

}  // namespace

CliProcess::CliProcess(const Sandbox& sandbox, const Launch& launch) {
  std::string pattern = (fs::temp_directory_path() / "tarvo-streams-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  streams_ = pattern;
  // May copy the program or throw CannotStage, so it runs in the parent, before there is a child.
  const std::string executable = ExecutableFor(sandbox, launch);
  const std::string folder = sandbox / launch.folder;
  // Files and not pipes: the run can print any amount without blocking, though nobody reads before
  // it ends. They are opened here with the test's rights, so an unprivileged run needs no access
  // to their folder.
  const int out = ::open((streams_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open((streams_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0 || err < 0) throw std::runtime_error("cannot open the stream files");
  pid_ = ::fork();
  if (pid_ == 0) BecomeCli(executable, launch, folder, out, err);
  ::close(out);
  ::close(err);
  if (pid_ < 0) throw std::runtime_error("fork failed");
}

CliProcess::~CliProcess() {
  // A reaped id may already belong to another process, and kill with -1 would signal every process
  // it may reach, so both are ruled out first.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  fs::remove_all(streams_, ignored);
}

bool CliProcess::HasEnded() const {
  if (reaped_) return true;
  siginfo_t info{};
  // WNOWAIT leaves the ended child to be reaped later. With WNOHANG the call also returns 0 while
  // the child still runs; the zeroed si_pid then tells the two apart.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid_;
}

long CliProcess::PeakMemoryKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of the label; stol passes over the blanks and stops at the unit, so
    // "VmHWM:  5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

Outcome CliProcess::Wait() {
  Outcome outcome;
  // A steady clock, so setting the system time neither shortens nor extends the allowance.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLongestRunSeconds);
  int status = 0;
  pid_t ended;
  while ((ended = ::waitpid(pid_, &status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      // The signal's text is added below, giving for instance "killed after 300 s; signal 9
      // (Killed)".
      outcome.ending = "killed after " + std::to_string(kLongestRunSeconds) + " s; ";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // From here the destructor must not signal this id again.
  reaped_ = true;
  if (WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
    outcome.ending += "exit " + std::to_string(outcome.exitCode);
  } else {
    // The exit code keeps its -1, which tells a run stopped by a signal from any real exit.
    outcome.ending += "signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")";
  }
  // Read only now that the run is over, so the text is complete, and before the destructor deletes
  // the folder.
  outcome.out = testing::ReadFile(streams_ + "/out");
  outcome.err = testing::ReadFile(streams_ + "/err");
  return outcome;
}

}  // namespace tarvo::faults
