#!/usr/bin/env bash
# Configures and builds into build/. Arguments that start with -D go to CMake;
# the others name the targets to build (all when none). The program and the
# tests share this one configuration, so neither command undoes the other's work.
set -euo pipefail
cd "$(dirname "$0")/.."
defs=()
targets=()
for a in "$@"; do
  case "$a" in
    -D*) defs+=("$a") ;;
    *) targets+=(--target "$a") ;;
  esac
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAVRO_WERROR=ON -DTAVRO_BUILD_TESTS=ON "${defs[@]}" >/dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
