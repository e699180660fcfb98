// The main window as its users meet it: what it shows when it opens, the
// keyboard, when the status labels clear, both conversions through their
// buttons, and the error box. Runs headless (QT_QPA_PLATFORM=offscreen).
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <private/qobject_p.h>
#include <qpa/qplatformdrag.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

#include "tarvo/AddHeader.h"
#include "Main.h"
#include "WindowTesting.h"

using namespace tarvo::testing;

using FormAction = std::function<void(TForm1&)>;
// Test tables store their cells by metatype. Declaring FormAction lets a row carry a piece of code
// that addColumn accepts and QFETCH hands back to the test, which runs it on its own form.
Q_DECLARE_METATYPE(FormAction)

namespace {

const QString kCaption = QStringLiteral("Tarvo固件美化辅助工具V0.1");
// The status texts serve twice: as the result a conversion must show, and as a marker put into a
// label beforehand so that a later clearing can be seen.
const QString kAddHeaderDone = QStringLiteral("加文件头结束！");
const QString kSizeMismatch = QStringLiteral("分辨率设置错误！");
const QString kRemoveHeaderDone = QStringLiteral("删减文件头成功！");

// Compared line by line with the memo's text split at its newlines, so the order and the wrapping
// of these nine strings are part of the expectation.
const QStringList kInstructions = {
    QStringLiteral("说明："),
    QStringLiteral("1、增加文件头，是将Image Search Editor（以下简单ISE）里导出"),
    QStringLiteral("的BIN文件，加上BMP文件头，将BIN文件变成BMP文件以方便编辑。"),
    QStringLiteral("2、删减文件头，是将BMP文件的文件头去掉，以生成BIN文件，生成"),
    QStringLiteral("的BIN文件可以导入到ISE里面替换相关的图像。"),
    QStringLiteral("3、本软件只支持32位BMP图像，请使用支持32位BMP编辑的图像处理"),
    QStringLiteral("软件如PS来编辑BMP文件，不要使用XP自带的画笔工具。"),
    QStringLiteral("4、本软件只为方便编辑Tarvo固件的界面而做，请使用者谨慎使用，"),
    QStringLiteral("本作者不承担因本软件造成的固件损坏而造成的一切后果。"),
};

// Records, by name, every slot of a TForm1 that a signal runs while it
// lives: the handlers, since the form binds nothing else to the window.
class HandlerLog {
 public:
  // Qt keeps the address of callbacks_ and calls it for the whole process, not for one form. So
  // one log may live at a time, and it has to be in scope before the events it is to record.
  HandlerLog() {
    current = this;
    qt_register_signal_spy_callbacks(&callbacks_);
  }
  // The callbacks are taken out before current is cleared, so that Qt holds no pointer into a log
  // that is going away.
  ~HandlerLog() {
    qt_register_signal_spy_callbacks(nullptr);
    current = nullptr;
  }
  // A copy would hold a second set of callbacks that Qt was never given, and its destructor would
  // switch off the original's.
  HandlerLog(const HandlerLog&) = delete;
  HandlerLog& operator=(const HandlerLog&) = delete;

  QStringList names;

 private:
  // Qt calls this just before it runs a slot, for objects of any class. The inherits test drops
  // receivers that are not a TForm1, and the index is looked up in the receiver's own meta-object
  // because it counts inherited methods too.
  static void SlotBegins(QObject* receiver, int index, void**) {
    const QMetaObject* meta = receiver->metaObject();
    if (current && meta->inherits(&TForm1::staticMetaObject))
      current->names << QString::fromLatin1(meta->method(index).name());
  }

  // The callback is a plain function with no context argument, so it finds its log through this
  // pointer.
  static inline HandlerLog* current = nullptr;
  // The four places are signal begin, slot begin, signal end and slot end. A null entry is
  // skipped, so names grows when a slot starts and not when a signal is sent.
  QSignalSpyCallbackSet callbacks_{nullptr, &SlotBegins, nullptr, nullptr};
};

// Focus and window-level key events need an active window, so tests call this before they send
// keys. A failing QVERIFY here records the failure but returns from this helper alone; the calling
// test runs on.
void ShowActive(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Gives an empty string when no widget has the focus, so a comparison fails with a readable
// message and does not dereference null.
QString FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName() : QString();
}

// Tables are filled before the test's form exists, so rows name widgets by object name and these
// two helpers look them up later. An unknown name gives null.
QPushButton* Button(TForm1& form, const QString& name) { return form.findChild<QPushButton*>(name); }
QLabel* Label(TForm1& form, const QString& name) { return form.findChild<QLabel*>(name); }

// Every text the user can change, and the check box, as one comparable list.
QStringList Inputs(const TForm1& form) {
  // The order matters: fileDrops replaces entry 0 for Edit1 and entry 3 for Edit4.
  return {form.Edit1->text(), form.Edit2->text(), form.Edit3->text(),
          form.Edit4->text(), form.Edit5->text(), form.Edit6->text(),
          form.CheckBox1->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked")};
}

}  // namespace

// QtTest fills a test's table before it calls init() for the first row, and runs init() and
// cleanup() around each row. Code in the _data functions therefore cannot use work_ or modals_
// directly; it wraps such use in a FormAction, which runs inside the test. Each test that needs a
// window builds its own TForm1, so no field or label text carries over.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void noHandlerRunsWhileBuilding();
  void eachEventRunsItsHandler_data();
  void eachEventRunsItsHandler();
  void opensWithItsDefaults();
  void labelsFitTheirTextsInTheWindowsFont();
  void textsUseTheSongFontAtTwelvePixels();
  void memoShowsAllNineLinesAndStaysReadOnly();
  void windowHasFixedSizeMinimiseAndClose();
  void windowOpensCentredOnPrimaryScreen();
  void focusStartsInEdit1();
  void tabOrder_data();
  void tabOrder();
  void spaceAndEnterPressFocusedButton_data();
  void spaceAndEnterPressFocusedButton();
  void enterInAFieldPressesNoButton();
  void statusLabelClearing_data();
  void statusLabelClearing();
  void checkBoxClearsLabel6BothWays();
  void conversions_data();
  void conversions();
  void errorBox_data();
  void errorBox();
  void fileDrops_data();
  void fileDrops();
  void iconIs32By32In16Colours();

