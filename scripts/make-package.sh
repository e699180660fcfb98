#!/usr/bin/env bash
# Makes a package of tarvo-bmp from this checkout, without the tests:
#   bash scripts/make-package.sh deb   build-deb/tarvo-bmp_<version>_amd64.deb, for Debian 12 and Ubuntu
#   bash scripts/make-package.sh zip   build-zip/tarvo-bmp-<version>-win64.zip, for 64-bit Windows 10 and 11
# Installs what building it needs from Debian's packages first (as root, or
# through sudo). The packages are those that scripts/test.sh checks.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  deb)
    bash scripts/install-deps.sh build window
    cmake -S . -B build-deb -DTARVO_BUILD_TESTS=OFF
    cmake --build build-deb -j"$(nproc)"
    (cd build-deb && cpack -G DEB)
    ls build-deb/tarvo-bmp_*.deb
    ;;
  zip)
    # The cross compiler, zlib built for it, and Python for the window's control table.
    bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev python3
    cmake -S . -B build-zip --toolchain cmake/mingw-w64-x86_64.cmake -DTARVO_BUILD_TESTS=OFF
    cmake --build build-zip -j"$(nproc)"
    (cd build-zip && cpack -G ZIP)
    ls build-zip/tarvo-bmp-*-win64.zip
    ;;
  *)
    echo "usage: bash scripts/make-package.sh deb|zip" >&2
    exit 2
    ;;
esac
