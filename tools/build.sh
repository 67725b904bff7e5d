#!/usr/bin/env bash
# Configures and builds into build/. Arguments that start with -D go to CMake;
# --warnings-fail makes any compiler warning of the targets fail the build
# (the test command and CI), also one printed by an earlier build of an object
# that is up to date now; the others name the targets to build (all when none). The program
# and the tests share this one configuration, so neither command undoes the
# other's work.
set -euo pipefail
cd "$(dirname "$0")/.."
defs=()
targets=()
strict=0
for a in "$@"; do
  case "$a" in
    --warnings-fail) strict=1 ;;
    -D*) defs+=("$a") ;;
    *) targets+=(--target "$a") ;;
  esac
done
# Warnings are not made errors in the compile itself: a compiler or Qt update
# that adds one must not stop the program's build, and switching between the
# run and the test command must not recompile everything.
# Paths relative to the tree in the compiler cache: the benchmark build
# (tools/bench.sh) shares the objects.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash tools/configure.sh build -DTAVRO_WERROR=OFF -DTAVRO_BUILD_TESTS=ON "${defs[@]}"
if [ "$strict" -eq 0 ]; then
  exec cmake --build build -j"$(nproc)" "${targets[@]}"
fi
# Every warning of the tree counts, also those of objects an earlier build
# compiled (tools/warnings.sh).
names=()
for ((i = 1; i < ${#targets[@]}; i += 2)); do names+=("${targets[i]}"); done
bash tools/warnings.sh prepare build "${names[@]}"
cmake --build build -j"$(nproc)" "${targets[@]}"
bash tools/warnings.sh check build "${names[@]}"
