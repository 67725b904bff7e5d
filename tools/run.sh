#!/usr/bin/env bash
# Installs what is needed, builds the program with its help documents and
# examples (not the tests) and starts it (arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh tavro3 tavro_examples tavro_documents
exec build/app/tavro3 "$@"
