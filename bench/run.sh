#!/usr/bin/env bash
# Times tarvo-bmp-cli against cp on the same files and prints Markdown
# tables: median wall time of each command, the median of its ratios to cp
# (each run against cp's run in the same round) and its peak resident memory
# (/usr/bin/time -v); then checks the targets on each file system, and
# times recolouring in memory against memcpy.
#
#   bash bench/run.sh            as root (or with sudo) on Debian 12
#
#   RUNS=21          timed runs of each command, after WARMUP untimed rounds
#   WARMUP=2
#   OTHER_RUNS=5     timed runs of ImageMagick and ffmpeg, which take seconds
#   BENCH_DIR=...    scratch folder for the test files (default
#                    build-bench/scratch, on the same disk as the checkout;
#                    needs about 1.6 GiB)
#   TMPFS_DIR=...    a tmpfs where the 256 MiB cases run again (default
#                    /dev/shm; needs about 1.3 GiB of memory); empty: skip
#
# Each input is read into the page cache just before its run, and every
# output lands there, not on the platter, as for a user who saves a picture,
# converts it and opens the result. The machine's load average
# is printed with the figures: other work on it makes them noisy.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source bench/timing.sh

runs=${RUNS:-21}
warmup=${WARMUP:-2}
other_runs=${OTHER_RUNS:-5}
scratch=${BENCH_DIR:-$repo/build-bench/scratch}
tmpfs_root=${TMPFS_DIR-/dev/shm}

# --- tools: what the build needs, /usr/bin/time to measure memory ----------
bash scripts/install-deps.sh build time

# The build users get from scripts/run.sh: the project's default build type.
cmake -S . -B build-bench -DTARVO_BUILD_WINDOW=OFF -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target tarvo-bmp-cli recolour_speed make_picture size_guess_speed >/dev/null
cli=$repo/build-bench/cli/tarvo-bmp-cli
tools=$repo/build-bench/bench

# --- test files ------------------------------------------------------------
# 8192 x 8192 pixels = 256 MiB each:
# - big: like an interface picture, half of it a flat background in the
#   colour that --recolour replaces (FE FE FE), half detail (random bytes),
#   in alternating 512 KiB bands;
# - scattered: random detail with 10 % of the pixels FE FE FE at random,
#   which no branch predictor can learn;
# - editors: the big picture as image editors save it (ImageMagick's
#   layout): a 124-byte header, rows bottom to top, no trailer;
# - paint: its colours as Paint and Qt-based editors save them: 24 bits,
#   rows bottom to top; converted with big.bin, the export it replaces, at
#   the output name (exports/paint.bin), whose fourth bytes it takes.
export LC_ALL=C
width=8192 height=8192
size=$((width * height * 4))
small_width=293 small_height=60
mkdir -p "$scratch/out"
cd "$scratch"
if [ ! -f big.bin ] || [ "$(stat -c %s big.bin)" -ne $size ]; then
  echo "making the 256 MiB test pictures in $scratch" >&2
  banded_picture $size big.bin
  rm -f editors.bmp
fi
if [ ! -f scattered.bmp ] || [ "$(stat -c %s scattered.bmp)" -ne $((size + 56)) ]; then
  "$tools/make_picture" scattered $width $height 10 scattered.bin
  (cd out && "$cli" add-header --width $width --height $height ../scattered.bin >/dev/null &&
    mv scattered.bmp ..)
  rm scattered.bin
fi
"$tools/size_guess_speed" $width $height screen.bin 1 >/dev/null
[ -f editors.bmp ] || "$tools/make_picture" editors-bmp $width $height big.bin editors.bmp
[ -f paint.bmp ] || "$tools/make_picture" paint-bmp $width $height big.bin paint.bmp
# Written afresh for every run of the script, as a user's picture is just
# before it is converted: how a file came into the page cache matters (read
# back after an eviction, it is held in smaller pieces and copies out up to
# twice as slowly), and it must be the same for every command.
for file in big.bin scattered.bmp editors.bmp paint.bmp screen.bin; do
  dd if=$file of=$file.new bs=1M status=none
  mv $file.new $file
