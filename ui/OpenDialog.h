// The class of OpenDialog1: the one open-file dialog that both file-choosing
// buttons of the main window share. It remembers the path confirmed last and
// leaves the chosen file's folder as the current directory, where the
// conversions create their outputs.
#pragma once

#include <QFileDialog>
#include <QString>

#include <string>
#include <string_view>

#include "form/OpenFileDialog.h"

// No Q_OBJECT on purpose: QFileDialog keeps the platform's native dialog only
// for classes without their own meta-object, and Windows is to get its own.
class TOpenDialog : public QFileDialog {
 public:
  explicit TOpenDialog(QWidget* parent = nullptr);

  // The type list as "description|pattern" pairs, such as "BIN文件|*.bin"
  // (several patterns of one entry separated by ";"). Matching ignores case.
  void SetFilter(const QString& filter);

  // The full path confirmed last through either button; empty until then.
  const QString& FileName() const { return fileName_; }

  // Shows the dialog and waits until it closes. It opens with FileName() in
  // its name box and accepts a typed name whether or not such a file exists.
  // On a confirmed choice FileName() becomes the chosen file's full path and
  // the process's current directory that file's folder, and it returns true.
  // Cancelling, or a path longer than the system takes, changes nothing and
  // returns false.
  bool Execute();

  // Takes `path`, a file dropped on the window, as a confirmed choice:
  // FileName() becomes its full path and the current directory its folder.
  // A folder, or a path longer than the system takes, changes nothing and
  // gives false.
  bool Confirm(const QString& path);

 private:
  bool Take(const QString& path);
  void PrefillNameBox();
  void PlaceOnActiveScreen();
  void CloseNameCompleter();

  QString fileName_;
  int filterIndex_ = 1;  // the type-list entry chosen last, counted from 1
};

// TOpenDialog as the form library sees it, with UTF-8 paths. After the
// dialog closes, `owner` is the active window again.
class FormOpenDialog final : public tarvo::form::OpenFileDialog {
 public:
  FormOpenDialog(TOpenDialog& dialog, QWidget& owner) : dialog_(dialog), owner_(owner) {}

  void SetFilter(std::string_view filter) override;
  bool Execute() override;
  std::string FileName() const override;
  bool Confirm(std::string_view path) override;

 private:
  TOpenDialog& dialog_;
  QWidget& owner_;
};
