// What the main window does, whatever toolkit draws it: the handlers of its
// control events, named as in the form description, the folder where
// outputs go, and the one way a failure leaves a handler, the error box.
// The Qt window (TForm1) and the Win32 window call these handlers from
// their own events and show what the form asks of them through FormView
// and OpenFileDialog.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "form/FormView.h"
#include "form/OpenFileDialog.h"

namespace tarvo::form {

class TarvoForm {
 public:
  // `executableFileName` (UTF-8, without its folder) gives the error box's
  // caption, the application title. `startFolder` is the process's current
  // directory, the folder until a file is chosen.
  TarvoForm(FormView& view, OpenFileDialog& dialog, std::string_view executableFileName, std::string startFolder);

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
  // in the dialog would (GroupBox1: Edit1, GroupBox2: Edit4); a folder is
  // no file to convert and changes nothing.
  void GroupBox1DropFile(std::string_view path) noexcept;
  void GroupBox2DropFile(std::string_view path) noexcept;
  // The files the program was started with ("Open with"): each goes into the
  // group its extension names, ignoring case ("*.bin" the first, "*.bmp"
  // the second), as a confirmed choice would; the last of each kind wins.
  // Anything else is ignored.
  void OpenFiles(const std::vector<std::string>& paths) noexcept;

  // Whether a file dragged over the window may be dropped: a path the
  // system takes whole and that names no folder.
  static bool TakesDrop(std::string_view path);

  const std::string& ApplicationTitle() const { return title_; }
  // Where outputs go and where relative paths in the fields are found: the
  // folder of the file chosen last, or dropped, else the start folder.
  const std::string& Folder() const { return folder_; }

 private:
  void ReportFailures(const std::function<void()>& handler) noexcept;
  void ChooseFile(StatusLabel status, std::string_view filter, Field pathField);
  bool TakeChoice(const std::string& path, Field pathField);
  std::string PathIn(Field field) const;

  FormView& view_;
  OpenFileDialog& dialog_;
  std::string title_;
  std::string folder_;
  std::string fileName_;  // the full path confirmed last in the dialog, or dropped
};

}  // namespace tarvo::form