done
# Each run of the 24-bit case replaces the export with the same bytes.
mkdir -p exports replaced
cp big.bin exports/paint.bin
cp paint.bmp replaced/paint.bmp
head -c $((small_width * small_height * 4)) big.bin > small.bin
rm -f out/*
(cd out && "$cli" add-header --width $width --height $height ../big.bin >/dev/null && mv big.bmp ../big.bmp)
(cd out && "$cli" add-header --width $small_width --height $small_height ../small.bin >/dev/null &&
  mv small.bmp ../small.bmp)

# --- the commands ----------------------------------------------------------
# name|command run in out/ (the files are in ..). cp comes first: the ratios
# are to it.
big_commands=(
  "cp|cp ../big.bin copy.bin"
  "dd bs=1024000 (read/write copy)|dd if=../big.bin of=copy.bin bs=1024000 status=none"
  "add header|$cli add-header --width $width --height $height ../big.bin"
  "remove header|$cli remove-header ../big.bmp"
  "remove header --recolour, bands|$cli remove-header --recolour ../big.bmp"
  "remove header --recolour, 10 % scattered|$cli remove-header --recolour ../scattered.bmp"
  # Timed before remove header reads headers, too: it then cuts the file
  # like add header's own, which takes as long as a right conversion.
  "remove header, editors' layout|$cli remove-header ../editors.bmp"
  # Against cp of the 24-bit file itself, which it reads besides the export.
  "cp, the 24-bit picture (192 MiB)|cp ../paint.bmp copy.bmp"
  "dd bs=1024000, the 24-bit picture|dd if=../paint.bmp of=copy.bmp bs=1024000 status=none"
  # The conversion replaces a file; cp over an earlier file pays what the
  # file system charges for that (ext4 writes the replaced file back at once).
  "cp, the 24-bit picture over an earlier file|cp ../paint.bmp ../replaced/paint.bmp"
  "remove header, 24 bits with the export|$cli remove-header --output-dir ../exports ../paint.bmp"
  # The guess on a picture it is sure of (size_guess_speed draws it), then
  # the same conversion with the size given.
  "add header --size auto, screen|$cli add-header --size auto ../screen.bin"
  "add header --size WxH, screen|$cli add-header --size ${width}x$height ../screen.bin"
)
small_commands=(
  "cp|cp ../small.bin copy.bin"
  "add header|$cli add-header --width $small_width --height $small_height ../small.bin"
  "remove header --recolour|$cli remove-header --recolour ../small.bmp"
)
# The same raw -> BMP job done by other tools, where they are installed, on
# the disk only and in fewer rounds (they take seconds), again beside cp.
big_others=("${big_commands[0]}")
small_others=("${small_commands[0]}")
if convert -version 2>/dev/null | grep -q ImageMagick; then
  big_others+=("ImageMagick convert|convert -size ${width}x$height -depth 8 bgra:../big.bin im.bmp")
  small_others+=("ImageMagick convert|convert -size ${small_width}x$small_height -depth 8 bgra:../small.bin im.bmp")
fi
if command -v ffmpeg >/dev/null; then
  big_others+=("ffmpeg|ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s ${width}x$height -i ../big.bin ff.bmp")
  small_others+=("ffmpeg|ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s ${small_width}x$small_height -i ../small.bin ff.bmp")
fi
# A 293 x 60 conversion takes about a millisecond, mostly process start-up:
# each of its samples times this many runs in a row (the other tools' 10).
small_batch=100

# The 256 MiB cases again on a tmpfs, where no disk hides the cost of copying.
tmpfs=""
if [ -n "$tmpfs_root" ]; then
  if [ "$(df --output=fstype "$tmpfs_root" 2>/dev/null | tail -1)" = tmpfs ]; then
    tmpfs=$(mktemp -d "$tmpfs_root/tarvo-bench.XXXXXX")
    trap 'rm -rf "$tmpfs"' EXIT
    cp big.bin big.bmp scattered.bmp editors.bmp paint.bmp screen.bin "$tmpfs/"
    mkdir "$tmpfs/out" "$tmpfs/exports" "$tmpfs/replaced"
    cp big.bin "$tmpfs/exports/paint.bin"
    cp paint.bmp "$tmpfs/replaced/paint.bmp"
  else
    echo "skipping the tmpfs cases: $tmpfs_root is not a tmpfs" >&2
  fi
fi

# The recolour loops must be vector code in the build users get (see
# conversion/CMakeLists.txt): count the packed compares in its object.
recolour_object=build-bench/conversion/CMakeFiles/tarvo_conversion.dir/Recolour.cpp.o
if [ "$(uname -m)" = x86_64 ]; then
  packed=$(objdump -d --no-show-raw-insn "$repo/$recolour_object" | grep -c -E '\s(v?pcmpeqd)\s' || true)
  recolour_code="$packed packed compares (pcmpeqd) in Recolour.cpp.o$( ((packed > 0)) || echo ": NOT VECTORISED")"
else
  recolour_code="not checked on $(uname -m)"
fi

# --- measuring ------------------------------------------------------------
sync
times=$scratch/times
rm -rf "$times"
mkdir "$times"
load_before=$(load_average)
echo "timing: $runs runs of each command after $warmup warm-up rounds" >&2
(cd "$scratch/out" && measure "$times/disk" 1 "${big_commands[@]}")
[ -z "$tmpfs" ] || (cd "$tmpfs/out" && measure "$times/tmpfs" 1 "${big_commands[@]}")
(cd "$scratch/out" && measure "$times/small" $small_batch "${small_commands[@]}")
if ((${#big_others[@]} > 1)); then
  (cd "$scratch/out" && runs=$other_runs && measure "$times/big_others" 1 "${big_others[@]}")
  (cd "$scratch/out" && runs=$other_runs && measure "$times/small_others" 10 "${small_others[@]}")
fi
load_after=$(load_average)

# rows TIMES FOLDER FIRST COMMANDS...: a table row for each command from
# index FIRST on; each command's peak memory goes to TIMES.rss.<index> (KiB)
rows() {
  local table=$1 folder=$2 first=$3
  shift 3
  local commands=("$@") i
  for ((i = first; i < ${#commands[@]}; i++)); do
    (cd "$folder" && peak_rss "${commands[i]#*|}") > "$table.rss.$i"
    awk -v name="${commands[i]%%|*}" -v t="$(median < "$table.$i")" -v r="$(ratio "$table" $i)" \
      -v rss="$(cat "$table.rss.$i")" \
      'BEGIN {printf "| %s | %.1f ms | %.2f | %.1f MiB |\n", name, t / 1000, r, rss / 1024}'
  done
}

# table TITLE: a table's title and head
table() {
  printf '\n%s\n\n| Command | Median | × cp | Peak memory |\n|---|---:|---:|---:|\n' "$1"
}

# others TABLE: the other tools' rows, if any (their own runs beside cp)
others() {
  local table=$1[@]
  local commands=("${!table}")
  ((${#commands[@]} < 2)) || rows "$times/$1" "$scratch/out" 1 "${commands[@]}"
}

# targets TIMES LABEL RECOLOUR_LIMIT: one line, each target met or MISSED
targets() {
  local table=$1 label=$2 recolour_limit=$3 i rss=0 line="" name limit value
  for ((i = 2; i < ${#big_commands[@]}; i++)); do  # the conversions
    [[ ${big_commands[i]} == cp* ]] && continue
    value=$(cat "$table.rss.$i")
    ((value > rss)) && rss=$value
  done
  for target in "add header|1.10" "remove header|1.10" \
    "remove header --recolour, 10 % scattered|$recolour_limit" "remove header, editors' layout|1.30" \
    "remove header, 24 bits with the export|2.00|cp, the 24-bit picture (192 MiB)"; do
    IFS='|' read -r name limit reference <<<"$target"
    value=$(ratio "$table" "$(index_of "$name" "${big_commands[@]}")" \
      "$(index_of "${reference:-cp}" "${big_commands[@]}")")
    line+=$(awk -v n="$name" -v v="$value" -v l="$limit" \
      'BEGIN {printf "%s %.2f × cp (≤ %s) %s; ", n, v, l, v <= l ? "met" : "MISSED"}')
  done
  value=$(ratio "$table" "$(index_of "add header --size auto, screen" "${big_commands[@]}")" \
    "$(index_of "add header --size WxH, screen" "${big_commands[@]}")")
  line+=$(awk -v v="$value" 'BEGIN {printf "add header --size auto %.2f × with the size given (≤ 1.2) %s; ", v, v <= 1.2 ? "met" : "MISSED"}')
  line+=$(awk -v v="$rss" 'BEGIN {printf "peak memory %.1f MiB (≤ 8) %s", v / 1024, v <= 8 * 1024 ? "met" : "MISSED"}')
  # cp copies inside the kernel (copy_file_range); a conversion that changes
  # bytes reads and writes them, as dd does.
  line+=$(awk -v v="$(ratio "$table" "$(index_of "remove header, 24 bits with the export" "${big_commands[@]}")" \
    "$(index_of "dd bs=1024000, the 24-bit picture" "${big_commands[@]}")")" \
    'BEGIN {printf "; remove header, 24 bits with the export: %.2f × dd of the 24-bit picture", v}')
  line+=$(awk -v v="$(ratio "$table" "$(index_of "remove header, 24 bits with the export" "${big_commands[@]}")" \
    "$(index_of "cp, the 24-bit picture over an earlier file" "${big_commands[@]}")")" \
    'BEGIN {printf ", %.2f × cp of the 24-bit picture over an earlier file", v}')
  echo "- $label: $line"
}

{
  echo "Machine: $(machine)."
  echo "Disk: $(file_system "$scratch"). Load average (1, 5, 15 min): $load_before before, $load_after after timing."
  echo "Median of $runs runs after $warmup warm-up rounds, commands alternating."
  echo "Recolour loops: $recolour_code."
  table "256 MiB pictures (8192 × 8192) on the disk ($(file_system "$scratch")):"
  rows "$times/disk" "$scratch/out" 0 "${big_commands[@]}"
  others big_others
  if [ -n "$tmpfs" ]; then
    table "The same on a tmpfs ($tmpfs_root):"
    rows "$times/tmpfs" "$tmpfs/out" 0 "${big_commands[@]}"
  fi
  table "Typical picture (293 × 60, 70,320 bytes; each run is one process start):"
  rows "$times/small" "$scratch/out" 0 "${small_commands[@]}"
  others small_others
  ((${#big_others[@]} < 2)) || echo "(ImageMagick and ffmpeg: median of $other_runs runs, each against cp in the same round.)"
  echo
  echo "Targets (256 MiB):"
  targets "$times/disk" "disk ($(file_system "$scratch"))" 1.25
  [ -z "$tmpfs" ] || targets "$times/tmpfs" "tmpfs" 1.35
  cmp -s big.bin exports/paint.bin && echo "- the 24-bit case gave big.bin back, byte for byte" ||
    echo "- the 24-bit case did NOT give big.bin back"
  echo
  echo "The size guess alone (bench/size_guess_speed.cpp; target ≤ 100 ms each):"
  echo
  "$tools/size_guess_speed" 1920 1080 "$scratch/screen-1080.bin" "$runs" || true
  "$tools/size_guess_speed" $width $height screen.bin "$runs" || true
  echo
  echo "Recolouring in memory (bench/recolour_speed.cpp):"
  echo
  "$tools/recolour_speed" 256 "$runs"
} | tee "$scratch/results.md"
