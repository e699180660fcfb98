#!/usr/bin/env bash
# Makes the Debian package of a build as `cpack -G DEB` does, in a scratch
# folder of its own (so the build folder and tests running beside it are left
# alone), and checks it the way Debian's tools do: lintian must print no
# error (E:) or warning (W:) line, the desktop entry must pass
# desktop-file-validate, every README of the project's root must be in the
# package's documentation with no dead link, and LICENSE as it stands.
#   check-package.sh BUILD_DIR SOURCE_DIR
# Exits 77 (skipped, CTest's SKIP_RETURN_CODE) saying why where a tool is
# missing or the build made no manual page for the command line.
set -euo pipefail
build=$1
source=$2

skip() {
  echo "SKIP: $*"
  exit 77
}
command -v lintian >/dev/null || skip "no lintian to check the package with (Debian: lintian)"
command -v desktop-file-validate >/dev/null ||
  skip "no desktop-file-validate to check the desktop entry with (Debian: desktop-file-utils)"
command -v dpkg-deb >/dev/null || skip "no dpkg-deb to make the package with (Debian: dpkg)"
# Without help2man the build goes on without the command line's manual page,
# and lintian would rightly warn about the missing page.
[ -f "$build/packaging/debian/tarvo-bmp-cli.1.gz" ] ||
  skip "the build made no manual page for tarvo-bmp-cli: no help2man at configure time (Debian: help2man)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack could not make the package"; exit 1; }
package=$(find "$work" -maxdepth 1 -name 'tarvo-bmp_*.deb')
[ -f "$package" ] || { cat "$work/cpack.log"; echo "FAIL: no package in $work"; exit 1; }

failed=0
echo "=== lintian $(basename "$package")"
# --fail-on: a non-zero exit for any error or warning, and for a lintian
# that could not check the package at all.
if lintian --fail-on error,warning "$package" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
else
  cat "$work/lintian.log"
  echo "FAIL: lintian reports errors or warnings, or could not check the package:"
  grep '^[EW]: ' "$work/lintian.log" || true
  failed=1
fi

dpkg-deb -x "$package" "$work/root"
echo "=== desktop-file-validate"
entry=$work/root/usr/share/applications/tarvo-bmp.desktop
if [ ! -f "$entry" ]; then
  echo "FAIL: the package has no desktop entry"
  failed=1
else
  # Hints (such as two main categories) are advice; errors and warnings fail.
  report=$(desktop-file-validate "$entry" 2>&1) && status=0 || status=$?
  echo "${report:-(no remarks)}"
  if [ "$status" -ne 0 ] || grep -q ': \(error\|warning\): ' <<<"$report"; then
    echo "FAIL: desktop-file-validate rejects the desktop entry"
    failed=1
  fi
fi

echo "=== documentation"
# Each README as the package ships it: its links to the window's picture and
# to the other texts resolve there, the others keep their text alone.
doc=$work/root/usr/share/doc/tarvo-bmp
shipped=()
for readme in "$source"/README*.md; do
  name=$(basename "$readme")
  if [ -s "$doc/$name" ]; then
    shipped+=("$doc/$name")
  else
    echo "FAIL: $name is not in /usr/share/doc/tarvo-bmp"
    failed=1
  fi
done
((${#shipped[@]} == 0)) || bash "$source/tests/guides/check-links.sh" "$doc" "${shipped[@]}" || failed=1
grep -q '](docs/screenshot.png)' "$doc/README.md" || {
  echo "FAIL: the shipped README.md no longer shows the window's picture"
  failed=1
}
if cmp -s "$source/LICENSE" "$doc/LICENSE"; then
  echo "LICENSE: shipped"
else
  echo "FAIL: LICENSE is not in /usr/share/doc/tarvo-bmp as it stands in the source"
  failed=1
fi
exit $failed
