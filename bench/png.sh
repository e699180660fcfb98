#!/usr/bin/env bash
# Times add header to PNG and remove header from PNG on the 8192 x 8192
# picture (256 MiB raw), side by side in the same rounds with ImageMagick's
# convert and Pillow doing the same jobs on the same pixels, on the disk and
# on a tmpfs; prints each command's median time, its peak resident memory
# and the PNG sizes, then checks the targets.
#
#   bash bench/png.sh            as root (or with sudo) on Debian 12
#
#   RUNS=5           timed runs of each command, after WARMUP untimed rounds
#   WARMUP=1
#   WIDTH, HEIGHT    the picture's size (default 8192 x 8192)
#   BENCH_DIR=...    scratch folder (default build-bench/png, about 2 GiB)
#   TMPFS_DIR=...    a tmpfs for the second table (default /dev/shm, about
#                    1.5 GiB of memory); empty: skip
#
# The picture is bench/run.sh's: bands of random detail (which no PNG
# filter or deflate can shrink) alternating with a flat background. The RGB
# case is the same picture with every fourth byte 00, which add header
# writes as an RGB PNG; remove header takes the fourth bytes back from the
# export at the output name, as a user's earlier export.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source bench/timing.sh

runs=${RUNS:-5}
warmup=${WARMUP:-1}
width=${WIDTH:-8192} height=${HEIGHT:-8192}
scratch=${BENCH_DIR:-$repo/build-bench/png}
tmpfs_root=${TMPFS_DIR-/dev/shm}
python=/usr/bin/python3  # Debian's, with python3-pil

bash scripts/install-deps.sh build time imagemagick python3-pil
cmake -S . -B build-bench -DTARVO_BUILD_WINDOW=OFF -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target tarvo-bmp-cli >/dev/null
cli=$repo/build-bench/cli/tarvo-bmp-cli
pillow="$python $repo/bench/pillow_png.py"

