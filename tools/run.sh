#!/usr/bin/env bash
# Installs what is needed, builds the program with its help documents,
# examples and expert knowledgebases (not the tests), and starts it
# (arguments go to the program; a document named relative to where the
# command was typed is found there).
set -euo pipefail
args=()
for a in "$@"; do
  if [[ "$a" != -* ]]; then
    args+=("$(realpath -m -- "$a")")
  else
    args+=("$a")
  fi
done
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh tavro3
exec build/app/tavro3 "${args[@]}"