 private:
  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<ModalDriver> modals_;
  QString startDir_;
};

// Inputs go to in/ while the process stands in out/, so a test can tell an output that follows the
// current directory from one written beside its input. The starting directory is noted before the
// change so that cleanup can go back to it.
void WindowTest::init() {
  FailOnConnectionWarnings();
  startDir_ = QDir::currentPath();
  work_ = std::make_unique<QTemporaryDir>();
  QVERIFY(work_->isValid());
  QVERIFY(QDir(work_->path()).mkpath(QStringLiteral("in")));
  QVERIFY(QDir(work_->path()).mkpath(QStringLiteral("out")));
  QVERIFY(QDir::setCurrent(work_->filePath(QStringLiteral("out"))));
  modals_ = std::make_unique<ModalDriver>();
}

// The driver's findings are copied first because it is destroyed before they are judged. The
// checks come last since a failing QVERIFY2 returns at once and would skip the restoring above it.
void WindowTest::cleanup() {
  const QStringList unexpected = modals_->Unexpected();
  const bool done = modals_->Done();
  modals_.reset();
  // The process leaves the temporary folder before work_ deletes it. Otherwise it would stand in a
  // directory that no longer exists, and the next init would note that as its starting point.
  QDir::setCurrent(startDir_);
  work_.reset();
  QVERIFY2(unexpected.isEmpty(), qPrintable(QStringLiteral("dialogs nobody expected: ") + unexpected.join(QStringLiteral("; "))));
  QVERIFY2(done, "an expected dialog never opened");
}

void WindowTest::noHandlerRunsWhileBuilding() {
  // Declared before the form so that it is already recording while the constructor sets texts and
  // makes connections.
  HandlerLog log;
  TForm1 form;
  QCOMPARE(log.names, QStringList());
  // The log does see a handler once the window is built.
  form.Edit2->setText(QStringLiteral("294"));
  // The field opens with 293, so 294 is a real change. Setting the text it already holds would
  // send no textChanged and prove nothing about the log.
  QCOMPARE(log.names, QStringList{QStringLiteral("Edit2Change")});
}

void WindowTest::eachEventRunsItsHandler_data() {
  QTest::addColumn<FormAction>("event");
  QTest::addColumn<QString>("handler");
  // The conversion buttons run with empty paths and end in the error box;
  // the file-choosing buttons' dialog is cancelled.
  const auto click = [](const char* name) {
    // The lambda keeps the bare pointer until the row runs. That works because the names passed in
    // are string literals, which live as long as the program.
    return FormAction([name](TForm1& form) { QTest::mouseClick(Button(form, QString::fromLatin1(name)), Qt::LeftButton); });
  };
  QTest::newRow("Button1 clicked") << click("Button1") << "Button1Click";
  QTest::newRow("Button2 clicked") << click("Button2") << "Button2Click";
  QTest::newRow("Button3 clicked") << click("Button3") << "Button3Click";
  QTest::newRow("Button4 clicked") << click("Button4") << "Button4Click";
  // One letter gives one textChanged and so one entry in the log; typing two would list the
  // handler twice and fail the exact comparison.
  QTest::newRow("Edit1 typed into") << FormAction([](TForm1& f) { QTest::keyClicks(f.Edit1, "a"); }) << "Edit1Change";
  QTest::newRow("Edit2 typed into") << FormAction([](TForm1& f) { QTest::keyClicks(f.Edit2, "a"); }) << "Edit2Change";
  QTest::newRow("Edit3 typed into") << FormAction([](TForm1& f) { QTest::keyClicks(f.Edit3, "a"); }) << "Edit3Change";
  QTest::newRow("Edit4 typed into") << FormAction([](TForm1& f) { QTest::keyClicks(f.Edit4, "a"); }) << "Edit4Change";
  QTest::newRow("Edit5 typed into") << FormAction([](TForm1& f) { QTest::keyClicks(f.Edit5, "a"); }) << "Edit5Change";
  QTest::newRow("Edit6 typed into") << FormAction([](TForm1& f) { QTest::keyClicks(f.Edit6, "a"); }) << "Edit6Change";
  QTest::newRow("CheckBox1 clicked") << FormAction([](TForm1& f) { QTest::mouseClick(f.CheckBox1, Qt::LeftButton); })
                                     << "CheckBox1Click";
}