# --- the pictures ------------------------------------------------------------
export LC_ALL=C
size=$((width * height * 4))
mkdir -p "$scratch"
cd "$scratch"
rm -rf out exports
mkdir out exports
banded_picture $size big.bin
# The same pixels with every fourth byte 00: an RGB PNG, and its export.
$python -c "
pixels = bytearray(open('big.bin', 'rb').read())
pixels[3::4] = bytes(len(pixels) // 4)
open('rgb.bin', 'wb').write(pixels)"
(cd out && "$cli" add-header --format png --width "$width" --height "$height" ../big.bin >/dev/null && mv big.png ../rgba.png)
(cd out && "$cli" add-header --format png --width "$width" --height "$height" ../rgb.bin >/dev/null && mv rgb.png ..)
cp rgb.bin exports/rgb.bin

# --- the commands ------------------------------------------------------------
# name|command run in out/ (the files are in ..); cp first, as a yardstick.
commands=(
  "cp of the raw file|cp ../big.bin copy.bin"
  "add header --format png|$cli add-header --format png --width $width --height $height ../big.bin"
  "Pillow: frombuffer(...).save(...)|$pillow to-png $width $height ../big.bin pillow.png"
  "ImageMagick convert to PNG|convert -size ${width}x$height -depth 8 bgra:../big.bin im.png"
  "remove header, RGBA PNG|$cli remove-header ../rgba.png"
  "Pillow: open(...).tobytes(), RGBA|$pillow to-raw ../rgba.png pillow.bin"
  "ImageMagick convert from PNG, RGBA|convert ../rgba.png -depth 8 bgra:im.bin"
  "remove header, RGB PNG with its export|$cli remove-header --output-dir ../exports ../rgb.png"
  "Pillow: open(...).tobytes(), RGB|$pillow to-raw ../rgb.png pillow.bin"
  "ImageMagick convert from PNG, RGB|convert ../rgb.png -depth 8 bgra:im.bin"
)

tmpfs=""
if [ -n "$tmpfs_root" ] && [ "$(df --output=fstype "$tmpfs_root" 2>/dev/null | tail -1)" = tmpfs ]; then
  tmpfs=$(mktemp -d "$tmpfs_root/tarvo-png-bench.XXXXXX")
  trap 'rm -rf "$tmpfs"' EXIT
  cp big.bin rgba.png rgb.png "$tmpfs/"
  mkdir "$tmpfs/out" "$tmpfs/exports"
  cp rgb.bin "$tmpfs/exports/"
fi

# --- measuring ---------------------------------------------------------------
sync
times=$scratch/times
rm -rf "$times"
mkdir "$times"
load_before=$(load_average)
echo "timing: $runs runs of each command after $warmup warm-up rounds" >&2
(cd out && measure "$times/disk" 1 "${commands[@]}")
[ -z "$tmpfs" ] || (cd "$tmpfs/out" && measure "$times/tmpfs" 1 "${commands[@]}")
load_after=$(load_average)

# The PNG each writer makes of the same pixels.
(cd out && rm -f ./* && ${commands[1]#*|} >/dev/null && ${commands[2]#*|} && ${commands[3]#*|})
png_size() { stat -c %s "out/$1"; }
ours=$(png_size big.png) pillow_png=$(png_size pillow.png) magick_png=$(png_size im.png)
# Every remove header gave its picture's raw file back.
(cd out && ${commands[4]#*|} >/dev/null) && cmp -s out/rgba.bin big.bin || { echo "rgba.png did not give big.bin back" >&2; exit 1; }
cmp -s exports/rgb.bin rgb.bin || { echo "rgb.png did not give rgb.bin back" >&2; exit 1; }

declare -A median_ms rss_mib
# table TIMES FOLDER: a row a command; fills median_ms and rss_mib
table() {
  local i name
  printf '| Command | Median | Peak memory |\n|---|---:|---:|\n'
  for ((i = 0; i < ${#commands[@]}; i++)); do
    name=${commands[i]%%|*}
    median_ms[$1.$i]=$(median < "$1.$i" | awk '{printf "%.0f", $1 / 1000}')
    rss_mib[$1.$i]=$( (cd "$2" && peak_rss "${commands[i]#*|}") | awk '{printf "%.1f", $1 / 1024}')
    printf '| %s | %s ms | %s MiB |\n' "$name" "${median_ms[$1.$i]}" "${rss_mib[$1.$i]}"
  done
}
# faster TIMES OURS OTHERS...: "met" when command OURS is faster than each
faster() {
  local table=$1 ours=$2 other verdict=met
  shift 2
  for other; do
    ((${median_ms[$table.$ours]} < ${median_ms[$table.$other]})) || verdict=MISSED
  done
  echo $verdict
}
targets() {
  local t=$1 memory=met i
  for i in 1 4 7; do
    awk -v m="${rss_mib[$t.$i]}" 'BEGIN {exit !(m > 16)}' && memory=MISSED
  done
  echo "- add header to PNG faster than Pillow and ImageMagick: $(faster "$t" 1 2 3);" \
    "remove header from the RGBA PNG: $(faster "$t" 4 5 6); from the RGB PNG with its export: $(faster "$t" 7 8 9);" \
    "peak memory of the three ≤ 16 MiB: $memory"
}

{
  echo "Machine: $(machine)."
  echo "Load average (1, 5, 15 min): $load_before before, $load_after after timing."
  echo "Picture: $width × $height, $size bytes raw. Median of $runs runs after $warmup warm-up rounds, commands alternating."
  echo
  echo "On the disk ($(file_system "$scratch")):"
  echo
  table "$times/disk" "$scratch/out"
  if [ -n "$tmpfs" ]; then
    echo
    echo "On a tmpfs ($tmpfs_root):"
    echo
    table "$times/tmpfs" "$tmpfs/out"
  fi
  echo
  echo "| PNG of the same pixels | Bytes |"
  echo "|---|---:|"
  echo "| add header --format png | $ours |"
  echo "| Pillow's default | $pillow_png |"
  echo "| ImageMagick's default | $magick_png |"
  echo
  echo "Targets:"
  echo "- disk: $(targets "$times/disk" | sed 's/^- //')"
  [ -z "$tmpfs" ] || echo "- tmpfs: $(targets "$times/tmpfs" | sed 's/^- //')"
  awk -v o="$ours" -v p="$pillow_png" 'BEGIN {printf "- the PNG no larger than Pillow'"'"'s: %s (%+.2f %%)\n", o <= p ? "met" : "MISSED", (o - p) * 100 / p}'
  echo "- both PNGs gave their raw files back, byte for byte"
} | tee "$scratch/results.md"
