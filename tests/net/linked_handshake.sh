#!/usr/bin/env bash
# The handshake of two linked headless cabinets over loopback:
#  - different game rules are refused on both sides with one line naming them;
#  - a wrong net password is refused on both sides, the right one links;
#  - a third cabinet joining a linked host is refused, and the two linked
#    ones play on (garbage datagrams thrown at the host change nothing).
#
#   linked_handshake.sh KVO_SYSTEM GAME_DIR
set -uo pipefail
system=$1 gamedir=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/kvo_handshake_XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; for f in "$work"/*.err; do echo "--- $f" >&2; tail -n 6 "$f" >&2; done; exit 1; }

folder() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp -r "$gamedir"/. "$work/$1"/
}
port=$((21000 + ($$ % 300) * 3 + RANDOM % 3))

# Runs a host and a joiner; sets hostStatus and joinStatus.
pair() {
  local frames=$1
  "$system" --headless --net-rate 240 --net-frames "$frames" --workdir "$work/host" --host $port \
    >/dev/null 2>"$work/host.err" &
  local h=$!
  pids+=($h)
  sleep 0.3
  "$system" --headless --net-rate 240 --net-frames "$frames" --workdir "$work/join" --join 127.0.0.1:$port \
    >/dev/null 2>"$work/join.err" &
  local j=$!
  pids+=($j)
  wait $j; joinStatus=$?
  wait $h; hostStatus=$?
  port=$((port + 1000))
}

# Different rules.
folder host; folder join
sed -i 's/^max game timer .*/max game timer 50/' "$work/host/fyr.conf"
pair 60
[ $hostStatus = 1 ] && [ $joinStatus = 1 ] || fail "different rules: statuses $hostStatus/$joinStatus, not 1/1"
grep -q "game rules (fyr.conf) differ" "$work/host.err" || fail "the host did not say why"
grep -q "game rules (fyr.conf) differ" "$work/join.err" || fail "the joiner did not say why"
echo "different rules: refused on both sides"

# A wrong password, then the right one (never in the messages' clear text:
# the password is only in kvo.conf).
folder host; folder join
echo "net password open sesame" >>"$work/host/kvo.conf"
echo "net password open says me" >>"$work/join/kvo.conf"
pair 60
[ $hostStatus = 1 ] && [ $joinStatus = 1 ] || fail "wrong password: statuses $hostStatus/$joinStatus, not 1/1"
grep -q "wrong net password" "$work/host.err" || fail "the host did not refuse the wrong password"
grep -q "wrong net password" "$work/join.err" || fail "the joiner was not told"
echo "wrong password: refused on both sides"
folder join
echo "net password open sesame" >>"$work/join/kvo.conf"
pair 60
[ $hostStatus = 0 ] && [ $joinStatus = 0 ] || fail "right password: statuses $hostStatus/$joinStatus, not 0/0"
grep -q "linked session finished" "$work/join.err" || fail "the right password did not link"
echo "right password: linked"
folder join
pair 60
[ $joinStatus = 1 ] || fail "no password against a host that asks for one: status $joinStatus"
grep -q "asks for a net password" "$work/join.err" || fail "the joiner did not say a password is wanted"
echo "no password: refused"

# A third cabinet, and garbage, while two are linked.
folder host; folder join; folder third
"$system" --headless --net-rate 120 --net-frames 900 --workdir "$work/host" --host $port >/dev/null 2>"$work/host.err" &
h=$!; pids+=($h)
sleep 0.3
"$system" --headless --net-rate 120 --net-frames 900 --workdir "$work/join" --join 127.0.0.1:$port >/dev/null 2>"$work/join.err" &
j=$!; pids+=($j)
sleep 2
grep -q "linked with" "$work/host.err" || fail "the first two did not link"
for i in $(seq 1 200); do
  head -c $((RANDOM % 300 + 1)) /dev/urandom >/dev/udp/127.0.0.1/$port 2>/dev/null
done
"$system" --headless --workdir "$work/third" --join 127.0.0.1:$port >/dev/null 2>"$work/third.err"
thirdStatus=$?
[ $thirdStatus = 1 ] || fail "the third cabinet ended with status $thirdStatus, not 1"
grep -q "already linked" "$work/third.err" || fail "the third cabinet was not told the host is linked"
wait $j; joinStatus=$?
wait $h; hostStatus=$?
[ $hostStatus = 0 ] && [ $joinStatus = 0 ] || fail "the linked pair ended with $hostStatus/$joinStatus"
grep -q "linked session finished after 900 frames" "$work/host.err" || fail "the host did not finish its match"
grep -q "desync: " "$work/host.err" "$work/join.err" && fail "a desync was reported"
echo "third cabinet refused, 200 garbage datagrams passed over, the linked pair finished"
exit 0
