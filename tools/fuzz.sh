#!/usr/bin/env bash
# Builds every fuzz target in tests/fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each briefly, starting
# from its seeds in tests/fuzz/seeds/<target>/ (inputs that once found a fault
# stay there) and, for the document, workbook and database readers, their fixtures.
# A small input that takes much memory fails the run (-rss_limit_mb).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-4000}
bash tools/configure.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTAVRO_BUILD_FUZZ=ON -DTAVRO_BUILD_TESTS=OFF
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
export QT_QPA_PLATFORM=offscreen
# A small quarantine, so the memory limit measures what an input takes.
export ASAN_OPTIONS="quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for src in tests/fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    corpus="$work/$name"
    mkdir -p "$corpus"
    if [ -d "tests/fuzz/seeds/$name" ]; then
        cp tests/fuzz/seeds/"$name"/* "$corpus"/
    fi
    case "$name" in
        fuzz_datafile) cp tests/data/docfile/* "$corpus"/ ;;
        fuzz_workbook) cp tests/data/workbook/* tests/data/dataentry/*.xlsx "$corpus"/ 2>/dev/null || true ;;
        fuzz_dataentry) cp tests/data/dataentry/*.xlsx tests/data/dataentry/*.sqlite "$corpus"/ ;;
        fuzz_database) cp tests/data/database/* "$corpus"/ 2>/dev/null || true ;;
    esac
    echo "== $name"
    mkdir -p build-fuzz/artifacts
    if ! "build-fuzz/tests/fuzz/$name" -runs="$runs" -max_total_time=300 -timeout=10 \
            -rss_limit_mb=512 -max_len=1048576 -print_final_stats=1 \
            -artifact_prefix="build-fuzz/artifacts/$name-" "$corpus"; then
        echo "$name failed; its input is in build-fuzz/artifacts/. Once fixed, keep it" \
             "in tests/fuzz/seeds/$name/." >&2
        exit 1
    fi
done
