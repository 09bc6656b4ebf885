#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display exists; otherwise a
# short headless run that says what it does and leaves screenshots.
# Extra arguments go to the game (see build/kvo_system --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/kvo_system --workdir build/game "$@"
fi
out=build/headless-run
mkdir -p "$out"
frames=1800
echo "No display found: running $frames frames headless (30 s of virtual time)."
shots=()
for f in 60 300 600 900 1200 1800; do shots+=(--screenshot "$f:$PWD/$out/frame$f.png"); done
build/kvo_system --headless --workdir build/game --frames $frames --trace "$PWD/$out/trace.jsonl" \
  "${shots[@]}" "$@"
echo "Trace: $out/trace.jsonl ($(wc -l < "$out/trace.jsonl") frames)"
echo "Screenshots: $(ls "$out"/*.png | tr '\n' ' ')"
