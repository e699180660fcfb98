#include "OpenDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QWindow>

#include <climits>

namespace {

// The longest path the system takes, in bytes without the terminating zero.
#ifdef PATH_MAX
constexpr qsizetype kMaxPathBytes = PATH_MAX - 1;
#else
constexpr qsizetype kMaxPathBytes = 259;  // Windows' MAX_PATH less the terminator
#endif

// Qt's own file dialog records its history and last folder in
// ~/.config/QtProject.conf when it is destroyed; this program keeps no
// settings. Pointing the user-scope settings at a location where no file can
// be created makes that write fail quietly (and gives the dialog nothing to
// restore). Called before the dialog is constructed, since construction
// already reads the settings.
QWidget* WithoutSettingsOnDisk(QWidget* parent) {
  static const bool redirected = [] {
#ifndef Q_OS_WIN
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
#endif
    return true;
  }();
  (void)redirected;
  return parent;
}

// The name box of Qt's own dialog (named so in Qt's dialog form); none when
// the platform's native dialog is in use.
QLineEdit* NameBox(const QFileDialog& dialog) {
  return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

}  // namespace

TOpenDialog::TOpenDialog(QWidget* parent) : QFileDialog(WithoutSettingsOnDisk(parent)) {
  setFileMode(QFileDialog::AnyFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  // The type list shows the descriptions alone, as given in the filter.
  setOption(QFileDialog::HideNameFilterDetails);
#ifndef Q_OS_WIN
  // Qt's own dialog keeps these rules on every desktop; a desktop's native
  // dialog may refuse names of missing files or add extensions.
  setOption(QFileDialog::DontUseNativeDialog);
#endif
}

void TOpenDialog::SetFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    entries << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  setNameFilters(entries);
}

bool TOpenDialog::Execute() {
  const QStringList entries = nameFilters();
  if (filterIndex_ >= 1 && filterIndex_ <= entries.size()) selectNameFilter(entries[filterIndex_ - 1]);
  PrefillNameBox();
  PlaceOnActiveScreen();

  const bool confirmed = exec() == QDialog::Accepted;
  CloseNameCompleter();
  const QStringList chosen = selectedFiles();
  if (!confirmed || chosen.size() != 1) return false;
  if (!Take(chosen.front())) return false;
  filterIndex_ = static_cast<int>(entries.indexOf(selectedNameFilter())) + 1;
  return true;
}

bool TOpenDialog::Confirm(const QString& path) {
  if (QFileInfo(path).isDir()) return false;  // the dialog opens a folder rather than return it
  return Take(QFileInfo(path).absoluteFilePath());
}

// A confirmed full path becomes FileName() and its folder the current directory.
bool TOpenDialog::Take(const QString& path) {
  if (QFile::encodeName(path).size() > kMaxPathBytes) return false;
  fileName_ = path;
  QDir::setCurrent(QFileInfo(path).absolutePath());
  return true;
}

void TOpenDialog::PrefillNameBox() {
  if (!fileName_.isEmpty()) {
    selectFile(fileName_);  // opens the file's folder, its name in the box
  } else if (QLineEdit* box = NameBox(*this)) {
    box->clear();  // drop what was typed before a cancel
  }
}

// On the screen of the active window: centred across, with a third of the
// free height above the dialog and two thirds below.
void TOpenDialog::PlaceOnActiveScreen() {
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active ? active->screen() : this->screen();
  if (!screen) return;
  if (!testAttribute(Qt::WA_Resized)) adjustSize();
  create();  // so that the platform can tell the frame's size
  const QRect area = screen->availableGeometry();
  const QSize outer = size().grownBy(windowHandle()->frameMargins());
  move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
       area.y() + std::max(0, (area.height() - outer.height()) / 3));
}

// The name box offers completions in a popup, read from the folders in the
// background. Return in the name box confirms the dialog even while that
// popup shows (as it does when a full path is typed quickly), and the popup
// then outlives the dialog and takes every key meant for the main window.
void TOpenDialog::CloseNameCompleter() {
  QLineEdit* box = NameBox(*this);
  if (!box) return;
  if (QCompleter* completer = box->completer()) {
    if (completer->popup()) completer->popup()->hide();
  }
}

void FormOpenDialog::SetFilter(std::string_view filter) {
  dialog_.SetFilter(QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())));
}

bool FormOpenDialog::Execute() {
  const bool chosen = dialog_.Execute();
  owner_.activateWindow();  // whether or not a window manager sees to it
  return chosen;
}

std::string FormOpenDialog::FileName() const { return dialog_.FileName().toStdString(); }

bool FormOpenDialog::Confirm(std::string_view path) {
  return dialog_.Confirm(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
}
