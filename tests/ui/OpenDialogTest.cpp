// The open-file dialog that both file-choosing buttons share, driven as a
// person would through the window: its filter, the name typed or kept from
// the last choice, cancelling, where outputs land after a choice (while the
// process's current directory stays), and that it writes nothing to disk.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <memory>

#include "Main.h"
#include "WindowTesting.h"

using namespace tarvo::testing;

namespace {

const QString kAddHeaderDone = QStringLiteral("加文件头结束！");
const QString kRemoveHeaderDone = QStringLiteral("删减文件头成功！");

QLineEdit* NameBox(QDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Puts `text` into the name box of the active dialog as a paste would, in
// whole, and confirms with Return. (Typed key by key, its completer's popup
// could take the Return; nameConfirmedWithCompleterOpenLeavesWindowUsable types.)
void EnterName(QDialog& dialog, const QString& text) {
  QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
  QLineEdit* box = NameBox(dialog);
  QVERIFY(box);
  box->setFocus(Qt::OtherFocusReason);
  QVERIFY(box->hasFocus());
  box->setText(text);
}

void TypeAndConfirm(QDialog& dialog, const QString& text) {
  EnterName(dialog, text);
  QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
}

// The names the dialog lists in the folder it shows.
QStringList Listed(QDialog& dialog) {
  const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (!view) return {QStringLiteral("no list")};
  const QAbstractItemModel* model = view->model();
  QStringList names;
  for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
    names << model->index(row, 0, view->rootIndex()).data().toString();
  names.sort();
  return names;
}

void ShowActive(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Clicks a button of the window that opens a dialog and waits until the
// window is active again once the dialog has closed.
void ClickAndSettle(TForm1& form, QPushButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
  QTRY_VERIFY(form.isActiveWindow());
}

}  // namespace

class OpenDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void dialogOfEachButton_data();
  void dialogOfEachButton();
  void typedNameIsTakenAsItStands_data();
  void typedNameIsTakenAsItStands();
  void outputLandsInFolderChosenLast();
  void secondGroupsChoiceMovesFirstGroupsOutput();
  void lastChoiceFillsTheNextDialog();
  void confirmingTheSamePathChangesNoField();
  void cancelLeavesEverythingAsItWas();
  void pathLongerThanTheSystemTakesCountsAsCancel();
  void nameConfirmedWithCompleterOpenLeavesWindowUsable();
  void nothingIsWrittenToHome();

 private:
  // Chooses `path` through `button` of `form`, entered in the dialog.
  void Choose(TForm1& form, QPushButton* button, const QString& path);
  QString In(const QString& name) const { return work_->filePath(name); }

  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<ModalDriver> modals_;
  QString startDir_;
};

void OpenDialogTest::init() {
  FailOnConnectionWarnings();
  startDir_ = QDir::currentPath();
  work_ = std::make_unique<QTemporaryDir>();
  QVERIFY(work_->isValid());
  for (const char* folder : {"a", "b", "start", "list/sub"}) QVERIFY(QDir(work_->path()).mkpath(QString::fromLatin1(folder)));
  WriteFile(In(QStringLiteral("a/pic.bin")), Pixels(2, 3));
  WriteFile(In(QStringLiteral("b/art.bmp")), BmpFile(Pixels(2, 3)));
  QVERIFY(QDir::setCurrent(In(QStringLiteral("start"))));
  modals_ = std::make_unique<ModalDriver>();
}

void OpenDialogTest::cleanup() {
  const QStringList unexpected = modals_->Unexpected();
  const bool done = modals_->Done();
  modals_.reset();
  QDir::setCurrent(startDir_);
  work_.reset();
  QVERIFY2(unexpected.isEmpty(), qPrintable(QStringLiteral("dialogs nobody expected: ") + unexpected.join(QStringLiteral("; "))));
  QVERIFY2(done, "an expected dialog never opened");
}

void OpenDialogTest::Choose(TForm1& form, QPushButton* button, const QString& path) {
  modals_->Next([&](QDialog& dialog) { TypeAndConfirm(dialog, path); });
  ClickAndSettle(form, button);
  QVERIFY(modals_->Done());
}

void OpenDialogTest::dialogOfEachButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("filters");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QStringList>("listed");
  QTest::newRow("Button1") << "Button1" << QStringList{"BIN文件 (*.bin)"} << "BIN文件"
                           << QStringList{"B.BIN", "a.bin", "c.Bin", "sub"};
  // BMP first and chosen; PNG after it.
  QTest::newRow("Button3") << "Button3" << QStringList{"BMP文件 (*.BMP)", "PNG文件 (*.png)"} << "BMP文件"
                           << QStringList{"E.BMP", "d.bmp", "sub"};
}

