#!/usr/bin/env bash
# The monkey soak: plays the headless game in the sanitizer build with random
# presses on every key of both players for HOURS of game time (the virtual
# clock runs far faster than real time) and checks after every frame that
# credits stay 0..99, health stays between its start and zero, positions stay
# finite and inside the walls, state words are known, no fighter is stuck in
# one step for a minute, and the resident size at the end is within 32 MB of
# the first minute's.
#
#   bash scripts/soak.sh HOURS [--seed S] [--frame-ms T] [--no-coins] [--rematch] [GAME OPTIONS...]
#
# --no-coins leaves the coin and start keys alone (a fight started with
# --fight then runs its course instead of a new game being started);
# --rematch starts the next match the same way 5 s after one has ended.
# e.g. bash scripts/soak.sh 24, or bash scripts/soak.sh 2 --fight GEN:cpu-GEN
# It prints a summary; on the first broken rule (or sanitizer report) it exits
# non-zero with the frame number and a key script in build-san/soak/ that
# replays the run with kvo_system (the command is printed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

hours=${1:-}
if ! [[ "$hours" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: bash scripts/soak.sh HOURS [--seed S] [--frame-ms T] [--no-coins] [--rematch] [GAME OPTIONS...]" >&2
  exit 2
fi
shift
seed=$(date +%s)
frame_ms=16
soak_options=()
game_options=()
while [ $# -gt 0 ]; do
  case $1 in
    --seed) seed=$2; shift 2 ;;
    --frame-ms) frame_ms=$2; shift 2 ;;
    --no-coins | --rematch) soak_options+=("$1"); shift ;;
    *) game_options+=("$1"); shift ;;
  esac
done

build=$root/build-san
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVO_SANITIZE=ON >/dev/null
fi
cmake --build "$build" -j2 --target kvo_soak kvo_system game_content generated_content >"$build/soak-build.log" 2>&1 ||
  { tail -n 30 "$build/soak-build.log"; echo "soak: the build failed" >&2; exit 2; }

out=$build/soak
mkdir -p "$out"
stamp=$(date +%Y%m%d-%H%M%S)-$seed
# A fresh copy of the game directory (on tmpfs when there is one: the game
# flushes its statistics file to the disk at every save).
base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
workdir=$(mktemp -d "$base/kvo_soak_XXXXXX")
trap 'rm -rf "$workdir"' EXIT
cp -r "$build/game/." "$workdir/"

export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
echo "soak: $hours h of game time, seed $seed, $frame_ms ms a frame${game_options[*]:+, game options ${game_options[*]}}"
echo "soak: the game's log lines go to $out/$stamp.log"
status=0
"$build/tests/kvo_soak" --workdir "$workdir" --hours "$hours" --seed "$seed" --frame-ms "$frame_ms" \
  --record "$out/$stamp.keys" ${soak_options[@]:+"${soak_options[@]}"} ${game_options[@]:+-- "${game_options[@]}"} 2>"$out/$stamp.log" || status=$?
if [ $status -ne 0 ]; then
  echo "soak: FAILED (exit status $status); the last lines of the log:"
  tail -n 30 "$out/$stamp.log"
  [ -f "$out/$stamp.keys" ] && echo "soak: replay the keys with build-san/kvo_system in a fresh copy of build-san/game"
fi
exit $status