void WindowTest::eachEventRunsItsHandler() {
  QFETCH(FormAction, event);
  QFETCH(QString, handler);
  TForm1 form;
  ShowActive(form);
  // All four button rows open a dialog, and it runs while the click is still being handled. The
  // answer must therefore be queued before event(form), or the click would wait for a person.
  if (handler.startsWith(QLatin1String("Button"))) modals_->Next([](QDialog& dialog) { dialog.reject(); });
  // Started after the window is shown, so the list holds what the event caused and nothing from
  // building or showing the form.
  HandlerLog log;
  event(form);
  // The whole list is compared, so a handler that sets off a second one fails too. A cancelled
  // Button1 dialog that still wrote to Edit1, for instance, would add Edit1Change.
  QCOMPARE(log.names, QStringList{handler});
}

void WindowTest::opensWithItsDefaults() {
  TForm1 form;
  QCOMPARE(Inputs(form), (QStringList{"", "293", "60", "", "FEFEFE", "FF00FF", "unchecked"}));
  QCOMPARE(form.Label4->text(), QString());
  QCOMPARE(form.Label6->text(), QString());
  // Building the form must leave the process's current directory where init put it.
  QCOMPARE(QDir::currentPath(), work_->filePath(QStringLiteral("out")));
  // Edit fields take texts of any length.
  const QString longText(100000, u'7');
  // A QLineEdit cuts its text at 32767 characters unless its limit is raised, so 100000 digits
  // coming back whole show that the form has raised it.
  form.Edit2->setText(longText);
  QCOMPARE(form.Edit2->text(), longText);
}

// Labels are as wide as their texts (as a space when empty) and 12 pixels
// high, which holds only with the font's 12-pixel cells; every control
// shows the window's font.
void WindowTest::labelsFitTheirTextsInTheWindowsFont() {
  TForm1 form;
  // The anchors and the digits at the end match the form's own controls and leave out helper
  // widgets that Qt creates inside them.
  const QRegularExpression formControl(QStringLiteral("^(GroupBox|Label|Edit|Button|CheckBox|Memo)\\d+$"));
  const QList<QWidget*> controls = form.findChildren<QWidget*>(formControl);
  // Without the count, a control that was missing or renamed would drop out of the loop below and
  // the test would still pass.
  QCOMPARE(controls.size(), 24);
  for (const QWidget* control : controls) QVERIFY2(control->font() == form.font(), qPrintable(control->objectName()));
  const QList<QLabel*> labels = form.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label\\d+$")));
  QCOMPARE(labels.size(), 10);
  for (const QLabel* label : labels) {
    const QFontMetrics metrics = label->fontMetrics();
    // An empty label has a text advance of 0, so the maximum picks the width of one space; for any
    // longer text its own advance wins.
    QCOMPARE(label->width(), std::max(metrics.horizontalAdvance(label->text()), metrics.horizontalAdvance(u' ')));
    QCOMPARE(label->height(), 12);
  }
}

void WindowTest::textsUseTheSongFontAtTwelvePixels() {
  TForm1 form;
  // QFont tells what was asked for, QFontInfo what the system matched. The test needs the second,
  // since a missing font is replaced silently.
  const QFontInfo used(form.font());
  QCOMPARE(used.pixelSize(), 12);
  QVERIFY2(QStringList({"宋体", "SimSun", "NSimSun", "AR PL SungtiL GB"}).contains(used.family()),
           qPrintable(used.family()));
  // The font itself, not a fallback for single characters, holds every
  // character of every text on the window.
  const QRawFont raw = QRawFont::fromFont(form.font());
  QString texts = form.windowTitle();
  for (const QLabel* label : form.findChildren<QLabel*>()) texts += label->text();
  // QAbstractButton takes in the check box as well as the push buttons.
  for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) texts += button->text();
  for (const QGroupBox* group : form.findChildren<QGroupBox*>()) texts += group->title();
  // Line breaks separate the memo's lines and are not drawn, so the font need not hold a glyph for
  // them.
  texts += form.Memo1->toPlainText().remove(u'\n');
  // Going through UCS-4 checks whole code points, where a QChar loop would split a character
  // outside the basic plane into two surrogates.
  for (const char32_t character : texts.toUcs4())
    QVERIFY2(raw.supportsCharacter(character), qPrintable(QString::number(character, 16)));
}