void OpenDialogTest::dialogOfEachButton() {
  QFETCH(QString, button);
  QFETCH(QStringList, filters);
  QFETCH(QString, type);
  QFETCH(QStringList, listed);
  for (const char* name : {"a.bin", "B.BIN", "c.Bin", "d.bmp", "E.BMP", "f.txt", "bin", "g.bin.txt", "h.png"})
    WriteFile(In(QStringLiteral("list/") + QString::fromLatin1(name)), "x");
  TForm1 form;
  ShowActive(form);
  modals_->Next([&](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    QVERIFY(files);
    QCOMPARE(files, static_cast<QFileDialog*>(form.OpenDialog1));
    QCOMPARE(files->fileMode(), QFileDialog::AnyFile);
    QCOMPARE(files->acceptMode(), QFileDialog::AcceptOpen);
    QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(files->defaultSuffix(), QString());
    QCOMPARE(files->windowModality(), Qt::ApplicationModal);
    // The group's entries in the type list, showing the descriptions alone.
    QCOMPARE(files->nameFilters(), filters);
    const auto* types = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QCOMPARE(types->count(), filters.size());
    QCOMPARE(types->currentText(), type);
    // Folders, and the files that match whatever the letter case.
    files->setDirectory(In(QStringLiteral("list")));
    QTRY_COMPARE(Listed(dialog), listed);
    // Placed on the window's screen, centred across, a third of the free
    // height above it.
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = files->frameGeometry();
    QCOMPARE(frame.left() - area.left(), (area.width() - frame.width()) / 2);
    QCOMPARE(frame.top() - area.top(), (area.height() - frame.height()) / 3);
    dialog.reject();
  });
  ClickAndSettle(form, form.findChild<QPushButton*>(button));
}

void OpenDialogTest::typedNameIsTakenAsItStands_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("chosen");  // under the temporary folder
  QTest::newRow("existing file, full path") << "<work>/a/pic.bin" << "a/pic.bin";
  QTest::newRow("missing file") << "<work>/b/nothere.bin" << "b/nothere.bin";
  QTest::newRow("no extension added") << "<work>/b/noext" << "b/noext";
  QTest::newRow("other extension kept") << "<work>/b/picture.png" << "b/picture.png";
  QTest::newRow("name relative to the folder shown") << "typed.bin" << "start/typed.bin";
  QTest::newRow("Chinese name") << "<work>/b/图片.bin" << "b/图片.bin";
}

void OpenDialogTest::typedNameIsTakenAsItStands() {
  QFETCH(QString, typed);
  QFETCH(QString, chosen);
  typed.replace(QLatin1String("<work>"), work_->path());
  TForm1 form;
  ShowActive(form);
  form.Label4->setText(kAddHeaderDone);
  modals_->Next([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).setDirectory(In(QStringLiteral("start")));
    TypeAndConfirm(dialog, typed);
  });
  ClickAndSettle(form, form.Button1);
  QCOMPARE(form.Edit1->text(), In(chosen));
  QCOMPARE(QDir::currentPath(), In(QStringLiteral("start")));  // the form keeps its folder itself
  QCOMPARE(form.Label4->text(), QString());
  QCOMPARE(form.Edit4->text(), QString());
}

