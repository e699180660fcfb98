#!/usr/bin/env bash
# Installs what is needed, builds tarvo-bmp and converts a small sample picture
# both ways with the command line, in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DTARVO_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
cli=$PWD/build/cli/tarvo-bmp-cli
sample=$(mktemp -d)
cd "$sample"
head -c $((293 * 60 * 4)) /dev/urandom > sample.bin
mv sample.bin picture.bin
"$cli" add-header picture.bin
mv picture.bin original.bin
"$cli" remove-header picture.bmp
cmp original.bin picture.bin && echo "Round trip byte-identical in $sample"
