#!/usr/bin/env bash
# Times tarvo-bmp-cli against cp on the same files and prints a Markdown
# table: median wall time of each command, its ratio to cp's median, and its
# peak resident memory (/usr/bin/time -v).
#
#   bash bench/run.sh            as root (or with sudo) on Debian 12
#
#   RUNS=21        timed runs of each command, after WARMUP untimed ones
#   WARMUP=2
#   BENCH_DIR=...  scratch folder for the test files (default build-bench/scratch,
#                  on the same disk as the checkout; needs about 1.3 GiB)
#
# Commands run in rounds, each round one run of every command in an order
# rotated from round to round, so that drifts of the machine (cache, disk
# write-back, frequency) fall on all of them alike. Before each run the
# previous output is deleted and the disk synced, outside the timed span.
# Every output lands in the page cache, not on the platter, as it does for
# a user who converts and then opens the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

runs=${RUNS:-21}
warmup=${WARMUP:-2}
scratch=${BENCH_DIR:-$repo/build-bench/scratch}

# --- tools: a compiler to build, /usr/bin/time to measure memory -----------
packages=(g++ cmake make time)
bash scripts/install-deps.sh "${packages[@]}"

# The build users get from scripts/run.sh: the project's default build type.
cmake -S . -B build-bench -DTARVO_BUILD_WINDOW=OFF -DTARVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target tarvo-bmp-cli >/dev/null
cli=$repo/build-bench/cli/tarvo-bmp-cli

# --- test files ------------------------------------------------------------
# 8192 x 8192 pixels = 256 MiB. Like an interface picture, half of it is a
# flat background in the colour that --recolour replaces (FE FE FE), half
# is detail (random bytes), in alternating 512 KiB bands.
export LC_ALL=C
width=8192 height=8192
small_width=293 small_height=60
mkdir -p "$scratch/out"
cd "$scratch"
if [ ! -f big.bin ] || [ "$(stat -c %s big.bin)" -ne $((width * height * 4)) ]; then
  echo "making the 256 MiB test picture in $scratch" >&2
  head -c 524288 /dev/urandom > band.detail
  head -c 524288 < <(yes $'\xfe\xfe\xfe\xff' | tr -d '\n') > band.background
  for ((i = 0; i < width * height * 4 / 1048576; i++)); do cat band.detail band.background; done > big.bin
  rm band.detail band.background
