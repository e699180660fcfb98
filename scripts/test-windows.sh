#!/usr/bin/env bash
# Cross-compiles tarvo-bmp for 64-bit Windows with mingw-w64, runs the
# Windows tests under Wine and makes the zip package.
#   BUILD_DIR   build folder (default: build-windows)
# The tests' Wine prefix (build folder/wine-prefix) is made on the first run
# and reused; its server runs only while the tests do.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools python3 wine wine64 fonts-arphic-gbsn00lp \
  xvfb xauth xdotool
build=${BUILD_DIR:-build-windows}
cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake
cmake --build "$build" -j"$(nproc)"

prefix=$(cmake -L -N "$build" | sed -n 's/^TARVO_WINE_PREFIX:PATH=//p')
# The window's test shows tarvo-bmp.exe in an X server of its own. Wine's
# desktop keeps the display it finds when the prefix's server starts, so the
# server comes up after Xvfb, in its display. (A display away from the low
# numbers that sessions and other runs take; Xvfb names it once ready.)
xvfb_pid=
stop() {
  bash tests/windows/wine-prefix.sh stop "$prefix"
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
if command -v Xvfb >/dev/null; then
  ready=$(mktemp -u)
  for attempt in $(seq 10); do
    display=$((100 + RANDOM % 900))
    [ -e "/tmp/.X$display-lock" ] && continue
    rm -f "$ready"
    mkfifo "$ready"
    Xvfb ":$display" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" 2>/dev/null &
    xvfb_pid=$!
    if read -r _ <"$ready"; then
      export DISPLAY=":$display"
      break
    fi
    xvfb_pid=
  done
  rm -f "$ready"
fi
# Server and services up before ctest, so that no test's pipes are held by them.
bash tests/windows/wine-prefix.sh start "$prefix"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

(cd "$build" && cpack -G ZIP)
