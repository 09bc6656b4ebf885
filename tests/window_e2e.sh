#!/usr/bin/env bash
# Starts the real SDL window under a virtual X server, presses keys with
# xdotool and checks that they reach the game through the trace; then quits
# with F10 and checks the program ended cleanly.
# Usage: window_e2e.sh KVO_SYSTEM GAME_DIR
set -u
exe=$1
gamedir=$2
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_e2e: $tool is missing (run scripts/setup.sh)"
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game writes its statistics and scores: give it its own copy.
cp -r "$gamedir" "$work/game"
gamedir="$work/game"

cat > "$work/drive.sh" <<DRIVE
#!/usr/bin/env bash
set -u
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy
"$exe" --workdir "$gamedir" --trace "$work/trace.jsonl" --record "$work/keys.txt" --frames 100000 \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=\$!
wid=\$(timeout 30 xdotool search --sync --name 'KVO - Flint And Fury' | head -n 1)
if [ -z "\$wid" ]; then echo "window did not appear"; kill \$pid; exit 1; fi
xdotool windowfocus --sync "\$wid"
sleep 0.5
# Pause with P (held a moment so several frames see it), then Z.
xdotool keydown p; sleep 0.3; xdotool keyup p
sleep 0.3
xdotool keydown z; sleep 0.3; xdotool keyup z
sleep 0.3
import -window "\$wid" "$work/shot.png" 2>/dev/null || true
# F11 to fullscreen and back: the drawing surface follows the window.
xdotool key F11; sleep 1
xdotool windowfocus --sync "\$wid"
xdotool key F11; sleep 1
xdotool keydown F10; sleep 0.3; xdotool keyup F10
for i in \$(seq 1 100); do
  if ! kill -0 \$pid 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 \$pid 2>/dev/null; then echo "the game did not quit on F10"; kill \$pid; exit 1; fi
wait \$pid
echo "exit=\$?"
DRIVE
chmod +x "$work/drive.sh"

result=$(timeout 90 xvfb-run -a -s '-screen 0 1024x768x24' "$work/drive.sh")
echo "$result"
fail=0
case "$result" in *"exit=0"*) ;; *) echo "FAIL: the game did not end cleanly"; fail=1 ;; esac
trace="$work/trace.jsonl"
if [ ! -s "$trace" ]; then echo "FAIL: no trace written"; exit 1; fi
grep -q '"paused":1' "$trace" || { echo "FAIL: P never paused the game"; fail=1; }
grep -q '"quitRequested":1' "$trace" || { echo "FAIL: F10 never requested the quit"; fail=1; }
grep -q '^[0-9-]* .*P' "$work/keys.txt" || { echo "FAIL: the recording has no P"; fail=1; }
grep -q '^[0-9-]* .*Z' "$work/keys.txt" || { echo "FAIL: the recording has no Z"; fail=1; }
# Once the input words exist, Z must reach player 1's first button.
if grep -q '"player1"' "$trace"; then
  grep -q '"player1":{[^}]*"button":\[1,' "$trace" || { echo "FAIL: Z never reached player 1's button 1"; fail=1; }
fi
sizes=$(grep -o '"screenWidth":[0-9]*,"screenHeight":[0-9]*' "$trace" | uniq | tr '\n' ' ')
case "$sizes" in
  *'"screenWidth":1024,"screenHeight":768 "screenWidth":640,"screenHeight":480'*) ;;
  *) echo "FAIL: F11 did not go fullscreen and back (sizes: $sizes)"; fail=1 ;;
esac
if [ -n "${KVO_E2E_SHOT:-}" ] && [ -f "$work/shot.png" ]; then cp "$work/shot.png" "$KVO_E2E_SHOT"; fi
frames=$(wc -l < "$trace")
echo "window_e2e: $frames frames traced"

# A recorded window session replays headless to the same trace: the real
# clock's frame lengths, a computer opponent, blood. Both runs start from the
# same files (the replay from a copy made before the session).
cp -r "$gamedir" "$work/replaygame"
cat > "$work/session.sh" <<DRIVE
#!/usr/bin/env bash
set -u
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy
"$exe" --workdir "$gamedir" --fight GEN:cpu-JABBER --trace "$work/session.jsonl" --record "$work/session.rec" \
  >/dev/null 2>"$work/session.err" &
pid=\$!
wid=\$(timeout 30 xdotool search --sync --name 'KVO - Flint And Fury' | head -n 1)
if [ -z "\$wid" ]; then echo "window did not appear"; kill \$pid; exit 1; fi
xdotool windowfocus --sync "\$wid"
sleep 4
for i in 1 2 3 4 5; do
  xdotool keydown Right; sleep 0.5; xdotool keyup Right
  xdotool keydown z; sleep 0.1; xdotool keyup z; sleep 0.3
  xdotool keydown x; sleep 0.1; xdotool keyup x; sleep 0.4
done
xdotool keydown F10; sleep 0.3; xdotool keyup F10
wait \$pid
echo "exit=\$?"
DRIVE
chmod +x "$work/session.sh"
result=$(timeout 90 xvfb-run -a -s '-screen 0 1024x768x24' "$work/session.sh")
case "$result" in *"exit=0"*) ;; *) echo "FAIL: the recorded session did not end cleanly ($result)"; fail=1 ;; esac
if "$exe" --headless --workdir "$work/replaygame" --replay "$work/session.rec" --trace "$work/replay.jsonl" \
    >/dev/null 2>"$work/replay.err"; then
  if cmp -s "$work/session.jsonl" "$work/replay.jsonl"; then
    echo "window_e2e: the recorded session ($(wc -l < "$work/session.jsonl") frames) replays to the same trace"
  else
    echo "FAIL: the replay's trace differs from the window session's"; fail=1
  fi
  grep -q '"bloodLive":[1-9]' "$work/session.jsonl" || { echo "FAIL: the session spilt no blood"; fail=1; }
else
  echo "FAIL: the replay did not run: $(cat "$work/replay.err" | tail -1)"; fail=1
fi
[ $fail -eq 0 ] && echo "window_e2e: passed"
exit $fail
