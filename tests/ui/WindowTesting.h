// What the window tests share: a QApplication with an empty temporary HOME,
// failing on connection warnings, small picture files, and a driver for the
// modal dialogs that handlers open (the open-file dialog, the error box).
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

namespace tarvo::testing {

// HOME (and the XDG folders under it) point at an empty temporary folder for
// the life of the process, so that a test can see whether anything was
// written there and nothing of the user's own settings is read.
class TemporaryHome {
 public:
  TemporaryHome();
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// The temporary HOME of the running test program.
QString HomePath();

// Runs the QtTest object `Test` the way QTEST_MAIN would, inside a temporary HOME.
template <class Test>
int RunWindowTest(int argc, char** argv) {
  TemporaryHome home;
  QApplication application(argc, argv);
  Test test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#define TARVO_WINDOW_TEST_MAIN(Test) \
  int main(int argc, char** argv) { return tarvo::testing::RunWindowTest<Test>(argc, argv); }

// Makes the running test function fail on any warning that a connection
// could not be made, such as a handler named in Main.ui that TForm1 lacks.
// Call it from init().
void FailOnConnectionWarnings();

// The test-support library's files and pictures (TestFiles.h, BmpFiles.h)
// with Qt's types.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// width x height pixels, every third FE FE FE (the colour remove header
// replaces by default).
QByteArray Pixels(int width, int height);
// A file as add header writes it of a picture of `pixels` one row high.
QByteArray BmpFile(const QByteArray& pixels);
QByteArray Recoloured(const QByteArray& pixels, const QByteArray& find, const QByteArray& replacement);

// Hands each modal dialog that a handler opens to the next expected action,
// from inside the dialog's own event loop. A dialog that nobody expects is
// rejected at once and noted, so a test never hangs on it.
class ModalDriver {
 public:
  ModalDriver();
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // The next modal dialog shown goes to `act`, which must close it.
  void Next(std::function<void(QDialog&)> act);

  // Every expected dialog has been shown and handled.
  bool Done() const { return expected_.empty(); }
  // Descriptions of the dialogs that appeared unexpected.
  const QStringList& Unexpected() const { return unexpected_; }

 private:
  void Poll();

  QTimer timer_;
  std::deque<std::function<void(QDialog&)>> expected_;
  QPointer<QWidget> handling_;
  QStringList unexpected_;
};

}  // namespace tarvo::testing
