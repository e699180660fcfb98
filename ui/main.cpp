// tarvo-bmp [FILE...]: the window, with each FILE put into the group its
// extension names ("Open with"), Qt's own words in the system's language.
// Keeps no settings; closing the window ends the program with exit code 0.
#include <QApplication>
#include <QIcon>

#include "Main.h"
#include "QtTranslations.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallQtTranslations(application);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  // Lets desktops match the window with the installed tarvo-bmp.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("tarvo-bmp"));

  TForm1 form;
  form.OpenFiles(QApplication::arguments().mid(1));
  form.show();
  return QApplication::exec();
}
