#!/usr/bin/env bash
# Builds the browser version of the game into build-web/ with Debian's
# emscripten (nothing is downloaded): index.html, kvo_system.js and .wasm,
# and the packed content kvo_data.js and .data.
#
#   bash scripts/web.sh                 build, then say how to open it
#   bash scripts/web.sh --serve [PORT]  build, then serve it on 127.0.0.1 (default port 8080)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi
      ;;
    *) echo "usage: bash scripts/web.sh [--serve [PORT]]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh
bash scripts/setup.sh --web
# Debian's emscripten runs its optimizer on the system's node modules.
export NODE_PATH=/usr/share/nodejs

# The content tools are native programs: the native build generates the
# poses, the palette and the blood sheets that the page packs.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j1 --target generated_content

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKVO_NATIVE_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j1

# Compressed copies for servers that send them (platform/web/serve.py does).
echo "web: built build-web/ (download sizes, gzip-compressed):"
for f in kvo_system.wasm kvo_system.js kvo_data.data kvo_data.js index.html; do
  gzip -9kf "build-web/$f"
  printf '  %-16s %8d bytes, %8d compressed\n' "$f" "$(stat -c %s "build-web/$f")" "$(stat -c %s "build-web/$f.gz")"
done
echo "web: fetched when played: $(du -cb build-web/data/music/* build-web/data/sound/* 2>/dev/null | tail -1 | cut -f1) bytes of music and larger sounds"

if [ "$serve" = 1 ]; then
  echo "web: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 platform/web/serve.py build-web "$port"
fi
echo "web: serve it with 'bash scripts/web.sh --serve' and open http://127.0.0.1:8080/ in a browser"