void WindowTest::memoShowsAllNineLinesAndStaysReadOnly() {
  TForm1 form;
  ShowActive(form);
  QTextEdit* memo = form.Memo1;
  QCOMPARE(memo->toPlainText().split(u'\n'), kInstructions);
  // Every line on one line of the screen and no wider than the memo, all
  // nine within its height: nothing to scroll to.
  const QTextDocument* document = memo->document();
  // Each paragraph of the memo is one block. A line count of 2 would mean that the text wrapped,
  // and the memo would then need more height than nine lines. The window is shown first so that
  // the layout has its final width.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    QCOMPARE(block.layout()->lineCount(), 1);
    QVERIFY2(block.layout()->lineAt(0).naturalTextWidth() <= memo->width(), qPrintable(block.text()));
  }
  const QRectF last = document->documentLayout()->blockBoundingRect(document->lastBlock());
  QVERIFY2(last.bottom() <= memo->viewport()->height(), qPrintable(QString::number(last.bottom())));
  // With both scroll bars switched off, overflowing text would give no visible sign, so the range
  // is checked: a maximum of 0 means there is nothing below the edge.
  QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
  QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Text can be selected and copied, not changed.
  memo->setFocus(Qt::TabFocusReason);
  // The selection is left standing for the next two keys. If the memo were editable, x would
  // replace the selected text and Delete would remove more.
  QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
  QVERIFY(memo->textCursor().hasSelection());
  QTest::keyClicks(memo, "x");
  QTest::keyClick(memo, Qt::Key_Delete);
  QCOMPARE(memo->toPlainText().split(u'\n'), kInstructions);
}

void WindowTest::windowHasFixedSizeMinimiseAndClose() {
  TForm1 form;
  QCOMPARE(form.windowTitle(), kCaption);
  QCOMPARE(form.size(), QSize(376, 361));
  QCOMPARE(form.minimumSize(), QSize(376, 361));
  QCOMPARE(form.maximumSize(), QSize(376, 361));
  const Qt::WindowFlags flags = form.windowFlags();
  // Compared as a whole and not as a bit, because other window types such as Qt::Dialog contain
  // the bits of Qt::Window.
  QCOMPARE(form.windowType(), Qt::Window);
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(flags & Qt::WindowSystemMenuHint);
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  ShowActive(form);
  // The minimum and maximum are equal, so Qt clamps the request for 500 by 400 back to 376 by 361.
  form.resize(500, 400);
  QCOMPARE(form.size(), QSize(376, 361));
  // Closing asks nothing (the driver would note any dialog).
  QVERIFY(form.close());
  QVERIFY(!form.isVisible());
}

void WindowTest::windowOpensCentredOnPrimaryScreen() {
  TForm1 form;
  ShowActive(form);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect outer = form.frameGeometry();
  // Uses the whole screen and the frame, title bar included. With a frame 376 wide, a screen 1000
  // wide gives (1000 - 376) / 2 = 312. One 300 wide would give -38, which the maximum turns into 0
  // so that the window's left edge stays visible.
  QCOMPARE(outer.topLeft(), screen.topLeft() + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                                                      std::max(0, (screen.height() - outer.height()) / 2)));
}

void WindowTest::focusStartsInEdit1() {
  TForm1 form;
  ShowActive(form);
  QCOMPARE(FocusName(), QStringLiteral("Edit1"));
}

void WindowTest::tabOrder_data() {
  QTest::addColumn<bool>("forward");
  QTest::newRow("Tab") << true;
  QTest::newRow("Shift+Tab") << false;
}

