#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything (the game,
# duelrec, the content tools, the content and the tests) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
