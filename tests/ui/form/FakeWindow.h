// A window and an open-file dialog for the form's tests: texts in memory, a
// change handler run whenever a field's text changes (as both toolkits do),
// and one log of everything the form asked of them, in order.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/FormView.h"
#include "form/OpenFileDialog.h"
#include "form/TarvoForm.h"

namespace tarvo::testing {

using Log = std::vector<std::string>;

class FakeView : public form::FormView {
 public:
  explicit FakeView(Log& log);
  // The form whose change handlers SetText runs.
  void Attach(form::TarvoForm& form) { form_ = &form; }

  std::string Text(form::Field field) const override { return texts_.at(field); }
  void SetText(form::Field field, std::string_view text) override;
  bool CheckBox1Checked() const override { return checked; }
  void SetStatus(form::StatusLabel label, std::string_view text) override;
  void ShowErrorBox(std::string_view caption, std::string_view text) override;

  // Types into a field: its text changes and its change handler runs.
  void Type(form::Field field, std::string_view text) { SetText(field, text); }
  std::string Status(form::StatusLabel label) const { return statuses_.at(label); }

  bool checked = false;

 private:
  Log& log_;
  form::TarvoForm* form_ = nullptr;
  std::map<form::Field, std::string> texts_;
  std::map<form::StatusLabel, std::string> statuses_;
};

class FakeDialog : public form::OpenFileDialog {
 public:
  explicit FakeDialog(Log& log) : log_(log) {}

  // What the next Execute does: confirm this path, or cancel (nullopt).
  void WillAnswer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
  // Thrown by the next Execute instead of answering.
  std::optional<int> throwCode;

  std::optional<std::string> Execute(std::string_view filter, std::string_view fileName) override;

 private:
  Log& log_;
  std::deque<std::optional<std::string>> answers_;
};

}  // namespace tarvo::testing
