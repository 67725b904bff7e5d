#!/usr/bin/env bash
# Configures the tree into a build folder with Ninja (RelWithDebInfo):
#   bash tools/configure.sh <build folder> [cmake arguments...]
# Configure's progress goes to <build folder>/configure.log; its warnings (a
# missing package, named) show, and all it printed shows when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
mkdir -p "$dir"
if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir/configure.log"; then
  cat "$dir/configure.log" >&2
  echo "configure.sh: configuring $dir failed (its output is above and in $dir/configure.log)" >&2
  exit 1
fi
