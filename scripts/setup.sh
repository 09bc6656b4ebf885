#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Only missing packages are installed; a machine that has them all is left alone.
set -euo pipefail

packages=(g++ cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
          libgtest-dev libbenchmark-dev fonts-dejavu-core libpng-dev
          xvfb xauth xdotool imagemagick libcairo2-dev libenet-dev)
# libenet-dev: the link between two cabinets (net/).
# libcairo2-dev only builds the line benchmark (bench/line_bench.cpp), which
# compares our lines with cairo's.
# Content tools (sound and music generators, and the recogniser of the listening
# check) are only needed to regenerate audio; the game builds without them.
if [ "${1:-}" = "--content-tools" ]; then
  packages+=(espeak-ng flite sox lame pocketsphinx pocketsphinx-en-us)
fi
# The browser build (scripts/web.sh) and its test in headless Chromium.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn binaryen chromium chromium-driver)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