void OpenDialogTest::outputLandsInFolderChosenLast() {
  TForm1 form;
  ShowActive(form);
  form.Edit2->setText(QStringLiteral("2"));
  form.Edit3->setText(QStringLiteral("3"));
  Choose(form, form.Button1, In(QStringLiteral("a/pic.bin")));
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  QCOMPARE(form.Label4->text(), kAddHeaderDone);
  QVERIFY(QFileInfo::exists(In(QStringLiteral("a/pic.bmp"))));
  QVERIFY(!QFileInfo::exists(In(QStringLiteral("start/pic.bmp"))));
}

void OpenDialogTest::secondGroupsChoiceMovesFirstGroupsOutput() {
  TForm1 form;
  ShowActive(form);
  form.Edit2->setText(QStringLiteral("2"));
  form.Edit3->setText(QStringLiteral("3"));
  Choose(form, form.Button1, In(QStringLiteral("a/pic.bin")));
  Choose(form, form.Button3, In(QStringLiteral("b/art.bmp")));
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  QCOMPARE(form.Label4->text(), kAddHeaderDone);
  QVERIFY(QFileInfo::exists(In(QStringLiteral("b/pic.bmp"))));
  QVERIFY(!QFileInfo::exists(In(QStringLiteral("a/pic.bmp"))));
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  QCOMPARE(form.Label6->text(), kRemoveHeaderDone);
  QCOMPARE(ReadFile(In(QStringLiteral("b/art.bin"))), Pixels(2, 3));
}

void OpenDialogTest::lastChoiceFillsTheNextDialog() {
  TForm1 form;
  ShowActive(form);
  Choose(form, form.Button1, In(QStringLiteral("a/pic.bin")));
  modals_->Next([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    QCOMPARE(files.nameFilters(), (QStringList{QStringLiteral("BMP文件 (*.BMP)"), QStringLiteral("PNG文件 (*.png)")}));
    QCOMPARE(files.directory().absolutePath(), In(QStringLiteral("a")));
    QCOMPARE(NameBox(dialog)->text(), QStringLiteral("pic.bin"));
    QCOMPARE(files.selectedFiles(), QStringList{In(QStringLiteral("a/pic.bin"))});
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);  // confirmed unchanged
  });
  ClickAndSettle(form, form.Button3);
  QCOMPARE(form.Edit4->text(), In(QStringLiteral("a/pic.bin")));
  QCOMPARE(form.Edit1->text(), In(QStringLiteral("a/pic.bin")));
}

void OpenDialogTest::confirmingTheSamePathChangesNoField() {
  TForm1 form;
  ShowActive(form);
  Choose(form, form.Button1, In(QStringLiteral("a/pic.bin")));
  form.Label4->setText(kAddHeaderDone);
  QSignalSpy changes(form.Edit1, &QLineEdit::textChanged);
  modals_->Next([](QDialog& dialog) { QTest::keyClick(dialog.windowHandle(), Qt::Key_Return); });
  ClickAndSettle(form, form.Button1);
  QCOMPARE(changes.count(), 0);
  QCOMPARE(form.Edit1->text(), In(QStringLiteral("a/pic.bin")));
  QCOMPARE(form.Label4->text(), QString());  // the click cleared it all the same
}

