#include "Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <string_view>

#include "form/Placement.h"
#include "form/SongFont.h"

namespace {

// The form's font, 宋体, with the faces that stand in where it is missing.
void SubstituteSongFont() {
  QStringList standIns;
  for (const std::string_view face : tarvo::form::kSongFontStandIns)
    standIns << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  QFont::insertSubstitutions(QStringLiteral("宋体"), standIns);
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

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The local file that a drag carries first, if any: what a drop gives the
// group. Folders and anything not on the local disk are no file to convert.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return {};
  const QString path = urls.front().toLocalFile();
  return tarvo::form::TarvoForm::TakesDrop(path.toStdString()) ? path : QString();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  SubstituteSongFont();
  setupUi(this);
  dialog_ = std::make_unique<FormOpenDialog>(*OpenDialog1, *this);
  form_ = std::make_unique<tarvo::form::TarvoForm>(
      static_cast<tarvo::form::FormView&>(*this), *dialog_,
      QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString(), QDir::currentPath().toStdString());
  HoldMemoLines(*Memo1);
  AcceptFileDrops(*GroupBox1);
  AcceptFileDrops(*GroupBox2);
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
    const tarvo::form::Point at = tarvo::form::WindowPosition({area.x(), area.y(), area.width(), area.height()},
                                                               outer.width(), outer.height());
    move(at.x, at.y);
  }
}

TForm1::~TForm1() = default;

void TForm1::OpenFiles(const QStringList& paths) {
  std::vector<std::string> files;
  for (const QString& path : paths) files.push_back(path.toStdString());
  form_->OpenFiles(files);
}

// Main.ui lets the group boxes take drops; a drop on a control inside one is
// the group's too, and the path fields would otherwise take a file's URL as
// text. Other drags (text onto a field) go their usual way.
void TForm1::AcceptFileDrops(QWidget& group) {
  group.installEventFilter(this);
  for (QLineEdit* field : group.findChildren<QLineEdit*>()) field->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QWidget::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path = DraggedFile(drop->mimeData());
  if (path.isEmpty()) return QWidget::eventFilter(watched, event);
  drop->acceptProposedAction();
  if (type == QEvent::Drop) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == GroupBox1 || GroupBox1->isAncestorOf(widget)) {
      form_->GroupBox1DropFile(path.toStdString());
    } else {
      form_->GroupBox2DropFile(path.toStdString());
    }
  }
  return true;
}

QLineEdit* TForm1::FieldEdit(tarvo::form::Field field) const {
  using tarvo::form::Field;
  switch (field) {
    case Field::kRawPixelPath: return Edit1;
    case Field::kWidth: return Edit2;
    case Field::kHeight: return Edit3;
    case Field::kBmpPath: return Edit4;
    case Field::kFindColour: return Edit5;
    case Field::kReplacementColour: return Edit6;
  }
  return nullptr;
}

std::string TForm1::Text(tarvo::form::Field field) const { return FieldEdit(field)->text().toStdString(); }

// setText emits textChanged when the text differs, which runs the field's
// change handler as typing does.
void TForm1::SetText(tarvo::form::Field field, std::string_view text) { FieldEdit(field)->setText(FromUtf8(text)); }

bool TForm1::CheckBox1Checked() const { return CheckBox1->isChecked(); }

void TForm1::SetStatus(tarvo::form::StatusLabel label, std::string_view text) {
  SetCaption(label == tarvo::form::StatusLabel::kAddHeader ? *Label4 : *Label6, FromUtf8(text));
}

// The error box, owned by the window; afterwards the window is active again
// and the focus back where it was, whether or not a window manager sees to it.
void TForm1::ShowErrorBox(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Critical, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  activateWindow();
}

void TForm1::Button1Click() { form_->Button1Click(); }
void TForm1::Button2Click() { form_->Button2Click(); }
void TForm1::Button3Click() { form_->Button3Click(); }
void TForm1::Button4Click() { form_->Button4Click(); }
void TForm1::Edit1Change() { form_->Edit1Change(); }
void TForm1::Edit2Change() { form_->Edit2Change(); }
void TForm1::Edit3Change() { form_->Edit3Change(); }
void TForm1::Edit4Change() { form_->Edit4Change(); }
void TForm1::Edit5Change() { form_->Edit5Change(); }
void TForm1::Edit6Change() { form_->Edit6Change(); }
void TForm1::CheckBox1Click() { form_->CheckBox1Click(); }
