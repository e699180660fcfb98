#!/usr/bin/env bash
# Installs the Debian package as a user would, on a fresh Debian 12 system,
# and checks that what it installs works. A minimal Debian 12 root
# (debootstrap --variant=minbase) gets
#   apt-get install --no-install-recommends ./tarvo-bmp_*.deb
# and then, inside it:
#  - every library the programs and Qt's X11 platform plugin need is there
#    before anything else is installed, so the package's dependencies bring
#    them all;
#  - tarvo-bmp-cli --help runs, and a raw pixel file makes the round trip
#    through add-header and remove-header unchanged;
#  - man tarvo-bmp-cli and man tarvo-bmp show their pages (man-db);
#  - the window comes up in Xvfb with its caption, converts a file typed into
#    its first field, and keeps running;
#  - with what the package recommends installed, under LANG=zh_CN.UTF-8 its
#    open-file dialog is captioned 打开 (Qt's own words in Chinese).
#
#   bash scripts/check-deb-install.sh        as root; a few minutes
#   BUILD_DIR        the build whose package is installed (default: build, as
#                    scripts/test.sh makes it); configured, built and packed
#                    (cpack -G DEB) first
#   TARVO_ROOT_BASE  where the pristine root is kept for the next run
#                    (default: /var/tmp/tarvo-bmp-bookworm-base)
# Exits 77 saying why where no root can be made: not root, no debootstrap
# and no way to install it, no network to the Debian mirror, no mounts.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "making a Debian root takes root (debootstrap, chroot, mount)"
command -v debootstrap >/dev/null || bash scripts/install-deps.sh debootstrap >/dev/null 2>&1 ||
  skip "no debootstrap, and it could not be installed"

# The package, from the usual build folder.
build=${BUILD_DIR:-build}
bash scripts/install-deps.sh build window
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
grep -q '^TARVO_BUILD_WINDOW:BOOL=ON' "$build/CMakeCache.txt" ||
  { echo "FAIL: $build is configured without the window (TARVO_BUILD_WINDOW=OFF)" >&2; exit 1; }

work=$(mktemp -d /var/tmp/tarvo-bmp-install.XXXXXX)
run=$work/root