void OpenDialogTest::cancelLeavesEverythingAsItWas() {
  TForm1 form;
  ShowActive(form);
  // Cancelling the very first dialog keeps nothing of what was typed in it.
  modals_->Next([](QDialog& dialog) {
    EnterName(dialog, QStringLiteral("abandoned.bin"));
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
  });
  ClickAndSettle(form, form.Button1);
  QCOMPARE(form.Edit1->text(), QString());

  Choose(form, form.Button1, In(QStringLiteral("a/pic.bin")));
  form.Edit1->setText(QStringLiteral("typed by hand"));
  form.Label4->setText(kAddHeaderDone);
  form.Label6->setText(kRemoveHeaderDone);
  modals_->Next([&](QDialog& dialog) {
    TypeAndConfirm(dialog, In(QStringLiteral("b")));  // a folder: the dialog goes there
    QCOMPARE(static_cast<QFileDialog&>(dialog).directory().absolutePath(), In(QStringLiteral("b")));
    EnterName(dialog, QStringLiteral("art.bmp"));
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
  });
  ClickAndSettle(form, form.Button1);
  QCOMPARE(form.Edit1->text(), QStringLiteral("typed by hand"));
  QCOMPARE(form.Label4->text(), QString());
  QCOMPARE(form.Label6->text(), kRemoveHeaderDone);
  // The next dialog holds the last confirmed choice again.
  modals_->Next([](QDialog& dialog) {
    QCOMPARE(NameBox(dialog)->text(), QStringLiteral("pic.bin"));
    dialog.reject();
  });
  ClickAndSettle(form, form.Button3);
  QCOMPARE(form.Edit4->text(), QString());
}

void OpenDialogTest::pathLongerThanTheSystemTakesCountsAsCancel() {
  TForm1 form;
  ShowActive(form);
  Choose(form, form.Button1, In(QStringLiteral("a/pic.bin")));
  QString tooLong = work_->path();
  while (QFile::encodeName(tooLong).size() < PATH_MAX) tooLong += QStringLiteral("/") + QString(200, u'd');
  tooLong += QStringLiteral("/pic.bin");
  Choose(form, form.Button3, tooLong);
  QCOMPARE(form.Edit4->text(), QString());
  // The next dialog holds the choice before it.
  modals_->Next([](QDialog& dialog) {
    QCOMPARE(NameBox(dialog)->text(), QStringLiteral("pic.bin"));
    dialog.reject();
  });
  ClickAndSettle(form, form.Button3);
}

// A name typed and confirmed with Return at once, while the name box's
// completer list stands open: keys afterwards must reach the window, not a
// list left behind by the closed dialog. (window_e2e types a full path in X.)
void OpenDialogTest::nameConfirmedWithCompleterOpenLeavesWindowUsable() {
  for (int i = 0; i < 40; ++i) WriteFile(In(QStringLiteral("a/pic%1.bin").arg(i)), "x");
  TForm1 form;
  ShowActive(form);
  modals_->Next([&](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).setDirectory(In(QStringLiteral("a")));
    QTRY_VERIFY(Listed(dialog).contains(QStringLiteral("pic.bin")));
    EnterName(dialog, QString());
    for (const char character : {'p', 'i', 'c'}) QTest::keyClick(dialog.windowHandle(), character);
    QTRY_VERIFY(QApplication::activePopupWidget());  // offering pic.bin, pic0.bin, ...
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
  });
  ClickAndSettle(form, form.Button1);
  QCOMPARE(form.Edit1->text(), In(QStringLiteral("a/pic")));
  QCOMPARE(QApplication::activePopupWidget(), nullptr);
  form.Edit2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form.windowHandle(), Qt::Key_End);
  QTest::keyClick(form.windowHandle(), Qt::Key_4);
  QCOMPARE(form.Edit2->text(), QStringLiteral("2934"));
  QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Edit4));
}

void OpenDialogTest::nothingIsWrittenToHome() {
  {
    TForm1 form;
    ShowActive(form);
    Choose(form, form.Button1, In(QStringLiteral("a/pic.bin")));
    Choose(form, form.Button3, In(QStringLiteral("b/art.bmp")));
  }  // the dialog is destroyed with the window; Qt's own would save here
  QStringList written;
  QDirIterator files(HomePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    if (!file.contains(QLatin1String("/.cache/fontconfig/"))) written << file;
  }
  QCOMPARE(written, QStringList());
}

TARVO_WINDOW_TEST_MAIN(OpenDialogTest)
#include "OpenDialogTest.moc"
