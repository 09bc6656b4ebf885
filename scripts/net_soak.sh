#!/usr/bin/env bash
# The linked soak: two headless cabinets linked through the impairment relay
# (150 ms round trip, 10 ms jitter, 5 % loss, 5 % held back) play random
# presses for MINUTES of real time at 60 Hz, matches and rematches, and must
# end with no desync (every 30th confirmed frame's checksum compared).
#
#   bash scripts/net_soak.sh [MINUTES] [SEED]       (default 10 minutes)
#
# Uses the release build (build/); prints both cabinets' link figures.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
seed=${2:-1}
[[ "$minutes" =~ ^[0-9]+$ ]] && [ "$minutes" -ge 1 ] || { echo "usage: bash scripts/net_soak.sh [MINUTES] [SEED]" >&2; exit 2; }
build=${KVO_SOAK_BUILD:-build}
[ -x "$build/kvo_system" ] && [ -x "$build/net/kvo_netrelay" ] || { echo "net_soak: build $build first" >&2; exit 2; }
frames=$((minutes * 3600))
work=$build/net-soak
rm -rf "$work"
mkdir -p "$work"
for side in host join; do
  cp -r "$build/game" "$work/$side"
  # Random holds of one or two of the player's keys, 1..20 frames each.
  awk -v seed=$((seed * 2 + ${#side})) -v last=$((frames + 600)) 'BEGIN {
    srand(seed); split("LEFT RIGHT UP DOWN Z X C A S D RETURN", k, " ");
    f = 1;
    while (f < last) {
      n = int(rand() * 20) + 1; a = k[int(rand() * 11) + 1];
      if (rand() < 0.5) { b = k[int(rand() * 11) + 1]; if (b != a) a = a "+" b; }
      printf "%d-%d %s\n", f, f + n - 1, a;
      f += n + int(rand() * 11);
    }
  }' >"$work/$side.keys"
done
port=$((22000 + RANDOM % 500 * 2))
"$build/net/kvo_netrelay" $((port + 1)) $port --seed "$seed" --delay 75 --jitter 10 --loss 5 --reorder 5 \
  2>"$work/relay.err" &
relay=$!
trap 'kill $relay 2>/dev/null || true' EXIT
"$build/kvo_system" --headless --seed "$seed" --net-frames $frames --workdir "$work/host" --input "$work/host.keys" \
  --host $port >/dev/null 2>"$work/host.err" &
host=$!
sleep 0.3
status=0
"$build/kvo_system" --headless --seed "$seed" --net-frames $frames --workdir "$work/join" --input "$work/join.keys" \
  --join 127.0.0.1:$((port + 1)) >/dev/null 2>"$work/join.err" || status=1
wait $host || status=1
kill $relay 2>/dev/null || true
wait $relay 2>/dev/null || true
for side in host join; do
  echo "$side: $(grep "link figures" "$work/$side.err" || echo "no figures")"
  echo "$side: $(grep -c "won the linked match" "$work/$side.err" || true) matches decided"
done
tail -n 1 "$work/relay.err"
if grep -q "desync: " "$work/host.err" "$work/join.err"; then
  echo "net_soak: DESYNC (see $work/*.err)"
  exit 1
fi
[ $status = 0 ] || { echo "net_soak: a cabinet failed (see $work/*.err)"; exit 1; }
echo "net_soak: $frames frames linked, no desync"
