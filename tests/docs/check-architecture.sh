#!/usr/bin/env bash
# Every file and folder docs/architecture.md names (a name in backticks with
# a "/" in it, or a file name with its extension) exists in the repository:
# the page cannot go on walking through code that has moved or gone.
#   check-architecture.sh REPOSITORY
set -euo pipefail
root=${1:?usage: check-architecture.sh REPOSITORY}
page=$root/docs/architecture.md
missing=0
checked=0
while IFS= read -r name; do
  case $name in
    */* | *.cpp | *.h | *.ui | *.py | *.sh | *.cmake | *.md) ;;
    *) continue ;;
  esac
  checked=$((checked + 1))
  if [ ! -e "$root/${name%/}" ]; then
    echo "docs/architecture.md names $name, which does not exist"
    missing=1
  fi
done < <(grep -o '`[^`]*`' "$page" | tr -d '`' | sort -u)
if [ "$checked" -eq 0 ]; then
  echo "found no names to check in $page"
  exit 1
fi
exit "$missing"
