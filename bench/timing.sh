# Timing helpers of the benchmark scripts; sourced, with `runs` and `warmup`
# set by the caller.

# median: of the numbers on stdin, one a line
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
now_us() { echo "${EPOCHREALTIME/./}"; }

# warm_inputs COMMAND: reads the command's inputs (the files it names as
# ../FILE, and the files in a folder it names so) into the page cache. Some kernels (the benchmark machine's) evict
# cached pages that nothing has read for a few seconds, and a file that only
# one command reads would otherwise come partly from the disk.
warm_inputs() {
  local word
  for word in $1; do
    [[ $word =~ \.\./[^[:space:]]+ ]] || continue
    if [ -d "${BASH_REMATCH[0]}" ]; then
      cat "${BASH_REMATCH[0]}"/* >/dev/null
    else
      cat "${BASH_REMATCH[0]}" >/dev/null
    fi
  done
  return 0
}

# measure TIMES BATCH COMMANDS...: runs each "name|command" in the current
# folder, which must be an out/ folder (its files are deleted before every
# run), and appends one sample a line (µs a run) to TIMES.<index>.
#
# Commands run in rounds, each round one run of every command in an order
# rotated from round to round, so that drifts of the machine (cache, disk
# write-back, frequency) fall on all of them alike. Before each run the
# previous output is deleted, the disk synced and the inputs read, outside
# the timed span. A sample times BATCH runs in a row.
measure() {
  local times=$1 batch=$2
  shift 2
  local commands=("$@") count=$# round i k b start end
  [ "$(basename "$PWD")" = out ] || { echo "measure: not in an out/ folder: $PWD" >&2; exit 1; }
  for ((round = -warmup; round < runs; round++)); do
    for ((k = 0; k < count; k++)); do
      i=$(((k + round + warmup) % count))
      rm -f ./*
      sync
      warm_inputs "${commands[i]#*|}"
      start=$(now_us)
      for ((b = 0; b < batch; b++)); do
        ${commands[i]#*|} >/dev/null 2>&1 || { echo "failed: ${commands[i]#*|}" >&2; exit 1; }
      done
      end=$(now_us)
      ((round < 0)) || echo $(((end - start) / batch)) >> "$times.$i"
    done
  done
}

# ratio TIMES I [J]: the median over the rounds of command I's time over
# that of command J (default 0, cp) in the same round
ratio() { paste "$1.$2" "$1.${3:-0}" | awk '{print $1 / $2}' | median; }

# peak_rss COMMAND: the peak resident memory of one run in the current
# (out/) folder, in KiB
peak_rss() {
  rm -f ./*
  /usr/bin/time -v $1 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'
}

# index_of NAME COMMANDS...: the index of the command called NAME
index_of() {
  local name=$1 i=0
  shift
  for command in "$@"; do
    [ "${command%%|*}" = "$name" ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo "index_of: no command $name" >&2
  exit 1
}

# machine: one line on the CPUs, memory, kernel
machine() {
  echo "$(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
    "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo) RAM; $(uname -sr)"
}

# file_system FOLDER: its type and device, and whether the disk spins
file_system() {
  local device type name rotational
  device=$(df --output=source "$1" | tail -1)
  type=$(df --output=fstype "$1" | tail -1)
  if [ "$type" = tmpfs ]; then
    echo "tmpfs"
    return
  fi
  name=$(lsblk -no pkname "$device" 2>/dev/null | head -1)
  name=${name:-$(basename "$device")}
  rotational=$(cat "/sys/block/$name/queue/rotational" 2>/dev/null || echo "?")
  echo "$type on $device (rotational=$rotational)"
}

# banded_picture BYTES FILE: the benchmarks' picture, like an interface
# picture: bands of random detail, which no filter or deflate shrinks,
# alternating with the flat FE FE FE background that --recolour replaces,
# 512 KiB each (half the picture each for a picture under 1 MiB).
banded_picture() {
  local size=$1 file=$2 band i
  band=$((size < 1048576 ? size / 2 : 524288))
  head -c $band /dev/urandom >"$file.detail"
  head -c $band < <(yes $'\xfe\xfe\xfe\xff' | tr -d '\n') >"$file.background"
  for ((i = 0; i < size / (2 * band); i++)); do cat "$file.detail" "$file.background"; done >"$file"
  rm "$file.detail" "$file.background"
}

load_average() { cut -d' ' -f1-3 /proc/loadavg; }
