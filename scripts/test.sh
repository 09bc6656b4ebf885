#!/usr/bin/env bash
# Builds everything and runs every test, the real-window test under a virtual
# X server included. Where emscripten and Chromium are installed (bash
# scripts/setup.sh --web) the browser build is made too and tested in
# headless Chromium; elsewhere that test is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v chromedriver >/dev/null; then
  bash scripts/web.sh
else
  echo "test: emscripten or chromium is not installed: the browser test is skipped (bash scripts/setup.sh --web)"
fi
cd build
ctest --output-on-failure -j2
