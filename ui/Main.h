// The module Main: the main window. Its controls, texts, defaults, tab order
// and the binding of each control event to its handler live in Main.ui; this
// class adds the handlers.
#pragma once

#include <QWidget>

#include <functional>

#include "ui_Main.h"

class QLabel;
class QLineEdit;

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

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

 private:
  void ChooseFile(QLabel* status, const QString& filter, QLineEdit* pathField);
  void ReportFailures(const std::function<void()>& handler);
  void ReturnFromDialog();
};

// The one main window, created by the program's entry.
extern TForm1* Form1;
