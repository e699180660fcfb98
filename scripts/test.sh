#!/usr/bin/env bash
# Installs what is needed, builds tarvo-bmp and runs every test.
#   BUILD_DIR   build folder (default: build)
#   CMAKE_ARGS  extra arguments for the configure step
#   WINDOWS     1 (default): then also the Windows build and its tests under
#               Wine (scripts/test-windows.sh); 0: Linux only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build" ${CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

if [ "${WINDOWS:-1}" = 1 ]; then
  echo "=== the Windows build, its tests under Wine"
  bash scripts/test-windows.sh
fi
