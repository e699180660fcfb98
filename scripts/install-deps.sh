#!/usr/bin/env bash
# Installs what building, running and testing tarvo-bmp needs, from Debian's
# packages. Safe to run again; needs root (or sudo).
#   bash scripts/install-deps.sh            the project's own packages
#   bash scripts/install-deps.sh PKG...     just these (the fuzz and bench scripts)
set -euo pipefail

packages=(
  # build and unit tests
  g++ cmake make libgtest-dev googletest
  # the window
  qt6-base-dev qt6-base-dev-tools
  # its 12-pixel Song face where SimSun is missing
  fonts-arphic-gbsn00lp
  # its tests: Qt's signal hook, an X server worked from the keyboard
  qt6-base-private-dev libx11-dev xvfb xauth xdotool
  # the Windows build and its tests under Wine
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
)

if (($#)); then
  packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
