#!/usr/bin/env bash
# The guides as the Windows zip carries them: installs the Windows build as
# cpack lays out the zip, then checks that each README text starts with a
# UTF-8 byte order mark (Notepad of older Windows 10 shows it as UTF-8 only
# then), ends its lines in CRLF, and links only to files the zip carries.
#   check-zip-texts.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(dirname "$0")
zip=$(mktemp -d)
trap 'rm -rf "$zip"' EXIT
cmake --install "$build" --prefix "$zip" >/dev/null

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
readmes=("$zip"/README*.txt)
[ -e "${readmes[0]}" ] || fail "the zip holds no README text"
for text in "${readmes[@]}"; do
  name=$(basename "$text")
  [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$name does not start with a UTF-8 byte order mark"
  ! grep -q $'[^\r]$' "$text" || fail "$name has lines that do not end in CRLF"
done
bash "$here/check-links.sh" "$zip" "${readmes[@]}" || failed=1
[ "$failed" -eq 0 ] && echo "PASS: $(cd "$zip" && echo README*.txt) as the zip carries them"
exit "$failed"
