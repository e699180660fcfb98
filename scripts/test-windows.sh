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
# Server and services up before ctest, so that no test's pipes are held by them.
bash tests/windows/wine-prefix.sh start "$prefix"
trap 'bash tests/windows/wine-prefix.sh stop "$prefix"' EXIT
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

(cd "$build" && cpack -G ZIP)
