// The class of OpenDialog1: the one open-file dialog that both file-choosing
// buttons of the main window share, Qt's own on every desktop.
#pragma once

#include <QFileDialog>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "form/OpenFileDialog.h"

// No Q_OBJECT on purpose: QFileDialog keeps the platform's native dialog only
// for classes without their own meta-object.
class TOpenDialog : public QFileDialog {
 public:
  explicit TOpenDialog(QWidget* parent = nullptr);

  // The type list as "description|pattern" pairs, such as "BIN文件|*.bin"
  // (several patterns of one entry separated by ";"). Matching ignores case.
  void SetFilter(const QString& filter);

  // Shows the dialog with `fileName` in its name box and waits until it
  // closes; it accepts a typed name whether or not such a file exists.
  // Returns the chosen file's full path, or nothing when cancelled.
  std::optional<QString> Execute(const QString& fileName);

 private:
  void PrefillNameBox(const QString& fileName);
  void PlaceOnActiveScreen();
  void CloseNameCompleter();

  int filterIndex_ = 1;  // the type-list entry chosen last, counted from 1
};

// TOpenDialog as the form library sees it, with UTF-8 paths. After the
// dialog closes, `owner` is the active window again.
class FormOpenDialog final : public tarvo::form::OpenFileDialog {
 public:
  FormOpenDialog(TOpenDialog& dialog, QWidget& owner) : dialog_(dialog), owner_(owner) {}

  std::optional<std::string> Execute(std::string_view filter, std::string_view fileName) override;

 private:
  TOpenDialog& dialog_;
  QWidget& owner_;
};
