/*
 * Judges by the console's process list and its two standard handles whether this process has the
 * window to itself, and blocks on raw input records until a key goes down.
 */
#include "ConsoleOfItsOwn.h"

#include <windows.h>

namespace tarvo {

bool HasAConsoleOfItsOwn() {
  DWORD processes[2];
  if (::GetConsoleProcessList(processes, 2) != 1) return false;  // a prompt shares it, or none
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
         ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode);
}

void WaitForAKey() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  INPUT_RECORD record{};
  DWORD read = 0;
  while (::ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
    // Key releases, mouse moves and resizes arrive as records too; they are read and dropped.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace tarvo
