#!/usr/bin/env bash
# Installs what is needed, builds tarvo-bmp and starts its window. On a
# machine without a display it says so and shows how to run the window in a
# virtual X server instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build window
cmake -S . -B build -DTARVO_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"

window=$PWD/build/ui/tarvo-bmp
if [ -z "${DISPLAY:-}" ]; then
  cat <<MESSAGE

tarvo-bmp is built, but this machine has no display (DISPLAY is not set),
so its window cannot open here. To run it in a virtual X server instead (Debian's xvfb and xauth; install them with
bash scripts/install-deps.sh xvfb xauth):

  xvfb-run -a $window

(it stays open until stopped; scripts/screenshot.sh runs it that way and
saves a picture of the window). The command line works without a display:

  $PWD/build/cli/tarvo-bmp-cli --help
MESSAGE
  exit 1
fi
exec "$window"
