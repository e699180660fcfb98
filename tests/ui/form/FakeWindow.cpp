/*
 * Stands in for the window and the open-file dialog, writing each request to a shared log before
 * acting on it. A text that really changes is stored and then passed on to the attached form's
 * change handler, so one SetText from the form can add further log lines. The dialog plays back
 * answers queued by the test, or throws once when told to.
 */
#include "FakeWindow.h"

#include <stdexcept>

namespace tarvo::testing {
namespace {

// The controls by their names in the form description, as the log shows them.
const char* Name(form::Field field) {
  switch (field) {
    case form::Field::kRawPixelPath: return "Edit1";
    case form::Field::kWidth: return "Edit2";
    case form::Field::kHeight: return "Edit3";
    case form::Field::kBmpPath: return "Edit4";
    case form::Field::kFindColour: return "Edit5";
    case form::Field::kReplacementColour: return "Edit6";
  }
  return "?";
}

const char* Name(form::StatusLabel label) { return label == form::StatusLabel::kAddHeader ? "Label4" : "Label6"; }

}  // namespace

// Each field and label gets an entry here, since the const getters use at(), which throws for a
// missing key.
FakeView::FakeView(Log& log)
    : log_(log),
      texts_{{form::Field::kRawPixelPath, ""}, {form::Field::kWidth, "293"},
             {form::Field::kHeight, "60"},     {form::Field::kBmpPath, ""},
             {form::Field::kFindColour, "FEFEFE"}, {form::Field::kReplacementColour, "FF00FF"}},
      statuses_{{form::StatusLabel::kAddHeader, ""}, {form::StatusLabel::kRemoveHeader, ""}} {}

void FakeView::SetText(form::Field field, std::string_view text) {
  log_.push_back(std::string(Name(field)) + " := " + std::string(text));
  // An equal text is logged but runs no handler, so the log still tells whether the form asked for
  // the change.
  if (texts_[field] == text) return;
  // Stored before the handler runs, so a handler that reads the field sees the new text.
  texts_[field] = text;
  if (!form_) return;
  switch (field) {
    case form::Field::kRawPixelPath: form_->Edit1Change(); break;
    case form::Field::kWidth: form_->Edit2Change(); break;
    case form::Field::kHeight: form_->Edit3Change(); break;
    case form::Field::kBmpPath: form_->Edit4Change(); break;
    case form::Field::kFindColour: form_->Edit5Change(); break;
    case form::Field::kReplacementColour: form_->Edit6Change(); break;
  }
}

void FakeView::SetStatus(form::StatusLabel label, std::string_view text) {
  log_.push_back(std::string(Name(label)) + " = " + std::string(text));
  statuses_[label] = text;
}

void FakeView::ShowErrorBox(std::string_view caption, std::string_view text) {
  log_.push_back("box [" + std::string(caption) + "] " + std::string(text));
}

std::optional<std::string> FakeDialog::Execute(std::string_view filter, std::string_view fileName) {
  log_.push_back("execute " + std::string(filter) + " with " + std::string(fileName));
  if (throwCode) {
    const int code = *throwCode;
    // Cleared before throwing, so the failure happens once and the following call answers
    // normally.
    throwCode.reset();
    if (code == 0) throw 0;  // not a std::exception
    throw std::runtime_error("dialog failed " + std::to_string(code));
  }
  if (answers_.empty()) throw std::logic_error("the test expected no dialog");
  const std::optional<std::string> answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace tarvo::testing
