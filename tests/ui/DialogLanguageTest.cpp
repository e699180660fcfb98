// Qt's own words in the window follow the system's language: run in a real
// X server under LANG=zh_CN.UTF-8 the open-file dialog and the error box
// speak Chinese, under LANG=C.UTF-8 English (dialog_language.sh runs it
// both ways). The window is made as the program makes it, after
// InstallQtTranslations.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

#include "Main.h"
#include "QtTranslations.h"
#include "WindowTesting.h"

using namespace tarvo::testing;

namespace {

// The words expected in one language.
struct Words {
  QString open;
  QString cancel;
  QString ok;
  // The dialog's labels ("Look in:", "File name:", "Files of type:") in full
  // where they are English; in Chinese, each must hold Han characters.
  QStringList labels;
};

// A button's text as read, without its keyboard mnemonic ("&Open",
// "打开(&O)").
QString Shown(const QString& text) {
  QString shown = text;
  shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  return shown.remove(u'&');
}

bool HoldsHan(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  }
  return false;
}

// Shows `form`, clicks its button `button` and hands the dialog that opens
// to `check`, which closes it.
void ClickAndCheckDialog(TForm1& form, const char* button, const std::function<void(QDialog&)>& check) {
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));  // no window manager makes it active
  ModalDriver modals;
  bool seen = false;
  modals.Next([&](QDialog& dialog) {
    seen = true;
    check(dialog);
  });
  QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
  QVERIFY2(seen, "no dialog opened");
  QVERIFY2(modals.Unexpected().isEmpty(), qPrintable(modals.Unexpected().join(QStringLiteral("; "))));
}

}  // namespace

class DialogLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void openDialogSpeaksTheSystemsLanguage();
  void errorBoxButtonSpeaksTheSystemsLanguage();

 private:
  Words expected_;
  bool chinese_ = false;
};

void DialogLanguageTest::initTestCase() {
  QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run in an X server (dialog_language.sh)");
  const QByteArray language = qgetenv("LANG");
  if (language == "zh_CN.UTF-8") {
    const QString catalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFile::exists(catalogue)) QSKIP("Qt's Chinese words are not installed (Debian: qt6-translations-l10n)");
    chinese_ = true;
    expected_ = {QStringLiteral("打开"), QStringLiteral("取消"), QStringLiteral("确定"), {}};
  } else if (language == "C.UTF-8") {
    expected_ = {QStringLiteral("Open"), QStringLiteral("Cancel"), QStringLiteral("OK"),
                 {QStringLiteral("Look in:"), QStringLiteral("File name:"), QStringLiteral("Files of type:")}};
  } else {
    QFAIL("LANG must be zh_CN.UTF-8 or C.UTF-8");
  }
  InstallQtTranslations(*QCoreApplication::instance());
}

void DialogLanguageTest::openDialogSpeaksTheSystemsLanguage() {
  TForm1 form;
  ClickAndCheckDialog(form, "Button1", [&](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    QVERIFY(files);
    const auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QCOMPARE(Shown(buttons->button(QDialogButtonBox::Open)->text()), expected_.open);
    QCOMPARE(Shown(buttons->button(QDialogButtonBox::Cancel)->text()), expected_.cancel);
    QCOMPARE(dialog.windowTitle(), expected_.open);
    QStringList labels;
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
      const auto* label = files->findChild<QLabel*>(QLatin1String(name));
      QVERIFY2(label, name);
      labels << Shown(label->text());
    }
    if (chinese_) {
      for (const QString& label : labels) QVERIFY2(HoldsHan(label), qPrintable(label));
    } else {
      QCOMPARE(labels, expected_.labels);
    }
    dialog.reject();
  });
}

void DialogLanguageTest::errorBoxButtonSpeaksTheSystemsLanguage() {
  TForm1 form;
  form.Edit3->setText(QStringLiteral("abc"));  // a height that is no number
  ClickAndCheckDialog(form, "Button2", [&](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("'abc' is not a valid integer value."));  // the program's own words stay
    QCOMPARE(Shown(box->button(QMessageBox::Ok)->text()), expected_.ok);
    box->accept();
  });
}

TARVO_WINDOW_TEST_MAIN(DialogLanguageTest)
#include "DialogLanguageTest.moc"
