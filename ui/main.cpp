// tarvo-bmp: the window. Takes no command line of its own and keeps no
// settings; closing the window ends the program with exit code 0.
#include <QApplication>
#include <QIcon>

#include "Main.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  // Lets desktops match the window with the installed tarvo-bmp.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("tarvo-bmp"));

  TForm1 form;
  Form1 = &form;
  form.show();
  const int exitCode = QApplication::exec();
  Form1 = nullptr;
  return exitCode;
}
