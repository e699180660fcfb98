#!/usr/bin/env bash
# Takes the README's picture of the window, docs/screenshot.png: tarvo-bmp
# started in a virtual X server (Xvfb, no window manager, so the picture is
# the window's inside without a frame), a raw pixel file typed into the first
# field and converted, the window captured with ImageMagick's import.
#   scripts/screenshot.sh [PROGRAM [OUTPUT]]
# PROGRAM defaults to build/ui/tarvo-bmp (bash scripts/run.sh builds it).
# Installs ImageMagick when it is missing (root or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/ui/tarvo-bmp}")
output=$(realpath -m "${2:-docs/screenshot.png}")
[ -x "$program" ] || { echo "no program $program: build it first (bash scripts/run.sh)" >&2; exit 1; }

bash scripts/install-deps.sh window xvfb xdotool
command -v import >/dev/null || bash scripts/install-deps.sh imagemagick

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source scripts/x-server.sh

start_xvfb "$work/xvfb.log" || exit 1
export HOME="$work/home" LANG=C.UTF-8
mkdir -p "$HOME" "$work/pictures"
head -c $((293 * 60 * 4)) /dev/zero >"$work/pictures/logo.bin"

cd "$work/pictures"
"$program" &
program_pid=$!
must_wait_for xdotool search --onlyvisible --pid "$program_pid"
window=$(xdotool search --onlyvisible --pid "$program_pid" | head -1)
xdotool windowfocus --sync "$window"
xdotool type "logo.bin"
xdotool key Tab Tab space
must_wait_for test -s logo.bmp
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "saved $output"
