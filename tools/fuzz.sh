#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each briefly, starting from the document fixtures.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-4000}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DTAVRO_BUILD_FUZZ=ON -DTAVRO_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_datafile
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp tests/data/docfile/* "$corpus"/
build-fuzz/tests/fuzz/fuzz_datafile -runs="$runs" -max_total_time=300 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