void WindowTest::tabOrder() {
  QFETCH(bool, forward);
  // Twelve stops and then Edit1 again, which shows that the chain closes and that Tab gets out of
  // the memo. Edit3 comes before Edit2.
  QStringList expected = {"Edit1", "Button1", "Button2", "Edit3",     "Edit2", "Edit4", "Button3",
                          "Button4", "CheckBox1", "Edit5", "Edit6", "Memo1", "Edit1"};
  // The list begins and ends with Edit1, so the reversed one still starts where the focus is when
  // the window opens.
  if (!forward) std::reverse(expected.begin(), expected.end());
  TForm1 form;
  ShowActive(form);
  QStringList visited = {FocusName()};
  // Bounded by the expected length and not by a return to Edit1, so focus that gets stuck ends in
  // a failed comparison and not in an endless loop.
  while (visited.size() < expected.size()) {
    if (forward) {
      QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    } else {
      // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier still set.
      QTest::keyClick(form.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    visited << FocusName();
  }
  QCOMPARE(visited, expected);
}

void WindowTest::spaceAndEnterPressFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Space") << int(Qt::Key_Space);
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void WindowTest::spaceAndEnterPressFocusedButton() {
  QFETCH(int, key);
  WriteFile(work_->filePath(QStringLiteral("in/pic.bin")), Pixels(2, 3));
  TForm1 form;
  ShowActive(form);
  // The fields describe a conversion that succeeds, so a press ends in the status text. Wrong
  // fields would open an error box, which cleanup would report as a dialog nobody expected.
  form.Edit1->setText(work_->filePath(QStringLiteral("in/pic.bin")));
  form.Edit2->setText(QStringLiteral("2"));
  form.Edit3->setText(QStringLiteral("3"));
  form.Button2->setFocus(Qt::TabFocusReason);
  QSignalSpy clicks(form.Button2, &QPushButton::clicked);
  // Sent to the window and not to the button, so that the key takes the way of a real one and
  // lands on whatever has the focus.
  QTest::keyClick(form.windowHandle(), Qt::Key(key));
  // A keyClick is a press and a release; exactly one click shows that the button does not react to
  // both.
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(form.Label4->text(), kAddHeaderDone);
  QCOMPARE(FocusName(), QStringLiteral("Button2"));
}

void WindowTest::enterInAFieldPressesNoButton() {
  TForm1 form;
  ShowActive(form);
  // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
  std::vector<std::unique_ptr<QSignalSpy>> clicks;
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    // A default button would take Return from any field in the window, so none may be one.
    QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
    clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
  }
  for (QLineEdit* field : {form.Edit1, form.Edit2, form.Edit4, form.Edit6}) {
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QTest::keyClick(form.windowHandle(), Qt::Key_Enter);
  }
  for (const auto& spy : clicks) QCOMPARE(spy->count(), 0);
}

void WindowTest::statusLabelClearing_data() {
  QTest::addColumn<FormAction>("event");
  QTest::addColumn<bool>("clearsLabel4");
  QTest::addColumn<bool>("clearsLabel6");
  // The parameter type turns a plain lambda into a FormAction. Streamed straight into the row, it
  // would arrive as its own unnamed type, which does not match the column.
  const auto row = [](const char* name, FormAction event, bool label4, bool label6) {
    QTest::newRow(name) << event << label4 << label6;
  };
  // Captures this and reads modals_ when the row runs, because the driver for that row is made by
  // init after the table is filled.
  const auto cancelDialog = [this](const char* button) {
    return FormAction([this, button](TForm1& form) {
      modals_->Next([](QDialog& dialog) { dialog.reject(); });
      QTest::mouseClick(Button(form, QString::fromLatin1(button)), Qt::LeftButton);
    });
  };
  row("Edit1 typed into", [](TForm1& f) { QTest::keyClicks(f.Edit1, "/tmp/a.bin"); }, true, false);
  row("Edit1 set by the program", [](TForm1& f) { f.Edit1->setText(QStringLiteral("a.bin")); }, true, false);
  // This row and the one above it are a pair: setText with the same text sends no textChanged, so
  // the label stays, while a new text clears it.
  row("Edit1 set to the text it holds", [](TForm1& f) { f.Edit1->setText(f.Edit1->text()); }, false, false);
  row("letters typed into Edit2", [](TForm1& f) { QTest::keyClicks(f.Edit2, "abc"); }, true, false);
  row("Edit2 set to the text it holds", [](TForm1& f) { f.Edit2->setText(QStringLiteral("293")); }, false, false);
  row("character deleted in Edit3", [](TForm1& f) {
    f.Edit3->setFocus();
    // The cursor goes to the end without selecting, so Backspace takes one character and turns 60
    // into 6.
    f.Edit3->end(false);
    QTest::keyClick(f.Edit3, Qt::Key_Backspace);
  }, true, false);
  row("Edit3 pasted into", [](TForm1& f) {
    QGuiApplication::clipboard()->setText(QStringLiteral("61"));
    f.Edit3->selectAll();
    f.Edit3->paste();
  }, true, false);
  row("Edit4 typed into", [](TForm1& f) { QTest::keyClicks(f.Edit4, "x.bmp"); }, false, true);
  row("Edit5 cut", [](TForm1& f) {
    f.Edit5->selectAll();
    f.Edit5->cut();
  }, false, true);
  row("Edit6 set by the program", [](TForm1& f) { f.Edit6->setText(QStringLiteral("00FF00")); }, false, true);
  row("CheckBox1 clicked", [](TForm1& f) { QTest::mouseClick(f.CheckBox1, Qt::LeftButton); }, false, true);
  row("CheckBox1 toggled by Space", [](TForm1& f) {
    f.CheckBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.windowHandle(), Qt::Key_Space);
  }, false, true);
  // The dialog changes no field here, so the clearing comes from the click itself.
  row("Button1 clicked, dialog cancelled", cancelDialog("Button1"), true, false);
  row("Button3 clicked, dialog cancelled", cancelDialog("Button3"), false, true);
  row("Memo1 clicked and typed into", [](TForm1& f) {
    // A text edit receives its mouse events in the viewport, not in the outer widget.
    QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton);
    QTest::keyClicks(f.Memo1, "x");
  }, false, false);
}

void WindowTest::statusLabelClearing() {
  QFETCH(FormAction, event);
  QFETCH(bool, clearsLabel4);
  QFETCH(bool, clearsLabel6);
  TForm1 form;
  ShowActive(form);
  // Both labels are filled before the event, so a row also fails when the event clears the wrong
  // group's label.
  form.Label4->setText(kAddHeaderDone);
  form.Label6->setText(kRemoveHeaderDone);
  event(form);
  QCOMPARE(form.Label4->text(), clearsLabel4 ? QString() : kAddHeaderDone);
  QCOMPARE(form.Label6->text(), clearsLabel6 ? QString() : kRemoveHeaderDone);
  // A cleared label shrinks to the width of a space, matching the rule for empty labels.
  if (clearsLabel4) QCOMPARE(form.Label4->width(), form.Label4->fontMetrics().horizontalAdvance(u' '));
}

