#!/usr/bin/env bash
# Installs what is needed, builds the program with its help documents,
# examples and expert knowledgebases (not the tests), and starts it
# (arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh tavro3
exec build/app/tavro3 "$@"
