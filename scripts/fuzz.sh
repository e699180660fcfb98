#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang-14 (AddressSanitizer
# and UndefinedBehaviorSanitizer on) and runs each for a bounded time on its
# seed corpus, then prints one line a target: executions, corpus, findings.
#
#   bash scripts/fuzz.sh                          60 s a target, as CI runs it
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh        an hour a target
#   FUZZ_TARGETS="remove_header round_trip" FUZZ_SECONDS=600 bash scripts/fuzz.sh
#
# New inputs that reach new code are kept in tests/fuzz/corpus-run/<target>
# (not committed), so later runs start where earlier ones stopped. A finding
# (crash, sanitizer report, model mismatch, time-out) is written to
# build-fuzz/findings/ and makes the script fail; reproduce it with
#   build-fuzz/fuzz_<target> build-fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
targets=(${FUZZ_TARGETS:-integer_parser hex_to_bytes output_name bmp_format remove_header round_trip palette_pixels
  png_reader})

# libclang-rt-14-dev holds the fuzzer and sanitizer runtimes the linker needs;
# zlib inflates PNG pixels, and libpng is the PNG reader's second decoder.
packages=(clang-14 libfuzzer-14-dev libclang-rt-14-dev cmake make zlib1g-dev libpng-dev)
bash scripts/install-deps.sh "${packages[@]}"

cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
mkdir -p build-fuzz/findings

# A smaller quarantine than AddressSanitizer's 256 MiB: freed memory comes
# back sooner, so the conversion targets, which allocate a few blocks a run,
# fault in fewer fresh pages (twice the runs a second); a use after free
# within the last 16 MiB freed is still caught.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

summary=()
failed=0
for target in "${targets[@]}"; do
  corpus=tests/fuzz/corpus-run/$target
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1
           -artifact_prefix="build-fuzz/findings/$target-")
  [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="tests/fuzz/$target.dict")
  echo "=== fuzzing $target for $seconds s"
  log=build-fuzz/$target.log
  status=0
  "build-fuzz/fuzz_$target" "${options[@]}" "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  findings=$(find build-fuzz/findings -name "$target-*" | wc -l)
  summary+=("$(printf '%-15s %12s executions %8s/s  corpus %5s  findings %s' "$target" "${executions:-?}" \
    "${speed:-?}" "$(find "$corpus" -type f | wc -l)" "$findings")")
  if ((status != 0)); then
    failed=1
    tail -40 "$log"
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit $failed
