// The module Main: the main window. Its controls, texts, defaults, tab order
// and the binding of each control event to its handler live in Main.ui; what
// each handler does lives in the form library (TarvoForm), which this class
// serves as its view.
#pragma once

#include <QWidget>

#include <QStringList>

#include <memory>
#include <string>
#include <string_view>

#include "OpenDialog.h"
#include "form/FormView.h"
#include "form/TarvoForm.h"
#include "ui_Main.h"

class QLabel;
class QLineEdit;

class TForm1 : public QWidget, public Ui::TForm1, private tarvo::form::FormView {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The files the program was started with, each into the group its
  // extension names (tarvo::form::TarvoForm::OpenFiles).
  void OpenFiles(const QStringList& paths);

 public slots:
  // Bound by name in Main.ui.
  void Button1Click();  // choose the raw pixel file
  void Button2Click();  // add header
  void Button3Click();  // choose the BMP file
  void Button4Click();  // remove header
  void Edit1Change();   // Edit1..Edit3 clear Label4
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();   // Edit4..Edit6 and CheckBox1 clear Label6
  void Edit5Change();
  void Edit6Change();
  void CheckBox1Click();

 protected:
  // Files dropped on a group box, or on any control inside it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // tarvo::form::FormView
  std::string Text(tarvo::form::Field field) const override;
  void SetText(tarvo::form::Field field, std::string_view text) override;
  bool CheckBox1Checked() const override;
  void SetStatus(tarvo::form::StatusLabel label, std::string_view text) override;
  void ShowErrorBox(std::string_view caption, std::string_view text) override;

  QLineEdit* FieldEdit(tarvo::form::Field field) const;
  void AcceptFileDrops(QWidget& group);

  std::unique_ptr<FormOpenDialog> dialog_;
  std::unique_ptr<tarvo::form::TarvoForm> form_;
};
