// The one open-file dialog that both file-choosing buttons share, as the form
// uses it. It remembers the path confirmed last, and a confirmed choice makes
// the chosen file's folder the current directory, where the conversions
// create their outputs. Paths are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::form {

class OpenFileDialog {
 public:
  virtual ~OpenFileDialog() = default;

  // The type list as "description|pattern" pairs, such as "BIN文件|*.bin".
  virtual void SetFilter(std::string_view filter) = 0;
  // Shows the dialog with FileName() in its name box and waits until it
  // closes. On a confirmed choice FileName() becomes the chosen file's full
  // path, the current directory its folder, and it returns true; cancelling
  // changes nothing and returns false.
  virtual bool Execute() = 0;
  // The full path confirmed last; empty until the first choice.
  virtual std::string FileName() const = 0;
  // Takes `path` (a file dropped on the window) as though it had been
  // confirmed in the dialog: FileName() and the current directory follow it.
  // A path that the dialog could not have returned (a folder, a path longer
  // than the system takes) changes nothing and gives false.
  virtual bool Confirm(std::string_view path) = 0;
};

}  // namespace tarvo::form
