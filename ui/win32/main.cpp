// tarvo-bmp.exe [FILE...]: the window, with each FILE put into the group its
// extension names (a file dropped on the program's icon, "Open with").
// Keeps no settings; closing the window ends the program with exit code 0.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <exception>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "texts/WideText.h"

namespace {

// The arguments after the program's own name, as UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> files;
  for (int i = 1; arguments && i < count; ++i) files.push_back(tarvo::Utf8FromWide(arguments[i]));
  LocalFree(arguments);
  return files;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // The open-file dialog hosts the shell's folder view, which wants COM in
  // a single-threaded apartment on the thread that shows it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  struct ComScope {
    bool initialised;
    ~ComScope() {
      if (initialised) CoUninitialize();
    }
  } comScope{SUCCEEDED(com)};
  // The buttons, fields and labels of Common Controls 6 (the manifest asks
  // for them), which draw in the system's visual style.
  INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&commonControls);
  try {
    tarvo::win32::MainWindow window(instance);
    window.OpenFiles(Arguments());
    window.Show(showCommand);
    MSG message{};
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
      if (got == -1) return 1;
      // Tab, Shift+Tab and Return move between and press the controls.
      if (!IsDialogMessageW(window.handle(), &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return static_cast<int>(message.wParam);
  } catch (const std::exception& error) {  // the window could not be made
    MessageBoxW(nullptr, tarvo::WideText(error.what()).c_str(), L"tarvo-bmp", MB_OK | MB_ICONERROR);
    return 1;
  }
}
