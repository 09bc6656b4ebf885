#!/usr/bin/env bash
# Builds everything and runs every test, the real-window test under a virtual
# X server included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j2
