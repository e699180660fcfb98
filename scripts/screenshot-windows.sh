#!/usr/bin/env bash
# Takes the README's picture of the Win32 window, docs/screenshot-windows.png:
# tarvo-bmp.exe under Wine in a virtual X server (Xvfb, no window manager, so
# the picture is the window's inside without a frame, like the Linux one), a
# raw pixel file typed into the first field and converted, the window
# captured with ImageMagick's import.
#   scripts/screenshot-windows.sh [OUTPUT]
#   BUILD_DIR   the Windows build folder (default: build-windows; bash
#               scripts/test-windows.sh makes it)
# Uses the build's Wine prefix, whose server it stops first and afterwards:
# Wine shows windows only in the display its server started with.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-build-windows}
program=$(realpath "$build/ui/win32/tarvo-bmp.exe")
output=$(realpath -m "${1:-docs/screenshot-windows.png}")
[ -f "$program" ] || { echo "no program $program: build it first (bash scripts/test-windows.sh)" >&2; exit 1; }
prefix=$(cmake -L -N "$build" | sed -n 's/^TARVO_WINE_PREFIX:PATH=//p')

bash scripts/install-deps.sh wine wine64 fonts-arphic-gbsn00lp xvfb xauth xdotool imagemagick

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  bash "$root/tests/windows/wine-prefix.sh" stop "$prefix"
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source scripts/x-server.sh

bash tests/windows/wine-prefix.sh stop "$prefix"
start_xvfb "$work/xvfb.log" || exit 1
export LC_ALL=C.UTF-8
bash tests/windows/wine-prefix.sh start "$prefix"

# Wine may run as the prefix's owner rather than this script's user.
chmod 755 "$work"
mkdir -m 777 "$work/pictures"
head -c $((293 * 60 * 4)) /dev/zero >"$work/pictures/logo.bin"
chmod 666 "$work/pictures/logo.bin"
cd "$work/pictures"
bash "$root/tests/windows/wine-run.sh" "$prefix" "$program" &
program_pid=$!
must_wait_for xdotool search --onlyvisible --name '^Tarvo'
window=$(xdotool search --onlyvisible --name '^Tarvo' | head -1)
for keys in "type logo.bin" "key Tab" "key Tab" "key space"; do
  xdotool windowfocus --sync "$window"
  # shellcheck disable=SC2086
  xdotool $keys
done
must_wait_for test -s logo.bmp
sleep 0.5  # the status label repainted
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "saved $output"
