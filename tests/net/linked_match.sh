#!/usr/bin/env bash
# Two headless cabinets linked over loopback, through the impairment relay,
# each playing its own key script of a whole match (select, versus, two or
# three rounds, back to select). Checks:
#  - both end with status 0;
#  - in a finishing case, the traces of both sides' confirmed frames are the
#    same frame for frame, and the same as a run of the same two scripts
#    without a link (--net-local), so the same side won;
#  - in the killed case, the survivor says "connection lost" and ends with
#    status 0 within 5 s of the kill.
# Prints each side's link figures (rollbacks per second, frames waited).
#
#   linked_match.sh KVO_SYSTEM RELAY GAME_DIR CASE
# CASE: none | rtt50 | rtt150 | loss5 | pause1s | killed
set -uo pipefail
system=$1 relay=$2 gamedir=$3 case=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/kvo_linked_${case}_XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  wait 2>/dev/null
  [ "${KEEP_LINKED:-0}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL ($case): $*" >&2; for f in "$work"/*.err; do echo "--- $f" >&2; tail -n 8 "$f" >&2; done; exit 1; }

# Each side's folder: the game's content, rounds of 12 timer units so a
# match takes under a minute.
for side in host join offline; do
  mkdir -p "$work/$side"
  cp -r "$gamedir"/. "$work/$side"/
  sed -i 's/^max game timer .*/max game timer 12/' "$work/$side/fyr.conf"
done

# The scripts, by game frame: select locks for 2 s, both confirm, the versus
# screen is skipped, then each side fights in its own pattern.
script() {
  local pattern=$1 toward=$2 out=$3
  {
    echo "140 Z"
    echo "340 Z"
    local f=420 i=0
    local -a buttons=(A S D Z X C)
    while [ $f -lt 9000 ]; do
      case $pattern in
        rush)
          echo "$f-$((f + 17)) $toward"
          echo "$((f + 18)) ${buttons[$((i % 6))]}"
          f=$((f + 26)) ;;
        keep)
          echo "$f-$((f + 9)) $toward"
          [ $((i % 3)) = 0 ] && echo "$((f + 12))-$((f + 15)) UP"
          echo "$((f + 20)) ${buttons[$(((i * 5) % 6))]}"
          f=$((f + 31)) ;;
      esac
      i=$((i + 1))
    done
  } >"$out"
}
script rush RIGHT "$work/host.keys"
script keep LEFT "$work/join.keys"

seed=4242
frames=3400
rate=120
relayArgs=()
case $case in
  none) ;;
  rtt50) relayArgs=(--delay 25 --jitter 10); rate=60 ;;
  rtt150) relayArgs=(--delay 75 --jitter 10); rate=60 ;;
  loss5) relayArgs=(--loss 5 --reorder 10 --dup 2 --delay 5 --jitter 3) ;;
  pause1s) relayArgs=(--pause-at 9000 --pause-for 1000 --delay 5) ;;
  killed) frames=0 ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac

base=$((20000 + ($$ % 400) * 50 + RANDOM % 40))
hostPort=$base relayPort=$((base + 1))
common=(--headless --seed $seed --net-rate $rate)
[ "$frames" -gt 0 ] && common+=(--net-frames $frames)

"$relay" $relayPort $hostPort --seed 7 "${relayArgs[@]}" 2>"$work/relay.err" &
relayPid=$!
pids+=($relayPid)
"$system" "${common[@]}" --workdir "$work/host" --input "$work/host.keys" --trace "$work/host.trace" \
  --host $hostPort >/dev/null 2>"$work/host.err" &
hostPid=$!
pids+=($hostPid)
sleep 0.3
"$system" "${common[@]}" --workdir "$work/join" --input "$work/join.keys" --trace "$work/join.trace" \
  --join 127.0.0.1:$relayPort >/dev/null 2>"$work/join.err" &
joinPid=$!
pids+=($joinPid)

if [ "$case" = killed ]; then
  # Mid-round: the first round runs from about frame 450 (7.5 s at 60 Hz of
  # game time, here at twice the pace).
  sleep 6
  kill -0 $joinPid 2>/dev/null || fail "the joiner ended before it was killed"
  grep -q "linked with" "$work/host.err" || fail "the cabinets never linked"
  kill -9 $joinPid
  killedAt=$(date +%s%N)
  wait $hostPid
  status=$?
  took=$((($(date +%s%N) - killedAt) / 1000000))
  [ $status = 0 ] || fail "the survivor ended with status $status"
  grep -q "connection lost" "$work/host.err" || fail "the survivor never said \"connection lost\""
  [ $took -le 5000 ] || fail "the survivor took $took ms to give up"
  echo "killed: the survivor said \"connection lost\" and ended $took ms after the kill"
  grep "link figures" "$work/host.err"
  exit 0
fi

"$system" --headless --seed $seed --net-rate 1000 --net-frames $frames --workdir "$work/offline" \
  --input "$work/host.keys" --net-local "$work/join.keys" --trace "$work/offline.trace" >/dev/null \
  2>"$work/offline.err" || fail "the run without a link failed"

wait $hostPid; hostStatus=$?
wait $joinPid; joinStatus=$?
kill $relayPid 2>/dev/null
wait $relayPid 2>/dev/null
[ $hostStatus = 0 ] || fail "the host ended with status $hostStatus"
[ $joinStatus = 0 ] || fail "the joiner ended with status $joinStatus"
grep -q "desync: " "$work/host.err" "$work/join.err" && fail "a desync was reported"
for side in host join; do
  compared=$(sed -n 's/.*checks-compared \([0-9]*\).*/\1/p' "$work/$side.err")
  [ "${compared:-0}" -gt 10 ] || fail "the $side compared only ${compared:-0} checksums with the other side"
done

# The music device's own values are the device's, not the game's: they
# follow what was last played, predicted or not.
clean() { sed -E 's/"music(Stream|Loop|Quiet)":[^,}]*,?//g' "$1"; }
lines=$(wc -l <"$work/host.trace")
[ "$lines" = $frames ] || fail "the host traced $lines confirmed frames, not $frames"
# Fails with WHAT and the first differing line unless the two traces agree.
same_traces() {
  local a=$1 b=$2 what=$3 first
  cmp -s <(clean "$a") <(clean "$b") && return
  first=$(cmp <(clean "$a") <(clean "$b") | sed -n 's/.*line \([0-9]*\).*/\1/p')
  fail "$what from line $first"
}
same_traces "$work/host.trace" "$work/join.trace" "the two sides' confirmed frames differ"
same_traces "$work/host.trace" "$work/offline.trace" "the linked game differs from the run without a link"
# A whole match was played: some side won two rounds.
winner=$(grep -o 'side [12] won the linked match' "$work/host.trace" | head -1 | cut -c6)
[ -n "$winner" ] || fail "no side won the match in $frames frames"
echo "$case: $frames confirmed frames the same on both sides and without a link; side $winner won"
for side in host join; do
  figures=$(grep "link figures" "$work/$side.err")
  rb=$(echo "$figures" | sed -n 's/.*rolled-back-frames \([0-9]*\).*/\1/p')
  echo "$side: $figures; rolled-back frames per second of play: $(awk -v r="$rb" -v f=$frames 'BEGIN{printf "%.2f", r / (f / 60)}')"
done
tail -n 1 "$work/relay.err"
exit 0