void WindowTest::checkBoxClearsLabel6BothWays() {
  TForm1 form;
  ShowActive(form);
  form.Label4->setText(kAddHeaderDone);
  for (const bool checked : {true, false}) {
    // Filled again before each click; otherwise the second round would find the label already
    // empty and pass without testing the unchecking.
    form.Label6->setText(kRemoveHeaderDone);
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    QCOMPARE(form.CheckBox1->isChecked(), checked);
    QCOMPARE(form.Label6->text(), QString());
  }
  QCOMPARE(form.Label4->text(), kAddHeaderDone);
}

void WindowTest::conversions_data() {
  QTest::addColumn<FormAction>("fill");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("output");
  QTest::addColumn<QByteArray>("expected");  // null: no output file

  // Inputs lie in in/, the current directory is out/: outputs land there.
  const QByteArray pixels = Pixels(2, 3);
  const auto addHeader = [](const char* width, const char* height) {
    return FormAction([width, height](TForm1& f) {
      // The file is written when the row runs, since in/ is created by init. The relative path is
      // resolved against out/, and the field gets the absolute one.
      WriteFile(QFileInfo(QStringLiteral("../in/pic.bin")).absoluteFilePath(), Pixels(2, 3));
      f.Edit1->setText(QFileInfo(QStringLiteral("../in/pic.bin")).absoluteFilePath());
      f.Edit2->setText(QString::fromLatin1(width));
      f.Edit3->setText(QString::fromLatin1(height));
    });
  };
  const auto removeHeader = [](bool recolour) {
    return FormAction([recolour](TForm1& f) {
      WriteFile(QFileInfo(QStringLiteral("../in/art.bmp")).absoluteFilePath(), BmpFile(Pixels(2, 3)));
      f.Edit4->setText(QFileInfo(QStringLiteral("../in/art.bmp")).absoluteFilePath());
      // Edit6 gets its colour in both variants. The row without the tick expects the pixels
      // unchanged, which shows that the colours count for nothing while the box is unchecked.
      if (recolour) QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
      f.Edit6->setText(QStringLiteral("0102FF"));
    });
  };
  // What the conversion core writes for the same fields, width 2 and height 3.
  const QByteArray bmp = [&] {
    QTemporaryDir reference;
    WriteFile(reference.filePath(QStringLiteral("pic.bin")), pixels);
    tarvo::AddHeader({QFile::encodeName(reference.filePath(QStringLiteral("pic.bin"))).toStdString(), "2", "3"},
                     QFile::encodeName(reference.path()).toStdString());
    return ReadFile(reference.filePath(QStringLiteral("pic.bmp")));
  }();
  // Checks the reference itself before the rows rely on it: it must be 54 + 2 = 56 bytes longer
  // than the bare pixels. A reference that failed to be written would otherwise be taken as the
  // expected output.
  QCOMPARE(bmp.size(), 54 + pixels.size() + 2);

  QTest::newRow("add header") << addHeader("2", "3") << "Button2" << "Label4" << kAddHeaderDone << "pic.bmp" << bmp;
  // The file holds 2 by 3 pixels while the fields say 3 by 3. The expected bytes are a null array,
  // which conversions reads as no output file; an empty but non-null one would mean an empty file.
  QTest::newRow("add header, size mismatch")
      << addHeader("3", "3") << "Button2" << "Label4" << kSizeMismatch << "pic.bmp" << QByteArray();
  QTest::newRow("remove header") << removeHeader(false) << "Button4" << "Label6" << kRemoveHeaderDone << "art.bin"
                                 << pixels;
  // The two byte strings spell the colours in the fields: FEFEFE, which Edit5 opens with, and
  // 0102FF, which the fill step puts into Edit6.
  QTest::newRow("remove header, recoloured")
      << removeHeader(true) << "Button4" << "Label6" << kRemoveHeaderDone << "art.bin"
      << Recoloured(pixels, QByteArray("\xFE\xFE\xFE", 3), QByteArray("\x01\x02\xFF", 3));
}

void WindowTest::conversions() {
  QFETCH(FormAction, fill);
  QFETCH(QString, button);
  QFETCH(QString, label);
  QFETCH(QString, status);
  QFETCH(QString, output);
  QFETCH(QByteArray, expected);
  TForm1 form;
  ShowActive(form);
  fill(form);
  QTest::mouseClick(Button(form, button), Qt::LeftButton);
  QLabel* statusLabel = Label(form, label);
  QCOMPARE(statusLabel->text(), status);
  // The label has grown from the width of a space to that of its text, while its position stays
  // the same in both groups.
  QCOMPARE(statusLabel->width(), statusLabel->fontMetrics().horizontalAdvance(status));
  QCOMPARE(statusLabel->pos(), QPoint(160, 48));
  const QString written = QDir::current().filePath(output);
  // Existence is checked in both directions, so a refused conversion that still leaves a file
  // behind fails.
  QCOMPARE(QFileInfo::exists(written), !expected.isNull());
  if (!expected.isNull()) QCOMPARE(ReadFile(written), expected);
  QCOMPARE(QDir(work_->filePath(QStringLiteral("in"))).entryList(QDir::Files).size(), 1);  // nothing beside the input
  // The other group's label is not touched.
  QCOMPARE(Label(form, label == QLatin1String("Label4") ? QStringLiteral("Label6") : QStringLiteral("Label4"))->text(),
           QString());
}

