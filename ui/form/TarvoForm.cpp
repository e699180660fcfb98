#include "form/TarvoForm.h"

#include <exception>
#include <string_view>

#include "AddHeader.h"
#include "ErrorBoxText.h"
#include "RemoveHeader.h"
#include "form/ApplicationTitle.h"

namespace tarvo::form {
namespace {

constexpr std::string_view kRawPixelFilter = "BIN文件|*.bin";
constexpr std::string_view kBmpFilter = "BMP文件|*.BMP";

}  // namespace

TarvoForm::TarvoForm(FormView& view, OpenFileDialog& dialog, std::string_view executableFileName)
    : view_(view), dialog_(dialog), title_(form::ApplicationTitle(executableFileName)) {}

// The one way out of a handler for a failure: the error box with the
// failure's message. The handler has ended there; fields and labels keep
// what they show.
void TarvoForm::ReportFailures(const std::function<void()>& handler) noexcept {
  std::string text;
  try {
    handler();
    return;
  } catch (const std::exception& error) {
    text = ErrorBoxText(error.what());
  } catch (...) {
    text = ErrorBoxText("Unknown error");
  }
  view_.ShowErrorBox(title_, text);
}

// Sets a path field; setting the text it already holds is no change and
// runs no change handler.
void TarvoForm::SetPath(Field pathField, const std::string& path) {
  if (view_.Text(pathField) != path) view_.SetText(pathField, path);
}

// Button1Click and Button3Click: clear the group's status label, run the
// dialog with the group's filter, and put a confirmed choice into the
// group's path field (whose change handler then clears the label again).
void TarvoForm::ChooseFile(StatusLabel status, std::string_view filter, Field pathField) {
  view_.SetStatus(status, {});
  dialog_.SetFilter(filter);
  if (dialog_.Execute()) SetPath(pathField, dialog_.FileName());
}

void TarvoForm::TakeDroppedFile(std::string_view path, Field pathField) {
  if (dialog_.Confirm(path)) SetPath(pathField, dialog_.FileName());
}

void TarvoForm::Button1Click() noexcept {
  ReportFailures([this] { ChooseFile(StatusLabel::kLabel4, kRawPixelFilter, Field::kEdit1); });
}

void TarvoForm::Button2Click() noexcept {
  ReportFailures([this] {
    AddHeader({view_.Text(Field::kEdit1), view_.Text(Field::kEdit2), view_.Text(Field::kEdit3)},
              [this](std::string_view text) { view_.SetStatus(StatusLabel::kLabel4, text); });
  });
}

void TarvoForm::Button3Click() noexcept {
  ReportFailures([this] { ChooseFile(StatusLabel::kLabel6, kBmpFilter, Field::kEdit4); });
}

void TarvoForm::Button4Click() noexcept {
  ReportFailures([this] {
    RemoveHeader({view_.Text(Field::kEdit4), view_.CheckBox1Checked(), view_.Text(Field::kEdit5),
                  view_.Text(Field::kEdit6)},
                 [this](std::string_view text) { view_.SetStatus(StatusLabel::kLabel6, text); });
  });
}

void TarvoForm::Edit1Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kLabel4, {}); });
}

void TarvoForm::Edit2Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kLabel4, {}); });
}

void TarvoForm::Edit3Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kLabel4, {}); });
}

void TarvoForm::Edit4Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kLabel6, {}); });
}

void TarvoForm::Edit5Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kLabel6, {}); });
}

void TarvoForm::Edit6Change() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kLabel6, {}); });
}

void TarvoForm::CheckBox1Click() noexcept {
  ReportFailures([this] { view_.SetStatus(StatusLabel::kLabel6, {}); });
}

void TarvoForm::GroupBox1DropFile(std::string_view path) noexcept {
  ReportFailures([this, path] { TakeDroppedFile(path, Field::kEdit1); });
}

void TarvoForm::GroupBox2DropFile(std::string_view path) noexcept {
  ReportFailures([this, path] { TakeDroppedFile(path, Field::kEdit4); });
}

}  // namespace tarvo::form
