// The main window of tarvo-bmp.exe, built with the system's own controls:
// every control created at its place from the table generated from
// ui/Main.ui, scaled to the display's resolution (DpiScaling.h), each event
// passed to the form library's handler, and the form's
// requests (texts, status labels, the error box) carried out with the W
// functions. Texts are UTF-16 here and UTF-8 towards the form.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "CommonOpenDialog.h"
#include "ControlTable.h"
#include "Handles.h"
#include "form/FormView.h"
#include "form/TarvoForm.h"

namespace tarvo::win32 {

class MainWindow final : private form::FormView {
 public:
  // Creates the window, hidden, with all its controls. Throws
  // std::system_error when the system refuses.
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  HWND Control(int id) const;
  // Shows the window, the focus in the first field.
  void Show(int showCommand);
  // The files the program was started with, each into the group its
  // extension names (form::TarvoForm::OpenFiles).
  void OpenFiles(const std::vector<std::string>& paths) { form_.OpenFiles(paths); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK GroupProc(HWND group, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self);
  static LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  // Places, sizes and fonts everything at `dpi`; the window takes `outer`
  // (the system's suggestion on WM_DPICHANGED) or, without one, grows or
  // shrinks about its top-left corner.
  void LayOut(UINT dpi, const RECT* outer);
  void FitStatusLabel(int id);
  void OnCommand(int id, int code);
  void OnDropFiles(int groupId, HDROP drop);
  void OnActivate(bool active);
  LRESULT OnControlColour(HDC dc, HWND control);

  // form::FormView
  std::string Text(form::Field field) const override;
  void SetText(form::Field field, std::string_view text) override;
  bool CheckBox1Checked() const override;
  void SetStatus(form::StatusLabel label, std::string_view text) override;
  void ShowErrorBox(std::string_view caption, std::string_view text) override;

  HINSTANCE instance_;
  UINT dpi_;  // the display resolution the window is laid out for
  UniqueFont font_;
  HWND window_ = nullptr;
  std::array<HWND, std::size(kControls)> controls_{};  // in table order
  HWND lastFocus_ = nullptr;  // where the focus returns when the window is active again
  bool built_ = false;        // no handler runs while the window is built
  CommonOpenDialog dialog_;
  form::TarvoForm form_;
};

}  // namespace tarvo::win32