void WindowTest::errorBox_data() {
  QTest::addColumn<FormAction>("fill");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("status");  // what the label shows before and after

  // Everything is captured by value, because the strings are gone from the table function by the
  // time the row runs.
  const auto fields = [](const QString& path, const QString& width, const QString& height) {
    return FormAction([=](TForm1& f) {
      f.Edit1->setText(path);
      f.Edit2->setText(width);
      f.Edit3->setText(height);
      // Set after the fields, since changing any of the three clears Label4.
      f.Label4->setText(kSizeMismatch);  // as a previous click left it
    });
  };
  const QString missing = QStringLiteral("/nonexistent-folder/pic.bin");
  // The path is empty as well, yet the message is about the width: the numbers are read before the
  // file is looked at.
  QTest::newRow("width not an integer") << fields(QString(), QStringLiteral("abc"), QStringLiteral("60")) << "Button2"
                                        << "'abc' is not a valid integer value." << "Label4" << kSizeMismatch;
  QTest::newRow("height with a space behind")
      << fields(QString(), QStringLiteral("293"), QStringLiteral("60 ")) << "Button2"
      << "'60 ' is not a valid integer value." << "Label4" << kSizeMismatch;
  // Shown as rich text, the tags would vanish from the message and the user would see just 2.
  QTest::newRow("text that looks like markup")
      << fields(QString(), QStringLiteral("<b>2</b>"), QStringLiteral("3")) << "Button2"
      << "'<b>2</b>' is not a valid integer value." << "Label4" << kSizeMismatch;
  QTest::newRow("input in a missing folder") << fields(missing, QStringLiteral("2"), QStringLiteral("3")) << "Button2"
                                             << "Invalid filename." << "Label4" << kSizeMismatch;
  // The first click converts and leaves its success text; the file is then deleted and the test's
  // own press fails. The text still standing afterwards shows that Button2 does not clear Label4
  // by itself.
  QTest::newRow("input deleted after a conversion")
      << FormAction([](TForm1& f) {
           const QString input = QFileInfo(QStringLiteral("../in/pic.bin")).absoluteFilePath();
           WriteFile(input, Pixels(2, 3));
           f.Edit1->setText(input);
           f.Edit2->setText(QStringLiteral("2"));
           f.Edit3->setText(QStringLiteral("3"));
           QTest::mouseClick(f.Button2, Qt::LeftButton);
           QFile::remove(input);
         })
      << "Button2" << "File not found." << "Label4" << kAddHeaderDone;
  QTest::newRow("colour not hexadecimal")
      << FormAction([](TForm1& f) {
           const QString input = QFileInfo(QStringLiteral("../in/art.bmp")).absoluteFilePath();
           WriteFile(input, BmpFile(Pixels(2, 3)));
           f.Edit4->setText(input);
           f.CheckBox1->setChecked(true);
           // The message names $XX and not the whole text, so the field is read in pairs of
           // digits: FE and FE pass, XX fails. Label6 is filled last because changing Edit4 or
           // Edit5 clears it.
           f.Edit5->setText(QStringLiteral("FEFEXX"));
           f.Label6->setText(kRemoveHeaderDone);
         })
      << "Button4" << "'$XX' is not a valid integer value." << "Label6" << kRemoveHeaderDone;
  QTest::newRow("missing BMP file") << FormAction([](TForm1& f) {
    f.Edit4->setText(QFileInfo(QStringLiteral("../in/none.bmp")).absoluteFilePath());
  }) << "Button4" << "File not found." << "Label6" << QString();
}

void WindowTest::errorBox() {
  QFETCH(FormAction, fill);
  QFETCH(QString, button);
  QFETCH(QString, message);
  QFETCH(QString, label);
  QFETCH(QString, status);
  TForm1 form;
  ShowActive(form);
  fill(form);
  // Taken after the fill step, so the later comparison shows that the failed press changed no
  // input.
  const QStringList inputs = Inputs(form);
  bool shown = false;
  modals_->Next([&](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box);
    // Set after the check of the dialog's type. A failing QVERIFY leaves this lambda alone and not
    // the test, so the flag stays false and the check after the key press fails as well.
    shown = true;
    QCOMPARE(box->text(), message);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->windowTitle(), QStringLiteral("window_tests"));  // this program's file name
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->parentWidget(), static_cast<QWidget*>(&form));
    QVERIFY(box->isModal());
    // Return closes the box through its Ok button, which lets the key press below come back to the
    // test.
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  });
  // Pressed from the keyboard, so that the focus can be seen to come back.
  Button(form, button)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(form.windowHandle(), Qt::Key_Space);
  QVERIFY(shown);
  QCOMPARE(Label(form, label)->text(), status);
  QCOMPARE(Inputs(form), inputs);
  QVERIFY(form.isEnabled());
  // Retried for a while, because the window becomes active again through the event loop, some time
  // after the box has closed.
  QTRY_COMPARE(FocusName(), button);
}

