#!/usr/bin/env bash
# Cross-compiles tarvo-bmp for 64-bit Windows with mingw-w64, runs the
# Windows tests under Wine and makes the zip package.
#   BUILD_DIR   build folder (default: build-windows)
# The tests' Wine prefix (build folder/wine-prefix) is made on the first run
# and reused; its server runs only while the tests do.
set -euo pipefail
cd "$(dirname "$0")/.."

# Started as root, the tests run Wine as the unprivileged user nobody (Wine
# as root writes read-only files, so the read-only cases could not show),
# who must read the sources and the build. A checkout nobody cannot reach,
# such as a clone under /root as CI makes, is copied for the run to a folder
# nobody can read, and the tests run there.
if [ "$(id -u)" -eq 0 ] && [ -z "${TARVO_WINDOWS_COPY:-}" ] &&
  ! setpriv --reuid=nobody --regid=nogroup --clear-groups test -r "$PWD/README.md" 2>/dev/null; then
  copy=/var/tmp/tarvo-bmp-windows
  echo "test-windows: nobody cannot read $PWD; the Windows tests run from a copy in $copy"
  mkdir -p "$copy"
  find "$copy" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$copy"
  chmod -R a+rX "$copy"
  TARVO_WINDOWS_COPY=1 exec bash "$copy/scripts/test-windows.sh"
fi
bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev python3 wine wine64 \
  fonts-arphic-gbsn00lp \
  xvfb xauth xdotool
build=${BUILD_DIR:-build-windows}
cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake
cmake --build "$build" -j"$(nproc)"

prefix=$(cmake -L -N "$build" | sed -n 's/^TARVO_WINE_PREFIX:PATH=//p')
# The window's test shows tarvo-bmp.exe in an X server of its own. Wine's
# desktop keeps the display it finds when the prefix's server starts, so the
# server comes up after Xvfb, in its display.
source scripts/x-server.sh
xvfb_pid=
stop() {
  bash tests/windows/wine-prefix.sh stop "$prefix"
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
if command -v Xvfb >/dev/null && ! start_xvfb "$build/xvfb.log"; then
  echo "test-windows: no X server, so the window's end-to-end test will be skipped" >&2
  unset DISPLAY
fi
# Server and services up before ctest, so that no test's pipes are held by them.
bash tests/windows/wine-prefix.sh start "$prefix"
# A Wine process now and then ends at its start, before the program runs
# (no output at all, a tenth of a second): a test that fails is run once
# more, and its first failure stays in the log above the rerun.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --repeat until-pass:2

(cd "$build" && cpack -G ZIP)
