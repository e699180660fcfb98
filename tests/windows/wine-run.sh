#!/usr/bin/env bash
# Runs a Windows program under Wine in the tests' prefix (CTest's emulator
# for the Windows build):  wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# Makes the prefix and starts its server first when that has not been done.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# shellcheck source=wine-prefix.sh
source "$here/wine-prefix.sh"
wine_environment "$1"
shift
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
start
flock -u 9
exec 9>&-
exec "${as_user[@]}" wine "$@"