fi
head -c $((small_width * small_height * 4)) big.bin > small.bin
rm -f out/*
(cd out && "$cli" add-header --width $width --height $height ../big.bin >/dev/null && mv big.bmp ../big.bmp)
(cd out && "$cli" add-header --width $small_width --height $small_height ../small.bin >/dev/null &&
  mv small.bmp ../small.bmp)

# --- the commands ----------------------------------------------------------
# name|command run in out/ (the files are in ..)
big_commands=(
  "cp|cp ../big.bin copy.bin"
  "dd bs=1024000 (read/write copy)|dd if=../big.bin of=copy.bin bs=1024000 status=none"
  "add header|$cli add-header --width $width --height $height ../big.bin"
  "remove header|$cli remove-header ../big.bmp"
  "remove header --recolour|$cli remove-header --recolour ../big.bmp"
)
small_commands=(
  "cp|cp ../small.bin copy.bin"
  "add header|$cli add-header --width $small_width --height $small_height ../small.bin"
  "remove header --recolour|$cli remove-header --recolour ../small.bmp"
)
# The same raw -> BMP job done by other tools, where they are installed.
if command -v convert >/dev/null; then
  big_commands+=("ImageMagick convert|convert -size ${width}x$height -depth 8 bgra:../big.bin im.bmp")
  small_commands+=("ImageMagick convert|convert -size ${small_width}x$small_height -depth 8 bgra:../small.bin im.bmp")
fi
if command -v ffmpeg >/dev/null; then
  big_commands+=("ffmpeg|ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s ${width}x$height -i ../big.bin ff.bmp")
  small_commands+=("ffmpeg|ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s ${small_width}x$small_height -i ../small.bin ff.bmp")
fi
# A 293 x 60 conversion takes about a millisecond, mostly process start-up:
# each of its samples times this many runs in a row.
small_batch=100

# --- measuring ------------------------------------------------------------
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
now_us() { echo "${EPOCHREALTIME/./}"; }

# measure TABLE BATCH COMMANDS...: fills times_<i> files with one sample a line
measure() {
  local table=$1 batch=$2
  shift 2
  local commands=("$@") count=$# round i k start end
  for ((round = -warmup; round < runs; round++)); do
    for ((k = 0; k < count; k++)); do
      i=$(((k + round + warmup) % count))
      rm -f ./*
      sync
      start=$(now_us)
      for ((b = 0; b < batch; b++)); do
        ${commands[i]#*|} >/dev/null 2>&1 || { echo "failed: ${commands[i]#*|}" >&2; exit 1; }
      done
      end=$(now_us)
      ((round < 0)) || echo $(((end - start) / batch)) >> "../times.$table.$i"
    done
  done
}

# peak_rss COMMAND: the peak resident memory of one run, in KiB
peak_rss() {
  rm -f ./*
  /usr/bin/time -v $1 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'
}

report() {
  local table=$1 title=$2
  shift 2
  local commands=("$@") i base median_us
  base=$(median < "../times.$table.0")
  echo
  echo "$title"
  echo
  echo "| Command | Median | × cp | Peak memory |"
  echo "|---|---:|---:|---:|"
  for ((i = 0; i < ${#commands[@]}; i++)); do
    median_us=$(median < "../times.$table.$i")
    awk -v name="${commands[i]%%|*}" -v t="$median_us" -v b="$base" -v rss="$(peak_rss "${commands[i]#*|}")" \
      'BEGIN {printf "| %s | %.1f ms | %.2f | %.1f MiB |\n", name, t / 1000, t / b, rss / 1024}'
  done
}

cd out
rm -f ../times.*
echo "timing: $runs runs of each command after $warmup warm-up rounds" >&2
measure big 1 "${big_commands[@]}"
measure small $small_batch "${small_commands[@]}"

disk_device=$(df --output=source "$scratch" | tail -1)
disk_type=$(df --output=fstype "$scratch" | tail -1)
disk_name=$(lsblk -no pkname "$disk_device" 2>/dev/null | head -1)
disk_name=${disk_name:-$(basename "$disk_device")}
rotational=$(cat "/sys/block/$disk_name/queue/rotational" 2>/dev/null || echo "?")
{
  echo "Machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
    "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo) RAM;" \
    "disk $disk_device ($disk_type, rotational=$rotational); $(uname -sr)."
  echo "Median of $runs runs after $warmup warm-up rounds, commands alternating."
  report big "256 MiB picture (8192 × 8192):" "${big_commands[@]}"
  report small "Typical picture (293 × 60, 70,320 bytes; each run is one process start):" "${small_commands[@]}"
} | tee ../results.md

# --- targets ---------------------------------------------------------------
awk -F'|' '
  function num(s) { gsub(/[^0-9.]/, "", s); return s + 0 }
  /^256 MiB/ { big = 1 } /^Typical/ { big = 0 }
  big && $2 ~ /^ add header $/ { add = num($4) }
  big && $2 ~ /recolour/ { recolour = num($4) }
  $2 ~ /^ (add|remove) header/ && num($5) > rss { rss = num($5) }
  END {
    printf "\nTargets: add header %.2f × cp (≤ 1.15) %s; remove header with recolouring %.2f × cp (≤ 1.3) %s; peak memory %.1f MiB (≤ 8) %s\n",
      add, add <= 1.15 ? "met" : "MISSED", recolour, recolour <= 1.3 ? "met" : "MISSED", rss, rss <= 8 ? "met" : "MISSED"
  }' ../results.md | tee -a ../results.md
