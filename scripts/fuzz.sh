#!/usr/bin/env bash
# Fuzzes every file reader of the game and the viewer with libFuzzer (clang,
# address and undefined-behaviour sanitizers).
#
#   bash scripts/fuzz.sh SECONDS [TARGET...]
#
# Builds build-fuzz/ (-DKVO_FUZZ=ON), then runs each target for SECONDS,
# FUZZ_JOBS at a time (default 1, at most 2), and prints the executions and
# findings of each. The corpora grow in build-fuzz/fuzz/corpus/TARGET between
# runs (seeded from the shipped or default files); a finding is kept in
# build-fuzz/fuzz/findings/TARGET/ and is replayed with
#   build-fuzz/tests/fuzz/fuzz_TARGET FILE
# The exit status is 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: bash scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
shift
all_targets=(engine_config game_config pose_file palette bmp high_scores duel_stats books input_script viewer_stats net_message)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
jobs=${FUZZ_JOBS:-1}
[ "$jobs" -ge 1 ] && [ "$jobs" -le 2 ] || { echo "FUZZ_JOBS must be 1 or 2" >&2; exit 2; }

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is needed (apt-get install clang)" >&2
  exit 2
fi
build=$root/build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVO_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j2 >"$build/fuzz-build.log" 2>&1 ||
  { tail -n 30 "$build/fuzz-build.log"; echo "fuzz: the build failed" >&2; exit 2; }

game=$build/game
work=$build/fuzz
mkdir -p "$work"

# The seeds: the shipped files and the defaults the game writes.
seed() {
  local target=$1 dir=$work/seeds/$1
  mkdir -p "$dir"
  case $target in
    engine_config) cp content/kvo.conf "$dir/" ;;
    game_config) cp content/fyr.conf "$dir/" ;;
    pose_file) cp "$game/fyr.data" "$dir/" ;;
    palette) cp "$game/pal.data" "$dir/" ;;
    bmp) cp "$game"/data/sprites/*.bmp "$dir/" ;;
    high_scores)
      printf '"AAA",50000,8,8\r\n"BBB",20000,7,8\r\n"CCC",10000,6,8\r\n"DDD",8000,5,8\r\n"EEE",6000,4,8\r\n"FFF",5000,3,8\r\n"GGG",4000,2,8\r\n"HHH",3000,1,8\r\n"III",2000,1,8\r\n"JJJ",1000,1,8\r\n' >"$dir/fyr.highscores" ;;
    duel_stats | viewer_stats) cp viewer/fixtures/sample.data "$dir/duelrec.data" ;;
    books)
      printf '"DATES","2026-11-02","2026-01-15"\r\n"COINS",12,340\r\n"CREDITS PLAYED",11,320\r\n"ONE PLAYER STARTS",9,250\r\n"TWO PLAYER STARTS",2,70\r\n"CONTINUES",3,88\r\n"PLAY SECONDS",1234.5,40000\r\n"FIGHTS",1,"DEVOZIRE",4,100\r\n' >"$dir/books.data" ;;
    input_script) printf '# keys\n5-40 P\n60-70 Z+LEFT\n80 1\n81-90 RETURN+SHIFT+F11\n' >"$dir/script.txt" ;;
    net_message)
      # An input message (frames 5..7) and a refusal, as the link writes them.
      printf 'KV\005\005\000\000\000\003\001\000\020\000\000\010\004\000\000\000\006\000\000\000\376\000\000\000\000\000\000\000\000\000\000\000\000\100\000\000\000\000\000\000\000\000\000\000\000' >"$dir/input.bin"
      printf 'KV\004\011wrong one' >"$dir/refuse.bin" ;;
    *) echo "fuzz: no target '$target' (targets: ${all_targets[*]})" >&2; return 1 ;;
  esac
}

run_one() {
  local target=$1 corpus=$work/corpus/$1 findings=$work/findings/$1 log=$work/$1.log
  mkdir -p "$corpus" "$findings"
  local before
  before=$(find "$findings" -type f | wc -l)
  # A reader may not take more than 2 GB or 10 s for one file.
  nice "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$work/seeds/$target" >"$log" 2>&1 || true
  local runs after
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  after=$(find "$findings" -type f | wc -l)
  printf '%-14s %12s executions  %3d findings  %s\n' "$target" "${runs:-?}" $((after - before)) "$log" \
    >"$work/$target.summary"
}

for t in "${targets[@]}"; do seed "$t"; done
echo "fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for t in "${targets[@]}"; do
  cat "$work/$t.summary"
  found=$(awk '{print $4}' "$work/$t.summary")
  [ "$found" = "0" ] || status=1
done
exit $status
