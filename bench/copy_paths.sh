#!/usr/bin/env bash
# Which way of copying is fastest, on the disk and on a tmpfs: cp against
# read/write in 1,024,000-byte blocks, copy_file_range and sendfile, each
# for a whole file and at add header's and remove header's offsets
# (bench/copy_paths.cpp). Prints a Markdown table a file system.
#
#   bash bench/copy_paths.sh     as root (or with sudo) on Debian 12
#
#   RUNS=11, WARMUP=2, BENCH_DIR (default build-bench/scratch), TMPFS_DIR
#   (default /dev/shm; empty: skip) as for bench/run.sh; MIB=256 file size
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source bench/timing.sh

runs=${RUNS:-11}
warmup=${WARMUP:-2}
mib=${MIB:-256}
scratch=${BENCH_DIR:-$repo/build-bench/scratch}
tmpfs_root=${TMPFS_DIR-/dev/shm}

bash scripts/install-deps.sh build
cmake -S . -B build-bench -DTARVO_BUILD_WINDOW=OFF -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target copy_paths >/dev/null
copy=$repo/build-bench/bench/copy_paths

commands=("cp|cp ../copy.in copy.out")
for method in ${METHODS:-read-write read-write-small mmap-write copy_file_range sendfile}; do
  for layout in whole to-54 from-54; do
    commands+=("$method, $layout|$copy $method $layout ../copy.in copy.out")
  done
done

# run_on FOLDER LABEL: makes the input there, times every command, prints the table
run_on() {
  local folder=$1 label=$2 i
  mkdir -p "$folder/copy-paths/out"
  head -c $((mib << 20)) /dev/urandom > "$folder/copy-paths/copy.in"
  rm -f "$folder/copy-paths/times".*
  (cd "$folder/copy-paths/out" && measure "$folder/copy-paths/times" 1 "${commands[@]}")
  echo
  echo "$label: $(file_system "$folder")"
  echo
  echo "| Copy of $mib MiB | Median | × cp |"
  echo "|---|---:|---:|"
  for ((i = 0; i < ${#commands[@]}; i++)); do
    awk -v name="${commands[i]%%|*}" -v t="$(median < "$folder/copy-paths/times.$i")" \
      -v r="$(ratio "$folder/copy-paths/times" $i)" 'BEGIN {printf "| %s | %.1f ms | %.2f |\n", name, t / 1000, r}'
  done
  rm -rf "$folder/copy-paths"
}

echo "Machine: $(machine). Load average (1, 5, 15 min) at the start: $(load_average)."
echo "Median of $runs runs after $warmup warm-up rounds, commands alternating; × cp: median of the ratios to cp in the same round."
mkdir -p "$scratch"
run_on "$scratch" "Disk"
if [ -n "$tmpfs_root" ] && [ "$(df --output=fstype "$tmpfs_root" | tail -1)" = tmpfs ]; then
  tmpfs=$(mktemp -d "$tmpfs_root/tarvo-copy.XXXXXX")
  trap 'rm -rf "$tmpfs"' EXIT
  run_on "$tmpfs" "tmpfs"
fi
echo
echo "Load average at the end: $(load_average)."
