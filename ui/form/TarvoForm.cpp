#include "form/TarvoForm.h"

#include <algorithm>
#include <optional>

#include "form/ApplicationTitle.h"
#include "tarvo/AddHeader.h"
#include "tarvo/Paths.h"
#include "tarvo/RemoveHeader.h"
#include "texts/FailureText.h"
#include "texts/StatusText.h"

namespace tarvo::form {
namespace {

constexpr std::string_view kRawPixelFilter = "BIN文件|*.bin";
// BMP first, the default type; PNG, which remove header reads too, after it.
constexpr std::string_view kRemoveHeaderFilter = "BMP文件|*.BMP|PNG文件|*.png";

// The path field a file of this name goes into when the program is started
// with it: by its extension, whatever its letter case.
std::optional<Field> FieldForExtension(std::string_view path) {
  const std::string name = [&] {
    std::string lower(path.substr(path.size() < 4 ? 0 : path.size() - 4));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
    return lower;
  }();
  if (name == ".bin") return Field::kRawPixelPath;
  if (name == ".bmp" || name == ".png") return Field::kBmpPath;
  return std::nullopt;
}

}  // namespace

TarvoForm::TarvoForm(FormView& view, OpenFileDialog& dialog, std::string_view executableFileName,
                     std::string startFolder)
    : view_(view), dialog_(dialog), title_(form::ApplicationTitle(executableFileName)),
      folder_(std::move(startFolder)) {}

// The one way out of a handler for a failure: the error box with the
// failure's message. The handler has ended there; fields and labels keep
// what they show.
void TarvoForm::ReportFailures(const std::function<void()>& handler) noexcept {
  std::string text;
  try {
    handler();
    return;
  } catch (...) {
    text = CurrentExceptionText();
  }
  view_.ShowErrorBox(title_, text);
}

// A path the dialog returned, or a dropped one, as a confirmed choice: it
// becomes the dialog's memory, its folder the form's, and the field's text
// (setting the text the field already holds is no change and runs no
// change handler). A folder, or a path longer than the system takes, is no
// choice and changes nothing.
bool TarvoForm::TakesDrop(std::string_view path) { return PathFits(path) && !NamesFolder(std::string(path)); }

bool TarvoForm::TakeChoice(const std::string& path, Field pathField) {
  if (!TakesDrop(path)) return false;
  fileName_ = path;
  folder_ = FolderOf(path);
  if (view_.Text(pathField) != path) view_.SetText(pathField, path);
  return true;
}

// Button1Click and Button3Click: clear the group's status label, run the
// dialog with the group's filter, and take a confirmed choice (whose
// change handler then clears the label again).
void TarvoForm::ChooseFile(StatusLabel status, std::string_view filter, Field pathField) {
  view_.SetStatus(status, {});
  if (const std::optional<std::string> chosen = dialog_.Execute(filter, fileName_)) TakeChoice(*chosen, pathField);
}

// A path field's text, found from the form's folder.
std::string TarvoForm::PathIn(Field field) const { return ResolvePath(folder_, view_.Text(field)); }

void TarvoForm::Button1Click() noexcept {
  ReportFailures([this] { ChooseFile(StatusLabel::kAddHeader, kRawPixelFilter, Field::kRawPixelPath); });
}

void TarvoForm::Button2Click() noexcept {
  ReportFailures([this] {
    const Outcome outcome =
        AddHeader({PathIn(Field::kRawPixelPath), view_.Text(Field::kWidth), view_.Text(Field::kHeight)}, folder_);
    view_.SetStatus(StatusLabel::kAddHeader, StatusText(outcome));
  });
}

void TarvoForm::Button3Click() noexcept {
  ReportFailures([this] { ChooseFile(StatusLabel::kRemoveHeader, kRemoveHeaderFilter, Field::kBmpPath); });
}

void TarvoForm::Button4Click() noexcept {
  ReportFailures([this] {
    const Outcome outcome = RemoveHeader({PathIn(Field::kBmpPath), view_.CheckBox1Checked(),
                                          view_.Text(Field::kFindColour), view_.Text(Field::kReplacementColour)},
                                         folder_);
    view_.SetStatus(StatusLabel::kRemoveHeader, StatusText(outcome));
  });
}

void TarvoForm::Edit1Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kAddHeader, {}); });
}

void TarvoForm::Edit2Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kAddHeader, {}); });
}

void TarvoForm::Edit3Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kAddHeader, {}); });
}

void TarvoForm::Edit4Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kRemoveHeader, {}); });
}

void TarvoForm::Edit5Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kRemoveHeader, {}); });
}

void TarvoForm::Edit6Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kRemoveHeader, {}); });
}

void TarvoForm::CheckBox1Click() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kRemoveHeader, {}); });
}

void TarvoForm::GroupBox1DropFile(std::string_view path) noexcept {
  ReportFailures([this, path] { TakeChoice(ResolvePath(folder_, path), Field::kRawPixelPath); });
}

void TarvoForm::GroupBox2DropFile(std::string_view path) noexcept {
  ReportFailures([this, path] { TakeChoice(ResolvePath(folder_, path), Field::kBmpPath); });
}

void TarvoForm::OpenFiles(const std::vector<std::string>& paths) noexcept {
  ReportFailures([this, &paths] {
    const std::string startFolder = folder_;  // each argument is relative to where the program started
    for (const std::string& path : paths) {
      if (const std::optional<Field> field = FieldForExtension(path)) TakeChoice(ResolvePath(startFolder, path), *field);
    }
  });
}

}  // namespace tarvo::form
