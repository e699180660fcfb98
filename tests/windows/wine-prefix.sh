#!/usr/bin/env bash
# The Wine prefix that the Windows programs run in for their tests: made once
# (10-25 s, about 700 MB) and reused.
#   wine-prefix.sh start PREFIX   make it if missing; start its server and services
#   wine-prefix.sh stop PREFIX    stop them
# Started as root, Wine runs as the user nobody: Wine running as root writes
# read-only files, so the read-only cases could not be shown. The prefix's
# owner is the user Wine runs as (wine-run.sh reads it from there).
set -euo pipefail

# Whether the user nobody can enter the build folder `$1` and read what is
# built there (the cache stands for the rest).
nobody_reaches() {
  local probe=$1
  [ -e "$1/CMakeCache.txt" ] && probe=$1/CMakeCache.txt
  setpriv --reuid=nobody --regid=nogroup --clear-groups test -r "$probe" -a -x "$1"
}

# Sets the environment Wine runs in and `as_user`, the command that runs
# something as the prefix's user.
wine_environment() {
  prefix=$(realpath -m "$1")
  export WINEPREFIX=$prefix
  export WINEARCH=win64
  export WINEDEBUG=-all
  # no prompts for Mono or Gecko, no debugger on a crash
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  export HOME=$prefix/home
  unset XDG_RUNTIME_DIR
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    local owner
    if [ -d "$prefix" ]; then
      owner=$(stat -c %U "$prefix")
    elif nobody_reaches "$(dirname "$prefix")"; then
      owner=nobody
    else
      echo "wine-prefix: nobody cannot read $(dirname "$prefix"); Wine runs as root, and the" \
        "read-only cases will be skipped" >&2
      owner=root
    fi
    if [ "$owner" != root ]; then
      as_user=(setpriv --reuid="$owner" --regid="$(id -g "$owner")" --clear-groups)
    fi
  fi
}

start() {
  if [ ! -d "$prefix/drive_c" ]; then
    mkdir -p "$prefix/home"
    [ ${#as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$prefix"
    echo "wine-prefix: making $prefix" >&2
  fi
  # A server of its own that outlives each test, and the prefix's services
  # started now with their output away from the caller's pipes (or ctest
  # would wait for the services to end).
  if "${as_user[@]}" wineserver -p </dev/null >/dev/null 2>&1; then
    "${as_user[@]}" wine wineboot -i </dev/null >>"$prefix/home/wineboot.log" 2>&1
    # Wine has no SimSun: the window's font comes from a Song face of the same cells.
    "${as_user[@]}" wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v SimSun /t REG_SZ /d 'AR PL SungtiL GB' /f </dev/null >>"$prefix/home/wineboot.log" 2>&1
  fi
}

stop() {
  "${as_user[@]}" wineserver -k </dev/null >/dev/null 2>&1 || true
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  [ $# -eq 2 ] || { echo "usage: $0 start|stop PREFIX" >&2; exit 2; }
  wine_environment "$2"
  case $1 in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop PREFIX" >&2; exit 2 ;;
  esac
fi
