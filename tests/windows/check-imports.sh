#!/usr/bin/env bash
# Passes when each Windows program given imports only DLLs that come with
# Windows itself, so the program is one file that runs anywhere as it is.
#   check-imports.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift
# The system's own DLLs a Win32 program of ours may use (compared without case).
system_dlls='^(kernel32|user32|gdi32|comdlg32|comctl32|shell32|shlwapi|advapi32|ole32|oleaut32|uxtheme|msvcrt|ucrtbase|ntdll|ws2_32|bcrypt|dwmapi|imm32|version|api-ms-win-[a-z0-9-]+)\.dll$'
status=0
for program in "$@"; do
  while read -r dll; do
    echo "$(basename "$program"): $dll"
    if ! grep -qiE "$system_dlls" <<<"$dll"; then
      echo "  not a system DLL: $program would not run on its own" >&2
      status=1
    fi
  done < <("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
exit $status
