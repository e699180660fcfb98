// The shape of the Win32 window's control table, which the build generates
// from ui/Main.ui (ControlTable.h): what the window needs to create each
// control at its exact pixel place and to bind its event to the form.
#pragma once

#include <string_view>

#include "form/TarvoForm.h"

namespace tarvo::win32 {

enum class ControlKind { kGroupBox, kLabel, kEdit, kButton, kCheckBox, kMemo };

// The notification that runs a control's handler: a click (buttons, the
// check box) or a change of an edit field's text.
enum class ControlEvent { kNone, kClick, kChange };

using FormHandler = void (form::TarvoForm::*)() noexcept;
using DropHandler = void (form::TarvoForm::*)(std::string_view) noexcept;

inline constexpr int kNoParent = 0;  // a control of the window itself

struct ControlRow {
  int id;
  const wchar_t* name;
  ControlKind kind;
  int parent;                     // the id of the group box it stands in, or kNoParent
  int x, y, width, height;        // pixels, relative to the parent's top-left corner
  const wchar_t* text;            // caption or initial text
  bool tabStop;                   // visited by Tab
  bool checked;                   // check box: checked at start
  bool readOnly;                  // memo: text can be selected, not changed
  bool wordWrap;                  // memo: long lines wrap
  ControlEvent event;
  FormHandler handler;            // run on `event`; nullptr: none
  DropHandler dropHandler;        // run with a file dropped on it; nullptr: takes no drops
};

struct FieldControl {
  form::Field field;
  int id;
};

struct StatusControl {
  form::StatusLabel label;
  int id;
};

// The window itself: its caption, client area and font.
struct WindowRow {
  const wchar_t* caption;
  int clientWidth, clientHeight;  // pixels
  const wchar_t* fontFace;
  int fontHeight;                 // CreateFontW's height: negative, the characters' pixels
};

}  // namespace tarvo::win32
