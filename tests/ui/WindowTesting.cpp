#include "WindowTesting.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>

#include "BmpLayout.h"

namespace tarvo::testing {
namespace {
QString homePath;
}

TemporaryHome::TemporaryHome() {
  homePath = dir_.path();
  qputenv("HOME", QFile::encodeName(homePath));
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    qunsetenv(name);
}

QString HomePath() { return homePath; }

void FailOnConnectionWarnings() {
  QTest::failOnWarning(QRegularExpression(QStringLiteral("^QObject::connect")));
  QTest::failOnWarning(QRegularExpression(QStringLiteral("QMetaObject::connectSlotsByName")));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QByteArray Pixels(int width, int height) {
  QByteArray pixels;
  for (int i = 0; i < width * height; ++i) {
    if (i % 3 == 0) {
      pixels.append("\xFE\xFE\xFE", 3);
    } else {
      pixels.append(char(i)).append(char(i + 1)).append(char(i * 7));
    }
    pixels.append(char(0x80 + i));
  }
  return pixels;
}

QByteArray BmpFile(const QByteArray& pixels) {
  const std::string header =
      tarvo::BmpHeader(static_cast<std::int32_t>(pixels.size() / 4), 1, static_cast<std::uint32_t>(pixels.size()));
  return QByteArray(header.data(), static_cast<qsizetype>(header.size())) + pixels + QByteArray(2, '\0');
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
  if (dialog->isVisible()) {  // the action failed before closing it
    unexpected_ << QStringLiteral("left open: ") + QString::fromLatin1(dialog->metaObject()->className());
    dialog->reject();
  }
  // The same dialog object may open again as soon as this one returns.
  handling_ = nullptr;
}

}  // namespace tarvo::testing
