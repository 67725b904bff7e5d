#!/usr/bin/env bash
# Installs what is needed, builds and starts the program (arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
exec build/app/tavro3 "$@"
