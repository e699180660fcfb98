#include "FakeWindow.h"

#include <stdexcept>

namespace tarvo::testing {
namespace {

const char* Name(form::Field field) {
  static const char* const names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
  return names[static_cast<int>(field)];
}

const char* Name(form::StatusLabel label) { return label == form::StatusLabel::kLabel4 ? "Label4" : "Label6"; }

}  // namespace

FakeView::FakeView(Log& log)
    : log_(log),
      texts_{{form::Field::kEdit1, ""},     {form::Field::kEdit2, "293"},    {form::Field::kEdit3, "60"},
             {form::Field::kEdit4, ""},     {form::Field::kEdit5, "FEFEFE"}, {form::Field::kEdit6, "FF00FF"}},
      statuses_{{form::StatusLabel::kLabel4, ""}, {form::StatusLabel::kLabel6, ""}} {}

void FakeView::SetText(form::Field field, std::string_view text) {
  log_.push_back(std::string(Name(field)) + " := " + std::string(text));
  if (texts_[field] == text) return;
  texts_[field] = text;
  if (!form_) return;
  switch (field) {
    case form::Field::kEdit1: form_->Edit1Change(); break;
    case form::Field::kEdit2: form_->Edit2Change(); break;
    case form::Field::kEdit3: form_->Edit3Change(); break;
    case form::Field::kEdit4: form_->Edit4Change(); break;
    case form::Field::kEdit5: form_->Edit5Change(); break;
    case form::Field::kEdit6: form_->Edit6Change(); break;
  }
}

void FakeView::SetStatus(form::StatusLabel label, std::string_view text) {
  log_.push_back(std::string(Name(label)) + " = " + std::string(text));
  statuses_[label] = text;
}

void FakeView::ShowErrorBox(std::string_view caption, std::string_view text) {
  log_.push_back("box [" + std::string(caption) + "] " + std::string(text));
}

bool FakeDialog::Execute() {
  log_.push_back("execute with " + fileName_);
  if (throwCode) {
    const int code = *throwCode;
    throwCode.reset();
    if (code == 0) throw 0;  // not a std::exception
    throw std::runtime_error("dialog failed " + std::to_string(code));
  }
  if (answers_.empty()) throw std::logic_error("the test expected no dialog");
  const std::optional<std::string> answer = answers_.front();
  answers_.pop_front();
  if (!answer) return false;
  fileName_ = *answer;
  return true;
}

bool FakeDialog::Confirm(std::string_view path) {
  log_.push_back("confirm " + std::string(path));
  if (refused.count(std::string(path))) return false;
  fileName_ = path;
  return true;
}

}  // namespace tarvo::testing
