#!/usr/bin/env bash
# Runs the dialog-language test program in an X server of its own (Xvfb)
# on Qt's X11 platform, once under LANG=zh_CN.UTF-8 and once under
# LANG=C.UTF-8, with nothing else naming a language.
#   dialog_language.sh TEST_PROGRAM
# Exits 77 (skipped, CTest's SKIP_RETURN_CODE) saying why where Xvfb is
# missing or the program skipped for want of Qt's translations.
set -euo pipefail
program=$1

skip() {
  echo "SKIP: $*"
  exit 77
}
command -v Xvfb >/dev/null || skip "no Xvfb to show the dialogs in (Debian: xvfb)"
command -v xdotool >/dev/null || skip "no xdotool to see that the X server serves clients (Debian: xdotool)"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../scripts/x-server.sh
source "$(dirname "$0")/../../scripts/x-server.sh"
start_xvfb "$work/xvfb.log" || { echo "FAIL: no X server to show the dialogs in" >&2; exit 1; }

skipped=""
for language in zh_CN.UTF-8 C.UTF-8; do
  echo "=== LANG=$language"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$language" QT_QPA_PLATFORM=xcb "$program" | tee "$work/out"
  status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || { echo "FAIL: under LANG=$language (exit $status)" >&2; exit 1; }
  if grep -q '^SKIP ' "$work/out"; then skipped+=" $language"; fi
done
[ -z "$skipped" ] || skip "under LANG=$skipped: see above"
echo "PASS"
