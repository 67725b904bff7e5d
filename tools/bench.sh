#!/usr/bin/env bash
# Configures and builds the benchmarks into build-bench/ (a folder of their
# own, so build/ keeps building the program and the tests only).
#   bash tools/bench.sh            builds every benchmark program
#   bash tools/bench.sh --smoke    builds them, then runs each program once:
#                                  every benchmark at its first (smallest) size,
#                                  as few iterations as it allows
# Other arguments that start with -D go to CMake. The programs are in
# build-bench/bench/; run one with no arguments for its full figures.
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0
defs=()
for a in "$@"; do
  case "$a" in
    --smoke) smoke=1 ;;
    -D*) defs+=("$a") ;;
    *) echo "bench.sh: unknown argument $a" >&2; exit 2 ;;
  esac
done
jobs=$(nproc)
if [ "$jobs" -gt 4 ]; then jobs=4; fi
# The same compile options as build/, so the compiler cache serves the
# libraries the tests built; a warning fails the build as it does the tests'.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash tools/configure.sh build-bench -DTAVRO_WERROR=OFF -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCH=ON \
      "${defs[@]}"
bash tools/warnings.sh prepare build-bench bench/all
cmake --build build-bench -j"${TAVRO_BENCH_JOBS:-$jobs}" --target bench/all
bash tools/warnings.sh check build-bench bench/all
[ "$smoke" = 1 ] || exit 0

export QT_QPA_PLATFORM=offscreen
failed=0
for program in build-bench/bench/*Bench; do
  [ -x "$program" ] || continue
  # The first instance of each benchmark family is its smallest size.
  filter=$("$program" --benchmark_list_tests=true |
           awk -F/ '!seen[$1]++ { gsub(/[][\\.^$*+?(){}|]/, "\\\\&"); print }' |
           paste -sd'|' -)
  [ -n "$filter" ] || continue
  echo "== $(basename "$program")"
  # A benchmark that skips with an error still exits 0: its line says so.
  log=$(mktemp)
  if ! "$program" --benchmark_filter="^($filter)\$" --benchmark_min_time=0.000001 | tee "$log"; then
    echo "bench.sh: $(basename "$program") failed" >&2
    failed=1
  elif grep -q "ERROR OCCURRED" "$log"; then
    echo "bench.sh: $(basename "$program") reported an error" >&2
    failed=1
  fi
  rm -f "$log"
done
exit "$failed"