void WindowTest::fileDrops_data() {
  QTest::addColumn<QString>("file");      // under in/, made by the test; empty: the folder in/ itself
  QTest::addColumn<QPoint>("at");         // in the window
  QTest::addColumn<QString>("field");     // the path field that takes it; empty: none
  QTest::addColumn<QString>("label");     // the status label that clears with it
  // A file dropped anywhere on a group, fields and labels included.
  QTest::newRow("on GroupBox1's free space") << "pic.bin" << QPoint(48, 78) << "Edit1" << "Label4";
  // A line edit accepts dropped text by itself and would insert the URL. The path in Edit1 must
  // come from the form's handling and not from that.
  QTest::newRow("on Edit1, which takes text drops") << "pic.bin" << QPoint(150, 38) << "Edit1" << "Label4";
  QTest::newRow("on Label2 in GroupBox1") << "pic.bin" << QPoint(40, 62) << "Edit1" << "Label4";
  QTest::newRow("Chinese name on GroupBox2") << "界面图片.bmp" << QPoint(250, 150) << "Edit4" << "Label6";
  QTest::newRow("on Edit5 in GroupBox2") << "art.bmp" << QPoint(74, 166) << "Edit4" << "Label6";
  // Outside the groups, or not a file: nothing changes.
  QTest::newRow("on Memo1") << "pic.bin" << QPoint(100, 250) << "" << "";
  QTest::newRow("a folder on GroupBox1") << "" << QPoint(48, 78) << "" << "";
}

// Drops come the way the platform delivers them: a drag entering the window
// at a point, then the drop there.
void WindowTest::fileDrops() {
  QFETCH(QString, file);
  QFETCH(QPoint, at);
  QFETCH(QString, field);
  QFETCH(QString, label);
  // Platforms without drag support have nothing to deliver the events through, so the test is
  // skipped there and not failed.
  if (!QGuiApplicationPrivate::platformIntegration()->drag()) QSKIP("this Qt platform has no drag and drop");
  const QString path = work_->filePath(QStringLiteral("in/") + file);
  if (!file.isEmpty()) WriteFile(path, Pixels(2, 3));
  TForm1 form;
  ShowActive(form);
  form.Label4->setText(kAddHeaderDone);
  form.Label6->setText(kRemoveHeaderDone);
  const QStringList before = Inputs(form);

  // As file managers offer it: the URL, and the same as text.
  const QUrl url = QUrl::fromLocalFile(file.isEmpty() ? work_->filePath(QStringLiteral("in")) : path);
  QMimeData data;
  data.setUrls({url});
  // Offering text beside the URL gives a field the chance to take the wrong one; the expected
  // value is the local path, not a text beginning with file:.
  data.setText(url.toString());
  const QPlatformDragQtResponse entered = QWindowSystemInterface::handleDrag(
      form.windowHandle(), &data, at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::LeftButton, {});
  // The answer to the drag is what shows the user whether a drop is possible, so it must already
  // be a refusal over the memo and for a folder.
  QCOMPARE(entered.isAccepted(), !field.isEmpty());
  const QPlatformDropQtResponse dropped = QWindowSystemInterface::handleDrop(
      form.windowHandle(), &data, at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::LeftButton, {});
  QCOMPARE(dropped.isAccepted(), !field.isEmpty());

  QStringList expected = before;
  // Starting from the earlier inputs and replacing one entry also proves that the other fields and
  // the check box stay as they were.
  if (!field.isEmpty()) expected[field == QLatin1String("Edit1") ? 0 : 3] = path;
  QCOMPARE(Inputs(form), expected);
  QCOMPARE(form.Label4->text(), label == QLatin1String("Label4") ? QString() : kAddHeaderDone);
  QCOMPARE(form.Label6->text(), label == QLatin1String("Label6") ? QString() : kRemoveHeaderDone);
  // The form keeps the folder; the process's current directory stays.
  QCOMPARE(QDir::currentPath(), work_->filePath(QStringLiteral("out")));
}

void WindowTest::iconIs32By32In16Colours() {
  QImageReader reader(QStringLiteral(":/MAINICON"));
  QCOMPARE(reader.format(), QByteArray("ico"));
  // Brought to one format with an alpha channel, so that pixels can be compared whatever depth the
  // icon is stored in.
  const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(icon.size(), QSize(32, 32));
  QSet<QRgb> colours;
  int transparent = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb pixel = icon.pixel(x, y);
      // Transparent pixels are counted apart, so the colour hidden beneath them does not use up
      // one of the sixteen. The others must be fully opaque, which rules out soft edges.
      if (qAlpha(pixel) == 0) {
        ++transparent;
      } else {
        QCOMPARE(qAlpha(pixel), 255);
        colours.insert(pixel);
      }
    }
  // The lower bound catches an icon that was read as blank or in two colours, which the limit of
  // 16 alone would let through.
  QVERIFY2(colours.size() > 2 && colours.size() <= 16, qPrintable(QString::number(colours.size())));
  QVERIFY(transparent > 0);
}

TARVO_WINDOW_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
