#!/usr/bin/env bash
# Checks that every relative link of Markdown texts, [text](target) or
# ![picture](target), points to a file or folder under ROOT; anchors
# (#heading) and addresses (https:, mailto:) are not files and are left be.
#   check-links.sh ROOT TEXT...
# Lists each dead link with its text's name and line, and exits 1 if any.
set -euo pipefail
root=$(realpath "$1")
shift
dead=0
for text in "$@"; do
  folder=$(dirname "$(realpath "$text")")
  while IFS=: read -r line link; do
    target=${link#*](}
    target=${target%)}
    target=${target%%#*}
    case $link in *"]("[a-zA-Z]*:*|*"](#"*) continue ;; esac
    [ -n "$target" ] || continue
    resolved=$(realpath -m "$folder/$target")
    if [ ! -e "$resolved" ] || [[ "$resolved/" != "$root"/* ]]; then
      echo "$(basename "$text"):$line: dead link to $target"
      dead=1
    fi
  done < <(grep -no '\]([^()[:space:]]*)' "$text" || true)
done
[ "$dead" -eq 0 ] && echo "every relative link of $* points to a file under $root"
exit "$dead"
