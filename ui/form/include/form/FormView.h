// What the form asks of a window, whatever its toolkit: the texts of the edit
// fields, the check box, the status labels and the error box. Every text
// crosses this interface as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::form {

// The edit fields, by what they hold (Edit1 … Edit6 in the form description).
enum class Field {
  kRawPixelPath,       // Edit1: the raw pixel file to add the header to
  kWidth,              // Edit2
  kHeight,             // Edit3
  kBmpPath,            // Edit4: the BMP file to remove the header from
  kFindColour,         // Edit5
  kReplacementColour,  // Edit6
};

// The groups' status labels (Label4 and Label6).
enum class StatusLabel { kAddHeader, kRemoveHeader };

class FormView {
 public:
  virtual ~FormView() = default;

  virtual std::string Text(Field field) const = 0;
  // Replaces the field's text; the window then runs the field's change
  // handler, as it does after typing.
  virtual void SetText(Field field, std::string_view text) = 0;
  virtual bool CheckBox1Checked() const = 0;
  // Shows `text` in the label and makes the label as wide as its text (as a
  // space when the text is empty).
  virtual void SetStatus(StatusLabel label, std::string_view text) = 0;
  // The error box: modal, owned by the window, stop icon, one OK button,
  // `caption` in its title bar. Returns once dismissed, with the focus back
  // where it was. Must not throw.
  virtual void ShowErrorBox(std::string_view caption, std::string_view text) = 0;
};

}  // namespace tarvo::form
