/*
 * Starts the program under test as a child process, waits for it to end and gathers its exit code
 * and both streams, with one RunCli for Windows and one for POSIX. Both send stdout and stderr to
 * files in a temporary folder and read them back only after the child has ended, so a long output
 * cannot block it as a full pipe would. The POSIX side can also lower the limit of open files and
 * drop root's rights, which it does in the child between fork and exec so that the test process
 * keeps its own.
 */
#include "CliRun.h"

#ifdef _WIN32
#include <windows.h>

#include "files/WidePath.h"
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <stdexcept>

#include "TestFiles.h"

namespace tarvo::testing {

#ifdef _WIN32
namespace {

// One argument as the program's startup code splits the command line again:
// quoted when it is empty or holds blanks or quotes, backslashes doubled
// only where a quote follows them.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows what they mean. Before a quote, two
    // become five: four that read as two, and one that escapes the quote. Before anything else
    // they stay as they are.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote follows directly, so trailing backslashes are doubled to keep them from
  // escaping it.
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

HANDLE InheritableFile(const std::string& path) {
  // The TRUE makes the handle inheritable; without it the child could not use the handle as its
  // stdout or stderr.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make " + path);
  return file;
}

}  // namespace

CliResult RunCli(const std::string& folder, const std::vector<std::string>& args, const CliLaunch& launch) {
  if (launch.openFileLimit > 0) throw std::logic_error("Windows has no limit of open files to set");
  TempDir streams;
  const std::string outPath = streams / "out";
  const std::string errPath = streams / "err";
  CliResult result;
  {
    const HANDLE out = InheritableFile(outPath);
    const HANDLE err = InheritableFile(errPath);
    const std::wstring program = WidePath(TARVO_CLI_PATH);
    std::wstring commandLine = Quoted(program);
    for (const std::string& arg : args) commandLine += L" " + Quoted(WidePath(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence data() of a string that is not const.
    // The TRUE lets the child inherit the two file handles.
    const BOOL started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                          CREATE_NO_WINDOW, nullptr, WidePath(folder).c_str(), &startup,
                                          &process);
    ::CloseHandle(out);
    ::CloseHandle(err);
    if (!started) throw std::runtime_error("cannot start " TARVO_CLI_PATH);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    // If the code cannot be fetched, the result keeps its default of -1.
    if (::GetExitCodeProcess(process.hProcess, &exitCode)) result.exitCode = static_cast<int>(exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}
#else
namespace {

// Serves as both the user and the group id.
constexpr uid_t kNobody = 65534;

// Whether other users may run `path`: it and every folder above it let them.
bool OthersCanRun(const std::string& path) {
  // Execute permission on a folder is the right to pass through it, so one closed folder on the
  // way is enough to stop other users.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
  for (auto folder = std::filesystem::path(path).parent_path(); folder != folder.root_path();
       folder = folder.parent_path()) {
    if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

}  // namespace

CliResult RunCli(const std::string& folder, const std::vector<std::string>& args, const CliLaunch& launch) {
  TempDir streams;
  const std::string outPath = streams / "out";
  const std::string errPath = streams / "err";
  // Only root can change to another user; for anyone else the request changes nothing, as file
  // modes already count.
  const bool unprivileged = launch.unprivileged && ::geteuid() == 0;
  // Where nobody cannot reach the program as built (a checkout under /root),
  // a link to it beside the streams: the program itself, however large, is
  // not copied.
  std::string program = TARVO_CLI_PATH;
  if (unprivileged && !OthersCanRun(program)) {
    program = streams / "tarvo-bmp-cli";
    std::error_code failed;
    std::filesystem::create_hard_link(TARVO_CLI_PATH, program, failed);
    if (failed) {
      return {kNotStaged, "",
              "nobody cannot reach " TARVO_CLI_PATH ", and it cannot be linked into " + streams.path() + ": " +
                  failed.message()};
    }
    // Others may pass through the folder to the link but not list it.
    std::filesystem::permissions(streams.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // The streams are opened while the child still has its first user's rights: nobody could not
    // create files in this folder. Open descriptors stay usable after the change of user.
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) {
      ::_exit(127);
    }
    // Nothing of the test's own: the run has its descriptors to itself.
    ::close_range(3, ~0u, 0);
    if (launch.openFileLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(launch.openFileLimit), static_cast<rlim_t>(launch.openFileLimit)};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(127);
    }
    // The order matters: once setuid has given up root, the groups could no longer be changed. A
    // failure here ends with 126, other failures to set up or start with 127.
    if (unprivileged && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(126);
    }
    // execv takes pointers that are not const but leaves the strings alone; the list must end with
    // a null pointer.
    std::vector<char*> argv{program.data()};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  CliResult result;
  // A child ended by a signal has no exit code and gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}
#endif

}  // namespace tarvo::testing
