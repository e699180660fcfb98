#!/usr/bin/env bash
# The real tarvo-bmp.exe under Wine, worked from the keyboard with xdotool as
# a person would, on a display of TARVO_TEST_DPI pixels per inch (default
# 96; the Wine prefix's LogPixels, put back when done): the layout the form
# gives it, scaled to that resolution, the focus in the first field,
# the Tab order both ways, a path typed and converted, Return on a button,
# the error box with its caption dismissed with Return, a file with a Chinese
# name dropped on the second group and converted where it lies, the dialog
# opening on the file chosen last, a move onto a monitor of another scale
# (from 96 pixels per inch), and Alt+F4, which ends the program with exit
# code 0; with TARVO_TEST_SCALE_ONLY set, only the layout, a conversion with
# the width of its status text, and Alt+F4. window-probe.exe reads the
# controls from outside and makes the drop. Runs in the X server that the
# Wine prefix was started with ($DISPLAY: Wine's desktop keeps the display
# it found first; bash scripts/test-windows.sh starts one); skipped without
# one.
#   window_e2e_wine.sh TARVO_BMP_EXE WINDOW_PROBE_EXE EMULATOR...
set -euo pipefail
program=$1
probe_exe=$2
shift 2
emulator=("$@")

skip() {
  echo "SKIP: $*"
  exit 77
}
[ ${#emulator[@]} -gt 0 ] || skip "no emulator to run Windows programs with"
command -v xdotool >/dev/null || skip "xdotool is not installed"
[ -n "${DISPLAY:-}" ] || skip "no X display (bash scripts/test-windows.sh starts Xvfb before the Wine prefix)"
xdotool getdisplaygeometry >/dev/null 2>&1 || skip "cannot reach the X display $DISPLAY"

dpi=${TARVO_TEST_DPI:-96}
# A length of the form at that resolution, rounded as the window rounds it.
scaled() { echo $((($1 * dpi + 48) / 96)); }
# Wine's display resolution for every program of the prefix started from
# now on; without the value, the prefix's default of 96.
log_pixels() {
  if [ -n "$1" ]; then
    "${emulator[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
  else
    "${emulator[@]}" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f
  fi >/dev/null 2>&1
}

work=$(mktemp -d)
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  log_pixels "" || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shellcheck source=../../../scripts/x-server.sh
source "$(dirname "$0")/../../../scripts/x-server.sh"

# File names cross into Wine as UTF-8.
export LC_ALL=C.UTF-8
probe() { "${emulator[@]}" "$probe_exe" "$@"; }
probe_is() {
  local expected=$1
  shift
  [ "$(probe "$@")" = "$expected" ]
}
# Waits until the probe shows what it should (each look starts a program).
expect() {
  local expected=$1
  shift
  TRIES=100 wait_for probe_is "$expected" "$@" || fail "$*: \"$(probe "$@" 2>&1)\", expected \"$expected\""
}
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
window_count_is() { [ "$(windows_named "$1" | wc -l)" -eq "$2" ]; }
file_has_size() { [ -f "$1" ] && [ "$(stat -c %s "$1")" -eq "$2" ]; }
# Keys go to the window that has the focus in X; without a window manager
# nothing gives it, so each key is preceded by giving it.
keys_to() {
  local window=$1
  shift
  for key in "$@"; do
    xdotool windowfocus --sync "$window"
    xdotool key "$key"
  done
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }  # Wine's drive Z: is /
# Alt+F4 closes the window at once and ends the program with exit code 0.
close_window() {
  keys_to "$main" alt+F4
  local status=0
  TRIES=200 wait_for eval '! kill -0 "$program_pid"' || fail "the program did not end"
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "exit code $status"
}
close_with_alt_f4() {
  close_window
  echo "PASS"
  exit 0
}

# Wine may run as another user than this script (the prefix's owner): the
# folders it writes to are open to it.
chmod 777 "$work"
mkdir -m 777 "$work/start" "$work/图片"
pixel_bytes=$((293 * 60 * 4))  # the window's default width and height
bmp_bytes=$((54 + pixel_bytes + 2))
head -c "$pixel_bytes" /dev/urandom >"$work/pixels"
cp "$work/pixels" "$work/start/logo.bin"
chmod 666 "$work/start/logo.bin"

log_pixels "$dpi" || fail "could not set the display resolution to $dpi"
cd "$work/start"
"${emulator[@]}" "$program" &
program_pid=$!
cd "$work"
wait_for window_count_is '^Tarvo固件美化辅助工具V0.1$' 1 || fail "the window did not open"
main=$(windows_named '^Tarvo固件美化辅助工具V0.1$')
expect "$dpi" dpi
client="$(scaled 376)x$(scaled 361)"
wait_for eval 'xdotool getwindowgeometry "$main" | grep -q "Geometry: $client"' ||
  fail "client area: $(xdotool getwindowgeometry "$main"), expected $client"

# Every control where the form puts it, scaled to the display; the focus in
# the first field. The program's icon, MAINICON: one image of 32 x 32 pixels
# in 16 colours, in Chinese (PRC).
probe layout || fail "the layout differs from the form's at $dpi pixels per inch"
expect "$(printf '32x32 16 colours\nlanguage 2052')" icon "$(windows_path "$program")"
expect Edit1 focus

# Tab goes through the groups, then the instructions, and round again;
# Shift+Tab goes back. (What the display's scale leaves as it is, the runs
# with TARVO_TEST_SCALE_ONLY leave out.)
if [ -z "${TARVO_TEST_SCALE_ONLY:-}" ]; then
  for control in Button1 Button2 Edit3 Edit2 Edit4 Button3 Button4 CheckBox1 Edit5 Edit6 Memo1 Edit1; do
    keys_to "$main" Tab
    expect "$control" focus
  done
  keys_to "$main" shift+Tab
  expect Memo1 focus
  keys_to "$main" Tab
  expect Edit1 focus
fi

# An ASCII path typed into the first field, Tab to 加文件头, Space: the BMP
# file in the current directory, the status beside the fields, as wide as
# its text: seven Chinese characters of the font's height, 12 pixels at 96
# pixels per inch.
xdotool windowfocus --sync "$main"
xdotool type --delay 20 "logo.bin"
expect logo.bin text Edit1
keys_to "$main" Tab Tab
expect Button2 focus
keys_to "$main" space
wait_for file_has_size "$work/start/logo.bmp" "$bmp_bytes" || fail "no logo.bmp in the current directory"
[ "$(head -c 2 "$work/start/logo.bmp")" = BM ] || fail "logo.bmp: no BMP header"
cmp -s <(tail -c +55 "$work/start/logo.bmp" | head -c "$pixel_bytes") "$work/pixels" || fail "logo.bmp: wrong pixels"
expect "加文件头结束！" text Label4
expect "$((7 * $(scaled 12)))" width Label4
[ -z "${TARVO_TEST_SCALE_ONLY:-}" ] || close_with_alt_f4

# The input gone, Return on the focused button: the error box, captioned
# with the application title, the label keeping its text. Return dismisses
# it, and the focus is back on the button.
rm "$work/start/logo.bin"
keys_to "$main" Return
wait_for window_count_is '^tarvo-bmp$' 1 || fail "no error box captioned tarvo-bmp"
box=$(windows_named '^tarvo-bmp$')
expect "$(printf 'tarvo-bmp\nFile not found.')" message-box
expect "加文件头结束！" text Label4
keys_to "$box" Return
wait_for window_count_is '^tarvo-bmp$' 0 || fail "the error box did not close"
expect Button2 focus

# A BMP file with a Chinese name dropped on the second group: its path in
# the group's field, its folder the current directory, so that 删文件头
# (five Tabs on) writes the raw pixel file beside it.
cat "$work/start/logo.bmp" >"$work/图片/界面.bmp"
chmod 666 "$work/图片/界面.bmp"
dropped=$(windows_path "$work/图片/界面.bmp")
probe drop GroupBox2 "$dropped" || fail "could not drop the file"
expect "$dropped" text Edit4
keys_to "$main" Tab Tab Tab Tab Tab
expect Button4 focus
keys_to "$main" space
wait_for file_has_size "$work/图片/界面.bin" "$pixel_bytes" || fail "no 界面.bin beside the dropped file"
cmp -s "$work/图片/界面.bin" "$work/pixels" || fail "界面.bin: wrong pixels"
expect "删减文件头成功！" text Label6
[ "$(ls "$work/start")" = logo.bmp ] || fail "written to the start folder: $(ls "$work/start")"

# The first group's "…": the dialog opens on the file dropped last, with the
# first group's filter; Return takes that name into the first field.
keys_to "$main" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
expect Button1 focus
keys_to "$main" space
wait_for window_count_is . 2 || fail "the open-file dialog did not open"
dialog=$(windows_named . | grep -vx "$main")
expect "$(printf 'BIN文件\n界面.bmp')" open-dialog
keys_to "$dialog" Return
wait_for window_count_is . 1 || fail "the open-file dialog did not close"
expect "$dropped" text Edit1

# Moved onto a monitor of 150 %, the window is laid out again for it in the
# rectangle the system suggests, its status texts measured anew (Wine has
# one resolution for all its displays, so the probe sends what Windows
# would: WM_DPICHANGED).
if [ "$dpi" -eq 96 ]; then
  probe dpi-changed 144 || fail "the window did not take WM_DPICHANGED"
  expect "564 x 542" client
  probe layout 144 || fail "the layout differs from the form's after a move to 144 pixels per inch"
  expect 144 width Label6  # 删减文件头成功！: eight characters of 18 pixels
fi

# Started with a file, as "Open with" or a drop on the program's icon does:
# a BMP file goes into the second group's field, and its folder is where
# the output lands.
close_window
rm "$work/图片/界面.bin"
cd "$work/start"
"${emulator[@]}" "$program" "$dropped" &
program_pid=$!
cd "$work"
wait_for window_count_is '^Tarvo固件美化辅助工具V0.1$' 1 || fail "the window did not open with a file"
main=$(windows_named '^Tarvo固件美化辅助工具V0.1$')
expect "$dropped" text Edit4
expect "" text Edit1
keys_to "$main" Tab Tab Tab Tab Tab Tab Tab
expect Button4 focus
keys_to "$main" space
wait_for file_has_size "$work/图片/界面.bin" "$pixel_bytes" || fail "started with a file: no 界面.bin beside it"

close_with_alt_f4
