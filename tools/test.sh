#!/usr/bin/env bash
# Installs what is needed, builds (a compiler warning fails it) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh --tests
bash tools/build.sh --warnings-fail
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
