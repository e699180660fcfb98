/*
 * Gives the window tests a private HOME, Qt-typed wrappers over the plain file and picture
 * helpers, and a timer that answers modal dialogs. A modal dialog blocks the handler that opened
 * it, so ModalDriver works from timer ticks inside the dialog's own event loop. Each tick looks at
 * the active modal widget and either runs the oldest queued action on it or notes and rejects it.
 */
#include "WindowTesting.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>

#include "BmpFiles.h"
#include "TestFiles.h"

namespace tarvo::testing {
namespace {
QString homePath;
}

TemporaryHome::TemporaryHome() {
  homePath = dir_.path();
  qputenv("HOME", QFile::encodeName(homePath));
  // A set XDG variable takes precedence over HOME, so settings could still land outside the
  // temporary folder.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    qunsetenv(name);
}

QString HomePath() { return homePath; }

void FailOnConnectionWarnings() {
  QTest::failOnWarning(QRegularExpression(QStringLiteral("^QObject::connect")));
  QTest::failOnWarning(QRegularExpression(QStringLiteral("QMetaObject::connectSlotsByName")));
}

namespace {

// The size is passed explicitly because pixel bytes may contain zeros, which would otherwise end
// the copy early.
QByteArray AsQByteArray(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

}  // namespace

void WriteFile(const QString& path, const QByteArray& bytes) { WriteFile(path.toStdString(), bytes.toStdString()); }

QByteArray ReadFile(const QString& path) { return AsQByteArray(ReadFile(path.toStdString())); }

QByteArray Pixels(int width, int height) { return AsQByteArray(MarkedPixels(static_cast<std::size_t>(width * height), 3)); }

QByteArray BmpFile(const QByteArray& pixels) {
  // A pixel takes four bytes, so 24 bytes become a picture 6 wide and 1 high.
  return AsQByteArray(AsAddHeaderWrites(static_cast<std::int32_t>(pixels.size() / 4), 1, pixels.toStdString()));
}

QByteArray Recoloured(const QByteArray& pixels, const QByteArray& find, const QByteArray& replacement) {
  return AsQByteArray(Recoloured(pixels.toStdString(), find.toStdString(), replacement.toStdString()));
}

ModalDriver::ModalDriver() {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

ModalDriver::~ModalDriver() { timer_.stop(); }

void ModalDriver::Next(std::function<void(QDialog&)> act) { expected_.push_back(std::move(act)); }

void ModalDriver::Poll() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible()) {
    handling_ = nullptr;
    return;
  }
  if (dialog == handling_) return;  // already handed over, not closed yet
  // Set before the action runs, because the action may spin the event loop and let the timer fire
  // again.
  handling_ = dialog;
  if (expected_.empty()) {
    const auto* box = qobject_cast<QMessageBox*>(dialog);
    unexpected_ << (box ? QStringLiteral("message box: ") + box->text()
                        : QString::fromLatin1(dialog->metaObject()->className()));
    dialog->reject();
    handling_ = nullptr;
    return;
  }
  const auto act = std::move(expected_.front());
  expected_.pop_front();
  act(*dialog);
  // The dialog is looked at again here, so an action may close it but must not delete it.
  if (dialog->isVisible()) {  // the action failed before closing it
    unexpected_ << QStringLiteral("left open: ") + QString::fromLatin1(dialog->metaObject()->className());
    dialog->reject();
  }
  // The same dialog object may open again as soon as this one returns.
  handling_ = nullptr;
}

}  // namespace tarvo::testing
