#include "Main.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "AddHeader.h"
#include "ApplicationTitle.h"
#include "ErrorBoxText.h"
#include "RemoveHeader.h"

TForm1* Form1 = nullptr;

namespace {

// The form's font is 宋体 (SimSun), a Windows font. Where it is missing,
// AR PL SungtiL GB (Debian's fonts-arphic-gbsn00lp), a Simplified Chinese
// Song face like it, has the same cells at 12 pixels: 12 pixels for a Chinese
// character, 6 for a Latin one, 12 from line to line, so that the layout and
// the nine lines of the instructions fit as they do with SimSun.
void SubstituteSongFont() {
  QFont::insertSubstitutions(QStringLiteral("宋体"),
                             {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                              QStringLiteral("AR PL SungtiL GB")});
}

// A label is as wide as its text, and as wide as a space when empty.
void SetCaption(QLabel& label, const QString& text) {
  label.setText(text);
  const QFontMetrics metrics = label.fontMetrics();
  label.resize(std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(u' ')), label.height());
}

// The instructions' lines follow each other at the font's own height, which
// for 宋体 and its stand-in is 12 pixels: without the extra pixel that Qt's
// rounding of fractional metrics and line gap would add, all nine lines fit
// the memo. The text starts 2 pixels inside the memo's border, as in a
// Windows edit control.
void HoldMemoLines(QTextEdit& memo) {
  memo.document()->setDocumentMargin(2);
  QTextBlockFormat lines;
  lines.setLineHeight(memo.fontMetrics().height(), QTextBlockFormat::FixedHeight);
  QTextCursor all(memo.document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(lines);
}

// Paths go to the conversions in the system's encoding for file names, the
// other field texts in the local 8-bit encoding.
std::string PathBytes(const QLineEdit& field) { return QFile::encodeName(field.text()).toStdString(); }
std::string TextBytes(const QLineEdit& field) { return field.text().toLocal8Bit().toStdString(); }

// The status sink of a conversion: shows each text it sets in `label`.
tarvo::StatusSink StatusLabel(QLabel& label) {
  return [&label](std::string_view text) {
    SetCaption(label, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  SubstituteSongFont();
  setupUi(this);
  HoldMemoLines(*Memo1);
  // A single fixed frame: Main.ui fixes the size; the title bar offers
  // minimise and close, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Centred on the primary screen when first shown, by its outer size where
  // the platform knows the frame before the window appears (elsewhere the
  // frame's own size is left out).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    create();
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(windowHandle()->frameMargins());
    move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
         area.y() + std::max(0, (area.height() - outer.height()) / 2));
  }
}

// The one way out of a handler for a failure: the error box, with the
// failure's message and the application title, owned by the window. The
// handler has ended; fields and labels keep what they show.
void TForm1::ReportFailures(const std::function<void()>& handler) {
  QString text;
  try {
    handler();
    return;
  } catch (const std::exception& error) {
    text = QString::fromLocal8Bit(tarvo::ErrorBoxText(error.what()));
  } catch (...) {
    text = QString::fromLocal8Bit(tarvo::ErrorBoxText("Unknown error"));
  }
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  ReturnFromDialog();
}

// Button1Click and Button3Click: clear the group's status label, run the
// dialog with the group's filter, and put a confirmed choice into the
// group's path field (whose change handler then clears the label again).
void TForm1::ChooseFile(QLabel* status, const QString& filter, QLineEdit* pathField) {
  SetCaption(*status, {});
  OpenDialog1->SetFilter(filter);
  const bool chosen = OpenDialog1->Execute();
  ReturnFromDialog();
  if (chosen) pathField->setText(OpenDialog1->FileName());
}

// After a modal dialog the window is active again and the focus back where
// it was, whether or not a window manager sees to that.
void TForm1::ReturnFromDialog() { activateWindow(); }

void TForm1::Button1Click() {
  ReportFailures([this] { ChooseFile(Label4, QStringLiteral("BIN文件|*.bin"), Edit1); });
}

void TForm1::Button2Click() {
  ReportFailures([this] {
    tarvo::AddHeader({PathBytes(*Edit1), TextBytes(*Edit2), TextBytes(*Edit3)}, StatusLabel(*Label4));
  });
}

void TForm1::Button3Click() {
  ReportFailures([this] { ChooseFile(Label6, QStringLiteral("BMP文件|*.BMP"), Edit4); });
}

void TForm1::Button4Click() {
  ReportFailures([this] {
    tarvo::RemoveHeader({PathBytes(*Edit4), CheckBox1->isChecked(), TextBytes(*Edit5), TextBytes(*Edit6)},
                        StatusLabel(*Label6));
  });
}

void TForm1::Edit1Change() {
  ReportFailures([this] { SetCaption(*Label4, {}); });
}

void TForm1::Edit2Change() {
  ReportFailures([this] { SetCaption(*Label4, {}); });
}

void TForm1::Edit3Change() {
  ReportFailures([this] { SetCaption(*Label4, {}); });
}

void TForm1::Edit4Change() {
  ReportFailures([this] { SetCaption(*Label6, {}); });
}

void TForm1::Edit5Change() {
  ReportFailures([this] { SetCaption(*Label6, {}); });
}

void TForm1::Edit6Change() {
  ReportFailures([this] { SetCaption(*Label6, {}); });
}

void TForm1::CheckBox1Click() {
  ReportFailures([this] { SetCaption(*Label6, {}); });
}