# unmount_under DIR: every mount at or below DIR, the deepest first.
unmount_under() {
  local point
  awk -v dir="$1" '$2 == dir || index($2, dir "/") == 1 { print $2 }' /proc/self/mounts | sort -r |
    while read -r point; do umount "$point" 2>/dev/null || umount -l "$point"; done
}
# remove_tree DIR: DIR removed once nothing is mounted in it; never crosses
# into another file system, so a mount left behind cannot take the host's
# files with it.
remove_tree() {
  unmount_under "$1"
  if awk -v dir="$1" 'index($2, dir "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    echo "left $1 in place: something is still mounted in it" >&2
    return 0
  fi
  rm -rf --one-file-system "$1"
}
cleanup() {
  # Whatever still runs inside the root (a server, the window).
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$run" ] && kill -9 "${proc#/proc/}" 2>/dev/null
  done
  remove_tree "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack could not make the package" >&2; exit 1; }
package=$(find "$work/package" -maxdepth 1 -name 'tarvo-bmp_*.deb')
echo "package: $(basename "$package")"

# The pristine root, made once and kept; each run works in a copy of it.
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
base=${TARVO_ROOT_BASE:-/var/tmp/tarvo-bmp-bookworm-base}
if [ ! -x "$base/bin/bash" ]; then
  echo "making a minimal Debian 12 root in $base from $mirror (debootstrap, a few minutes)"
  remove_tree "$base.new"
  if ! timeout 1800 debootstrap --variant=minbase bookworm "$base.new" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 5 "$work/debootstrap.log"
    remove_tree "$base.new"
    skip "debootstrap could not make a Debian 12 root from $mirror (no network to the mirror?)"
  fi
  mv "$base.new" "$base"
fi
cp -a "$base" "$run"
# The host's way to Debian's packages.
if cp /etc/apt/sources.list.d/*.sources "$run/etc/apt/sources.list.d/" 2>/dev/null; then
  rm -f "$run/etc/apt/sources.list"
fi
cp /etc/apt/apt.conf.d/* "$run/etc/apt/apt.conf.d/" 2>/dev/null || true
cp /etc/resolv.conf "$run/etc/resolv.conf" 2>/dev/null || true
{ mount --rbind /dev "$run/dev" && mount --make-rslave "$run/dev" &&
  mount -t proc proc "$run/proc" && mount -t sysfs sys "$run/sys"; } 2>"$work/mount.log" ||
  skip "cannot mount /dev, /proc and /sys in the root: $(cat "$work/mount.log")"

cp "$package" "$run/root/"
cp scripts/x-server.sh "$run/root/x-server.sh"
cat >"$run/root/check.sh" <<'INSIDE'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
cd /root
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
apt_install() { apt-get install -y -qq --no-install-recommends "$@" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }; }

apt-get update -qq
package=$(ls tarvo-bmp_*.deb)
echo "=== apt-get install --no-install-recommends ./$package"
apt_install "./$package"
dpkg-query -W -f='${Package} ${Version} ${Status}\n' tarvo-bmp

echo "=== libraries, before anything else is installed"
plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' | head -1)
[ -n "$plugin" ] || fail "Qt's X11 platform plugin (libqxcb.so) is not installed"
missing=$(ldd /usr/bin/tarvo-bmp /usr/bin/tarvo-bmp-cli "$plugin" | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries the package's dependencies do not bring: $missing"
echo "tarvo-bmp, tarvo-bmp-cli and $plugin find every library"

echo "=== tarvo-bmp-cli"
tarvo-bmp-cli --help >help.txt
head -1 help.txt
grep -q '^Usage: tarvo-bmp-cli add-header' help.txt || fail "tarvo-bmp-cli --help printed no usage"
tarvo-bmp-cli --version
head -c $((293 * 60 * 4)) /dev/urandom >logo.bin
mkdir back
tarvo-bmp-cli add-header logo.bin
tarvo-bmp-cli remove-header --output-dir back logo.bmp
cmp logo.bin back/logo.bin || fail "add-header then remove-header changed the raw file"

echo "=== manual pages"
apt_install man-db
for page in tarvo-bmp-cli tarvo-bmp; do
  text=$(MANWIDTH=200 man -P cat "$page" 2>&1 | tr -s ' ') || fail "man $page: $text"
  grep -q "^ $page - " <<<"$text" || fail "man $page shows no NAME line: $text"
  echo "man $page: $(grep "^ $page - " <<<"$text")"
done
man -P cat tarvo-bmp-cli | grep -q -- '--recolour' || fail "man tarvo-bmp-cli does not list --recolour"

echo "=== the window in Xvfb"
apt_install xvfb xdotool
source /root/x-server.sh
start_xvfb /tmp/xvfb.log || fail "Xvfb did not start"
mkdir pictures
cp logo.bin pictures/
cd pictures
tarvo-bmp >/tmp/window.log 2>&1 &
window_pid=$!
trap 'kill "$window_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
TRIES=600 wait_for xdotool search --onlyvisible --pid "$window_pid" ||
  fail "no window within 60 s; the program said: $(cat /tmp/window.log)"
window=$(xdotool search --onlyvisible --pid "$window_pid" | head -1)
caption=$(xdotool getwindowname "$window")
echo "window $window: $caption"
[ "$caption" = "Tarvo固件美化辅助工具V0.1" ] || fail "the window's caption is '$caption'"
xdotool windowfocus --sync "$window"
xdotool type logo.bin
xdotool key Tab Tab space
TRIES=300 wait_for test -s logo.bmp || fail "typing logo.bin and pressing 加文件头 made no logo.bmp"
cmp -s logo.bmp ../logo.bmp || fail "the window's logo.bmp differs from the command line's"
sleep 3
kill -0 "$window_pid" 2>/dev/null || fail "the window ended on its own: $(cat /tmp/window.log)"
echo "the window converted logo.bin and still runs"
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true

echo "=== what the package recommends: Qt's own words in the system's language"
recommends=$(dpkg-query -W -f='${Recommends}' tarvo-bmp)
grep -qw qt6-translations-l10n <<<"$recommends" || fail "the package does not recommend qt6-translations-l10n: '$recommends'"
apt_install qt6-translations-l10n
LANG=zh_CN.UTF-8 tarvo-bmp >/tmp/window.log 2>&1 &
window_pid=$!
TRIES=600 wait_for xdotool search --onlyvisible --pid "$window_pid" ||
  fail "no window under LANG=zh_CN.UTF-8 within 60 s; the program said: $(cat /tmp/window.log)"
window=$(xdotool search --onlyvisible --pid "$window_pid" | head -1)
xdotool windowfocus --sync "$window"
xdotool key Tab space  # from the path field to "…"
two_windows() { [ "$(xdotool search --onlyvisible --pid "$window_pid" | wc -l)" -eq 2 ]; }
TRIES=300 wait_for two_windows || fail "the open-file dialog did not open"
dialog=$(xdotool search --onlyvisible --pid "$window_pid" | grep -vx "$window")
caption=$(xdotool getwindowname "$dialog")
echo "under LANG=zh_CN.UTF-8 the open-file dialog is captioned $caption"
[ "$caption" = "打开" ] || fail "the open-file dialog is captioned '$caption' under LANG=zh_CN.UTF-8"
INSIDE

echo "=== in the fresh root"
timeout 1200 chroot "$run" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  bash /root/check.sh </dev/null
echo "the package installs and works on a fresh Debian 12"
