#!/usr/bin/env bash
# Installs what building, running and testing tarvo-bmp needs, from Debian's
# packages. Safe to run again; needs root (or sudo).
#   bash scripts/install-deps.sh              every group below
#   bash scripts/install-deps.sh build window  just these groups (scripts/run.sh)
#   bash scripts/install-deps.sh PKG...        just these packages (the fuzz script)
# Groups and package names may be mixed.
set -euo pipefail

# Compiling the core and the command line (zlib inflates PNG pixels);
# help2man makes the command line's manual page from its --help, Python the
# READMEs as the package ships them (packaging/shipped-text.py).
build=(g++ cmake make help2man zlib1g-dev python3)
# The window: Qt, its own words (the file dialog's, the error box's button)
# in the system's language, and its 12-pixel Song face where SimSun is missing.
window=(qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-arphic-gbsn00lp)
# The tests: GoogleTest; Qt's signal hook (private API); the end-to-end run of
# the window in an X server worked from the keyboard (xauth for xvfb-run,
# which the README suggests); Debian's checks of the package and its desktop
# entry.
test=(libgtest-dev googletest qt6-base-private-dev libx11-dev xvfb xauth xdotool lintian desktop-file-utils)
# The size guess's corpus (tests/fixtures/size-corpus/make-corpus.py): Python
# with Pillow, ImageMagick's patterns, librsvg for scalable icons, fonts for
# the drawn screens, and the packages whose pictures it is made of.
corpus=(python3 python3-pil imagemagick librsvg2-bin fonts-dejavu-core fonts-arphic-gbsn00lp tango-icon-theme
  adwaita-icon-theme mate-backgrounds libgtk-3-doc octave-doc sphinx-doc frozen-bubble-data pingus-data lbreakout2-data
  teeworlds-data tecnoballz-data berusky-data)
# The Windows build and its tests under Wine (scripts/test-windows.sh): the
# cross compiler, zlib built for it (linked in whole), Wine, and Python for
# the window's table from Main.ui.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev python3 wine wine64)

(($#)) || set -- build window test corpus windows
packages=()
for name in "$@"; do
  case $name in
    build) packages+=("${build[@]}") ;;
    window) packages+=("${window[@]}") ;;
    test) packages+=("${test[@]}") ;;
    corpus) packages+=("${corpus[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *) packages+=("$name") ;;
  esac
done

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
