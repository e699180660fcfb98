#!/usr/bin/env bash
# The real tarvo-bmp in an X server of its own (Xvfb, no window manager),
# worked from the keyboard as a person would with xdotool: a path typed into
# the first field and converted, a file chosen through the dialog (typed fast)
# and converted beside it, a bad height that brings up the error box, which
# is dismissed, the window still usable after it, and closing the window,
# which ends the program with exit code 0 and leaves nothing in HOME; then
# the window's size on a display scaled to 150 %.
#   window_e2e.sh PROGRAM X11_WINDOW_HELPER
# Exits 77 (skipped, CTest's SKIP_RETURN_CODE) saying why where Xvfb, xdotool
# or the helper (not built without Xlib's headers) are missing.
set -euo pipefail
program=$1
x11_window=${2:-}

skip() {
  echo "SKIP: $*"
  exit 77
}
command -v Xvfb >/dev/null || skip "no Xvfb to run the window in (Debian: xvfb)"
command -v xdotool >/dev/null || skip "no xdotool to work the window with (Debian: xdotool)"
[ -x "$x11_window" ] || skip "the x11_window helper was not built: no Xlib headers at configure time (Debian: libx11-dev)"

work=$(mktemp -d)
xvfb_pid=
DISPLAY=${DISPLAY:-}
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# What the X server and the program said, for a failure.
x_server_state() {
  local log
  log=$(cat "$work/xvfb.log" 2>/dev/null || true)
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "(Xvfb on $DISPLAY still runs; its log: $log)"
  else
    echo "(Xvfb is not running; its last log: $log)"
  fi
}

fail() {
  echo "FAIL: $*" >&2
  x_server_state >&2
  if [ -s "$work/program.log" ]; then
    echo "(the program's output: $(cat "$work/program.log"))" >&2
  fi
  exit 1
}

# shellcheck source=../../scripts/x-server.sh
source "$(dirname "$0")/../../scripts/x-server.sh"

visible_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true; }
window_count_is() { [ "$(visible_windows | wc -l)" -eq "$1" ]; }
file_has_size() { [ -f "$1" ] && [ "$(stat -c %s "$1")" -eq "$2" ]; }

start_xvfb "$work/xvfb.log" || fail "no X server to show the window in"

export HOME="$work/home" LANG=C.UTF-8
unset XDG_CONFIG_HOME
mkdir -p "$HOME" "$work/start" "$work/typed" "$work/pictures"
pixel_bytes=$((293 * 60 * 4))  # the window's default width and height
bmp_bytes=$((54 + pixel_bytes + 2))
head -c "$pixel_bytes" /dev/urandom >"$work/typed/one.bin"
head -c "$pixel_bytes" /dev/urandom >"$work/pictures/two.bin"
for i in $(seq 1 30); do : >"$work/pictures/two$i.bin"; done  # for the completer

cd "$work/start"
"$program" 2>"$work/program.log" &
program_pid=$!
wait_for window_count_is 1 || fail "the window did not open"
main=$(visible_windows)

# The window: caption, client size, centred on the screen, its icon.
[ "$(xdotool getwindowname "$main")" = "Tarvo固件美化辅助工具V0.1" ] || fail "caption: $(xdotool getwindowname "$main")"
geometry=$(xdotool getwindowgeometry "$main")
grep -q "Geometry: 376x361" <<<"$geometry" || fail "size: $geometry"
grep -q "Position: $(((1024 - 376) / 2)),$(((768 - 361) / 2))" <<<"$geometry" || fail "position: $geometry"
[ "$("$x11_window" icon "$main")" = "32x32" ] || fail "icon: $("$x11_window" icon "$main")"

xdotool windowfocus --sync "$main"
# The focus starts in the path field: type a path, Tab to 加文件头, Space.
xdotool type --delay 5 "$work/typed/one.bin"
xdotool key Tab Tab space
wait_for file_has_size "$work/start/one.bmp" "$bmp_bytes" || fail "typed path: no one.bmp in the current directory"
cmp -s <(tail -c +55 "$work/start/one.bmp" | head -c "$pixel_bytes") "$work/typed/one.bin" || fail "one.bmp: wrong pixels"

# Shift+Tab to "…", Space opens the dialog; a full path typed fast, Return.
xdotool key shift+Tab space
wait_for window_count_is 2 || fail "the open-file dialog did not open"
dialog=$(visible_windows | grep -vx "$main")
xdotool type --delay 1 "$work/pictures/two.bin"
xdotool key Return
# Should the name box's completer list have taken that Return, leaving the
# dialog open, a person presses it once more.
dialog_closed() { ! visible_windows | grep -qx "$dialog"; }
TRIES=20 wait_for dialog_closed || xdotool key Return
wait_for window_count_is 1 || fail "the open-file dialog (or its completer list) did not close"
# The chosen file's folder is now the current directory: the output lands there.
xdotool key Tab space
wait_for file_has_size "$work/pictures/two.bmp" "$bmp_bytes" || fail "chosen file: no two.bmp beside it"

# Tab to the height field (its text selected), a height that is no number,
# back to the button, Return: the error box, captioned with the program's name.
xdotool key Tab
xdotool type "abc"
xdotool key shift+Tab Return
wait_for window_count_is 2 || fail "no error box"
box=$(visible_windows | grep -vx "$main")
[ "$(xdotool getwindowname "$box")" = "tarvo-bmp" ] || fail "error box caption: $(xdotool getwindowname "$box")"
xdotool key Return
wait_for window_count_is 1 || fail "the error box did not close"

# The window takes keys again, the focus back on the button.
rm "$work/pictures/two.bmp"
xdotool key Tab
xdotool type "60"
xdotool key shift+Tab space
wait_for file_has_size "$work/pictures/two.bmp" "$bmp_bytes" || fail "after the error box: no conversion"

# Closing the window ends the program at once, with exit code 0.
"$x11_window" close "$main"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
[ ! -e "$HOME/.config/QtProject.conf" ] || fail "settings written to $HOME/.config/QtProject.conf"

# Started with a file ("Open with"): it goes into the first group's field,
# and its folder is where the output lands.
rm "$work/pictures/two.bmp"
"$program" ../pictures/two.bin 2>>"$work/program.log" &
program_pid=$!
wait_for window_count_is 1 || fail "the window did not open with a file"
main=$(visible_windows)
xdotool windowfocus --sync "$main"
xdotool key Tab Tab space  # from the path field to 加文件头
wait_for file_has_size "$work/pictures/two.bmp" "$bmp_bytes" || fail "started with a file: no two.bmp beside it"
[ ! -e "$work/start/two.bmp" ] || fail "started with a file: the output went to the start folder"
"$x11_window" close "$main"
wait "$program_pid" || fail "exit code $? after starting with a file"
program_pid=

# At 150 % (a desktop's Xft.dpi of 144) the window grows by 1.5, its text
# with it, as the Windows window does: 564 x 542.
"$x11_window" xft-dpi 144 || fail "could not set Xft.dpi"
"$program" 2>>"$work/program.log" &
program_pid=$!
wait_for window_count_is 1 || fail "the window did not open at 144 pixels per inch"
main=$(visible_windows)
geometry=$(xdotool getwindowgeometry "$main")
grep -q "Geometry: 564x542" <<<"$geometry" || fail "size at 144 pixels per inch: $geometry"
"$x11_window" close "$main"
wait "$program_pid" || fail "exit code $? at 144 pixels per inch"
program_pid=
echo "PASS"
