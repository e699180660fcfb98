#include "OpenDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QWindow>

#include "form/Placement.h"

namespace {

// Qt's own file dialog records its history and last folder in
// ~/.config/QtProject.conf when it is destroyed; this program keeps no
// settings. Pointing the user-scope settings at a location where no file can
// be created makes that write fail quietly (and gives the dialog nothing to
// restore). Called before the dialog is constructed, since construction
// already reads the settings.
QWidget* WithoutSettingsOnDisk(QWidget* parent) {
  static const bool redirected = [] {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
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
  // Qt's own dialog keeps these rules on every desktop; a desktop's native
  // dialog may refuse names of missing files or add extensions.
  setOption(QFileDialog::DontUseNativeDialog);
}

void TOpenDialog::SetFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    entries << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  setNameFilters(entries);
}

std::optional<QString> TOpenDialog::Execute(const QString& fileName) {
  const QStringList entries = nameFilters();
  if (filterIndex_ >= 1 && filterIndex_ <= entries.size()) selectNameFilter(entries[filterIndex_ - 1]);
  PrefillNameBox(fileName);
  PlaceOnActiveScreen();

  const bool confirmed = exec() == QDialog::Accepted;
  CloseNameCompleter();
  const QStringList chosen = selectedFiles();
  if (!confirmed || chosen.size() != 1) return std::nullopt;
  filterIndex_ = static_cast<int>(entries.indexOf(selectedNameFilter())) + 1;
  return chosen.front();
}

void TOpenDialog::PrefillNameBox(const QString& fileName) {
  if (!fileName.isEmpty()) {
    selectFile(fileName);  // opens the file's folder, its name in the box
  } else if (QLineEdit* box = NameBox(*this)) {
    box->clear();  // drop what was typed before a cancel
  }
}

// On the screen of the active window (tarvo::form::DialogPosition).
void TOpenDialog::PlaceOnActiveScreen() {
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active ? active->screen() : this->screen();
  if (!screen) return;
  if (!testAttribute(Qt::WA_Resized)) adjustSize();
  create();  // so that the platform can tell the frame's size
  const QRect area = screen->availableGeometry();
  const QSize outer = size().grownBy(windowHandle()->frameMargins());
  const tarvo::form::Point at = tarvo::form::DialogPosition({area.x(), area.y(), area.width(), area.height()},
                                                             outer.width(), outer.height());
  move(at.x, at.y);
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

std::optional<std::string> FormOpenDialog::Execute(std::string_view filter, std::string_view fileName) {
  dialog_.SetFilter(QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())));
  const std::optional<QString> chosen =
      dialog_.Execute(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())));
  owner_.activateWindow();  // whether or not a window manager sees to it
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}
