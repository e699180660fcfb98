// Replacing an output that another program holds for a moment (Windows):
// a separate process holds the earlier output as a virus scanner would,
// and the conversion either waits it out (a few hundred milliseconds) or
// fails after about two seconds with the earlier file as it was and no
// temporary file left.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "ConversionRun.h"
#include "tarvo/ResultCodes.h"
#include "TestFiles.h"
#include "files/WidePath.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Strings = std::vector<std::string>;

// hold_file.exe holding `path` for `period`, started and seen to hold it;
// ended at the end of the scope should it still run.
class Holder {
 public:
  Holder(const std::string& path, milliseconds period) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) throw std::runtime_error("no pipe");
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = L"hold_file \"" + WidePath(path) + L"\" " + std::to_wstring(period.count());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    const BOOL started = ::CreateProcessW(WidePath(TARVO_HOLD_FILE_PATH).c_str(), commandLine.data(), nullptr,
                                          nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process_);
    ::CloseHandle(writeEnd);
    if (!started) {
      ::CloseHandle(readEnd);
      throw std::runtime_error("cannot start " TARVO_HOLD_FILE_PATH);
    }
    char said[5] = {};
    DWORD got = 0;
    const BOOL read = ::ReadFile(readEnd, said, 4, &got, nullptr);
    ::CloseHandle(readEnd);
    if (!read || std::string(said, got) != "held") throw std::runtime_error("hold_file did not hold " + path);
  }
  ~Holder() {
    ::TerminateProcess(process_.hProcess, 0);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

 private:
  PROCESS_INFORMATION process_{};
};

class HeldOutputTest : public ::testing::Test {
 protected:
  HeldOutputTest() {
    WriteFile("p.bin", SomeBytes(8));
    WriteFile("p.bmp", "the earlier output");
  }
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_F(HeldOutputTest, AHoldOfAFewHundredMillisecondsIsWaitedOut) {
  const Holder holder("p.bmp", milliseconds(300));
  const Clock::time_point start = Clock::now();
  const Ran ran = RunAddHeader({"p.bin", "2", "1"});
  const Clock::duration took = Clock::now() - start;
  EXPECT_EQ(ran.outcome, Outcome::kHeaderAdded) << Ending(ran);
  EXPECT_EQ(ReadFile("p.bmp").size(), 54u + 8 + 2);
  EXPECT_GE(took, milliseconds(100)) << "the rename did not wait for the holder";
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"p.bin", "p.bmp"}));
}

TEST_F(HeldOutputTest, AHoldOfTenSecondsFailsAfterAboutTwoWithNothingLost) {
  const Holder holder("p.bmp", milliseconds(10000));
  const Clock::time_point start = Clock::now();
  const Ran ran = RunAddHeader({"p.bin", "2", "1"});
  const Clock::duration took = Clock::now() - start;
  // Wine refuses the rename with code 5; Windows may say 32 instead.
  EXPECT_TRUE(ran.failure == IoFailure(result::kAccessDenied) || ran.failure == IoFailure(result::kSharingViolation))
      << Ending(ran);
  EXPECT_GE(took, milliseconds(1500));
  EXPECT_LT(took, milliseconds(5000));
  EXPECT_EQ(ReadFile("p.bmp"), "the earlier output");
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"p.bin", "p.bmp"}));
}

}  // namespace
}  // namespace tarvo
