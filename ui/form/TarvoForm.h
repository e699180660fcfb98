// What the main window does, whatever toolkit draws it: the handlers of its
// control events, named as in the form description, and the one way a
// failure leaves them, the error box. The Qt window (TForm1) and the Win32
// window call these handlers from their own events and show what the form
// asks of them through FormView and OpenFileDialog.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/FormView.h"
#include "form/OpenFileDialog.h"

namespace tarvo::form {

class TarvoForm {
 public:
  // `executableFileName` (UTF-8, without its folder) gives the error box's
  // caption, the application title.
  TarvoForm(FormView& view, OpenFileDialog& dialog, std::string_view executableFileName);

  // No handler lets an exception out: every failure ends in the error box.
  void Button1Click() noexcept;  // choose the raw pixel file
  void Button2Click() noexcept;  // add header
  void Button3Click() noexcept;  // choose the BMP file
  void Button4Click() noexcept;  // remove header
  void Edit1Change() noexcept;   // Edit1..Edit3 clear Label4
  void Edit2Change() noexcept;
  void Edit3Change() noexcept;
  void Edit4Change() noexcept;   // Edit4..Edit6 and CheckBox1 clear Label6
  void Edit5Change() noexcept;
  void Edit6Change() noexcept;
  void CheckBox1Click() noexcept;
  // A file dropped on a group goes into its path field as a choice confirmed
  // in the dialog would (GroupBox1: Edit1, GroupBox2: Edit4).
  void GroupBox1DropFile(std::string_view path) noexcept;
  void GroupBox2DropFile(std::string_view path) noexcept;

  const std::string& ApplicationTitle() const { return title_; }

 private:
  void ReportFailures(const std::function<void()>& handler) noexcept;
  void ChooseFile(StatusLabel status, std::string_view filter, Field pathField);
  void TakeDroppedFile(std::string_view path, Field pathField);
  void SetPath(Field pathField, const std::string& path);

  FormView& view_;
  OpenFileDialog& dialog_;
  std::string title_;
};

}  // namespace tarvo::form
