// tarvo-bmp-cli.exe double-clicked (Windows): started alone in a console of
// its own with no arguments, as Explorer starts it, it shows its help and
// how to run it and waits for a key; with an argument, or from a prompt
// that shares its console, it runs as ever. The test reads the new
// console's screen and types into it by attaching to it.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "files/WidePath.h"
#include "texts/WideText.h"

namespace tarvo {
namespace {

using std::chrono::milliseconds;

bool RunsUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A program started in a console of its own, ended at the end of the scope
// should it still run.
class InNewConsole {
 public:
  explicit InNewConsole(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                          nullptr, &startup, &process_)) {
      throw std::runtime_error("cannot start " + Utf8FromWide(commandLine));
    }
  }
  ~InNewConsole() {
    ::TerminateProcess(process_.hProcess, 99);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  InNewConsole(const InNewConsole&) = delete;
  InNewConsole& operator=(const InNewConsole&) = delete;

  DWORD id() const { return process_.dwProcessId; }
  // Its exit code once it has ended within `within`; nothing while it runs.
  std::optional<DWORD> ExitCode(milliseconds within) const {
    if (::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(within.count())) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION process_{};
};

// This test program joined to another process's console for the life of
// the scope. Wine points the standard handles at the console and closes
// them when leaving it: the test's own are put back afterwards.
class AttachedTo {
 public:
  explicit AttachedTo(DWORD process) {
    ::FreeConsole();
    for (int tries = 0; !::AttachConsole(process); ++tries) {
      if (tries == 200) throw std::runtime_error("cannot attach to the program's console");
      std::this_thread::sleep_for(milliseconds(50));
    }
  }
  ~AttachedTo() {
    ::FreeConsole();
    ::SetStdHandle(STD_INPUT_HANDLE, in_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, out_);
    ::SetStdHandle(STD_ERROR_HANDLE, err_);
  }
  AttachedTo(const AttachedTo&) = delete;
  AttachedTo& operator=(const AttachedTo&) = delete;

  // The text on the console's screen up to the cursor, without its blanks
  // and line ends: the console wraps lines wherever they meet its edge.
  std::string Screen() const {
    const HANDLE out = Console(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::wstring text;
    if (::GetConsoleScreenBufferInfo(out, &info)) {
      const auto width = static_cast<DWORD>(info.dwSize.X);
      std::wstring row(width, L' ');
      for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        if (::ReadConsoleOutputCharacterW(out, row.data(), width, COORD{0, y}, &read)) text.append(row, 0, read);
      }
    }
    ::CloseHandle(out);
    std::erase(text, L' ');
    return Utf8FromWide(text);
  }

  // Presses and releases the key X in the console.
  void PressAKey() const {
    const HANDLE in = Console(L"CONIN$");
    INPUT_RECORD records[2]{};
    for (int i = 0; i < 2; ++i) {
      KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      records[i].EventType = KEY_EVENT;
      key.bKeyDown = i == 0;
      key.wRepeatCount = 1;
      key.wVirtualKeyCode = 'X';
      key.uChar.UnicodeChar = L'x';
    }
    DWORD written = 0;
    ::WriteConsoleInputW(in, records, 2, &written);
    ::CloseHandle(in);
  }

 private:
  static HANDLE Console(const wchar_t* name) {
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  }

  const HANDLE in_ = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err_ = ::GetStdHandle(STD_ERROR_HANDLE);
};

std::wstring Cli() { return L"\"" + WidePath(TARVO_CLI_PATH) + L"\""; }

class ConsoleOfItsOwnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without an X display, Wine gives a new console no screen to read or keys to type.
    if (RunsUnderWine() && std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "no X display for Wine's consoles (bash scripts/test-windows.sh starts Xvfb)";
    }
  }
};

// `text` without its blanks, as Screen() shows it.
std::string Unspaced(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The screen of `console` once the program has said all it says unasked,
// or after about 15 s.
std::string SettledScreen(const AttachedTo& console) {
  std::string screen;
  for (int tries = 0; tries < 300; ++tries) {
    screen = console.Screen();
    const bool waits = screen.find("Pressanykey") != std::string::npos;
    if (waits || screen.find("Try'tarvo-bmp-cli--help'") != std::string::npos) break;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return screen;
}

TEST_F(ConsoleOfItsOwnTest, DoubleClickedItShowsHowToRunItAndWaitsForAKey) {
  // Attaching to its console makes this test a second process of it: the
  // program must have looked before. Should it have looked later (it then
  // says "no command given"), it runs again, looked at later.
  for (milliseconds before(1000); before <= milliseconds(8000); before *= 2) {
    const InNewConsole cli(Cli());
    std::this_thread::sleep_for(before);
    const AttachedTo console(cli.id());
    const std::string screen = SettledScreen(console);
    if (screen.find("nocommandgiven") != std::string::npos) continue;
    // The help, then the note in Chinese and in English.
    const std::string shown[] = {
        "Usage: tarvo-bmp-cli add-header [--width TEXT]",
        "--output-dir DIR    create outputs in DIR instead of the current directory",
        "tarvo-bmp-cli 是命令行程序：请在命令提示符（cmd）或 PowerShell 中输入上面的命令来运行它；"
        "图形界面版是 tarvo-bmp.exe。按任意键关闭本窗口。",
        "tarvo-bmp-cli is a command-line program: run it by typing a command above in a command prompt (cmd) or "
        "PowerShell; the window is tarvo-bmp.exe. Press any key to close this window.",
    };
    std::size_t at = 0;
    for (const std::string& text : shown) {
      at = screen.find(Unspaced(text), at);
      EXPECT_NE(at, std::string::npos) << text << "\non the screen:\n" << screen;
    }
    EXPECT_EQ(cli.ExitCode(milliseconds(500)), std::nullopt) << "it ended without waiting for a key";
    console.PressAKey();
    EXPECT_EQ(cli.ExitCode(milliseconds(10000)), 0u);
    return;
  }
  FAIL() << "this test attached to the program's console before the program looked at it, every time";
}

TEST_F(ConsoleOfItsOwnTest, WithAnArgumentOrFromAPromptNothingWaits) {
  const std::wstring rows[] = {
      Cli() + L" --version",        // its own console, an argument
      L"cmd.exe /c " + Cli(),       // the console of a prompt, no argument
  };
  const DWORD codes[] = {0, 2};  // the version; a usage error, as ever
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const InNewConsole run(rows[i]);
    EXPECT_EQ(run.ExitCode(milliseconds(30000)), codes[i]) << Utf8FromWide(rows[i]);
  }
}

}  // namespace
}  // namespace tarvo
