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
#
# For the first minute (--shared SECONDS to change it) a second cabinet is
# started again and again in the soak's folder and must be refused ("another
# game is running in this folder", status 2), and the viewer reads the
# statistics the soak keeps saving: every read must find a whole file.
#
#   bash scripts/soak.sh shared SECONDS [GAME OPTIONS...]
#
# runs only that: kvo_system headless in stats demo mode (saving the
# statistics at every attract phase) for SECONDS, a second cabinet and the
# viewer hammering its folder all the while, then SIGTERM, which must end it
# as a quit does (status 0, the statistics saved whole).
#
# KVO_SOAK_BUILD=build runs either in the release build instead of build-san.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage="usage: bash scripts/soak.sh HOURS [--seed S] [--frame-ms T] [--no-coins] [--rematch] [--shared SECONDS] [GAME OPTIONS...]
       bash scripts/soak.sh shared SECONDS [GAME OPTIONS...]"
mode=soak
hours=${1:-}
if [ "$hours" = shared ]; then
  mode=shared
  hours=0
  shift
  shared_seconds=${1:-}
  [[ "$shared_seconds" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }
elif ! [[ "$hours" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "$usage" >&2
  exit 2
else
  shared_seconds=60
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
    --shared) shared_seconds=$2; shift 2 ;;
    --no-coins | --rematch) soak_options+=("$1"); shift ;;
    *) game_options+=("$1"); shift ;;
  esac
done

build=$root/${KVO_SOAK_BUILD:-build-san}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVO_SANITIZE=ON >/dev/null
fi
cmake --build "$build" -j2 --target kvo_soak kvo_system duelrec game_content generated_content >"$build/soak-build.log" 2>&1 ||
  { tail -n 30 "$build/soak-build.log"; echo "soak: the build failed" >&2; exit 2; }

# The second cabinet and the viewer against the folder of the game running as
# process $1, for $2 seconds or until that game ends. Prints the figures;
# fails when a second cabinet was not refused or a read found a torn file.
hammer() {
  local game_pid=$1 seconds=$2
  local end=$((SECONDS + seconds)) starts=0 refused=0 reads=0 whole=0 empty=0 torn=0 other=0
  local err=$out/$stamp.second.err view=$out/$stamp.viewer.err
  while [ $SECONDS -lt $end ] && kill -0 "$game_pid" 2>/dev/null; do
    starts=$((starts + 1))
    local status=0
    "$build/kvo_system" --headless --workdir "$workdir" --frames 50 >/dev/null 2>"$err" || status=$?
    if [ $status -eq 2 ] && grep -q "another game is running in this folder" "$err"; then
      refused=$((refused + 1))
    elif kill -0 "$game_pid" 2>/dev/null; then
      echo "soak: a second cabinet was not refused (status $status):"; cat "$err"
      other=$((other + 1))
    fi
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      [ -e "$workdir/duelrec.data" ] || continue
      reads=$((reads + 1))
      status=0
      "$build/viewer/duelrec" --text --file "$workdir/duelrec.data" >/dev/null 2>"$view" || status=$?
      if [ $status -eq 0 ] && grep -q "Stats loaded OK." "$view"; then
        whole=$((whole + 1))
      elif [ $status -eq 0 ] && grep -q "No statistics yet." "$view"; then
        empty=$((empty + 1))
        torn=$((torn + 1))  # the game never writes an empty file
      else
        torn=$((torn + 1))
        echo "soak: the viewer found a torn file (status $status):"; cat "$view"
      fi
    done
  done
  local saves
  saves=$(grep -c "^Saving duelrec.data" "$workdir/kvo.log" 2>/dev/null || true)
  echo "soak: shared folder for ${seconds} s: $starts second cabinets started, $refused refused;" \
    "$reads reads of duelrec.data, $whole whole, $torn torn ($empty empty); $saves saves logged by the game"
  [ $other -eq 0 ] && [ $torn -eq 0 ] && [ $refused -gt 0 ]
}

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

if [ $mode = shared ]; then
  printf 'stats demo mode 1\n' >>"$workdir/fyr.conf"
  echo "soak: shared folder $workdir for $shared_seconds s: kvo_system in stats demo mode, a second cabinet and the viewer beside it"
  "$build/kvo_system" --headless --workdir "$workdir" --frame-ms "$frame_ms" \
    ${game_options[@]:+"${game_options[@]}"} >/dev/null 2>"$out/$stamp.log" &
  game=$!
  sleep 2
  status=0
  hammer $game "$shared_seconds" || status=1
  kill -TERM $game 2>/dev/null || true
  game_status=0
  wait $game || game_status=$?
  lines=$(grep -c $'\r$' "$workdir/duelrec.data" || true)
  echo "soak: the game ended by SIGTERM with status $game_status; duelrec.data has $lines of 144 lines"
  tail -n 2 "$workdir/kvo.log"
  [ $game_status -eq 0 ] && [ "$lines" = 144 ] || status=1
  if [ $status -eq 0 ]; then echo "soak: every read was whole and every second cabinet refused"; else echo "soak: FAILED"; fi
  exit $status
fi

echo "soak: $hours h of game time, seed $seed, $frame_ms ms a frame${game_options[*]:+, game options ${game_options[*]}}"
echo "soak: the game's log lines go to $out/$stamp.log"
status=0
"$build/tests/kvo_soak" --workdir "$workdir" --hours "$hours" --seed "$seed" --frame-ms "$frame_ms" \
  --record "$out/$stamp.keys" ${soak_options[@]:+"${soak_options[@]}"} ${game_options[@]:+-- "${game_options[@]}"} 2>"$out/$stamp.log" &
soak=$!
sleep 2
hammer $soak "$shared_seconds" || status=1
wait $soak || status=$?
if [ $status -ne 0 ]; then
  echo "soak: FAILED (exit status $status); the last lines of the log:"
  tail -n 30 "$out/$stamp.log"
  [ -f "$out/$stamp.keys" ] && echo "soak: replay the keys with build-san/kvo_system in a fresh copy of build-san/game"
fi
exit $status
