// The one open-file dialog that both file-choosing buttons share, as the form
// uses it: the system's or the toolkit's own, which neither changes the
// current directory nor remembers anything but the type-list entry chosen
// last. The form keeps the path confirmed last and the folder. Paths are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::form {

class OpenFileDialog {
 public:
  virtual ~OpenFileDialog() = default;

  // Shows the dialog, placed by DialogPosition (Placement.h), with the type
  // list `filter` ("description|pattern" pairs, such as "BIN文件|*.bin") and
  // `fileName` in its name box, and waits until it closes. Returns the full
  // path of the file confirmed, which need not exist, or nothing when the
  // user cancelled.
  virtual std::optional<std::string> Execute(std::string_view filter, std::string_view fileName) = 0;
};

}  // namespace tarvo::form
