#!/usr/bin/env bash
# Runs the duelrec window under a virtual X server: the window must come up
# with its caption and size, a click on a button must draw that page, key 3
# the hits page, and Esc must end the program.
# Usage: window_e2e.sh DUELREC_EXE STATS_FILE WORK_DIR
set -u
exe=$1 data=$2 work=$3
for tool in xvfb-run xdotool /usr/bin/import /usr/bin/convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
mkdir -p "$work"
if [ -z "${DUELREC_E2E_INSIDE:-}" ]; then
  DUELREC_E2E_INSIDE=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi
unset SDL_VIDEODRIVER

fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
pixel() {
  /usr/bin/convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

"$exe" --file "$data" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^FYR Duelrec$' | head -1)
[ -n "$wid" ] || fail "no window captioned 'FYR Duelrec'"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "763x582" ] || fail "window is $geometry"
sleep 0.5

/usr/bin/import -window "$wid" "$work/start.png"
face=$(pixel "$work/start.png" 245 20)
[ "$face" = "192,192,192" ] || fail "no button face at (245, 20): $face"

# TOTAL DAMAGE: the first fighter's bar is filled blue.
xdotool mousemove --window "$wid" 488 20 click 1
sleep 0.5
/usr/bin/import -window "$wid" "$work/damage.png"
fill=$(pixel "$work/damage.png" 104 175)
[ "$fill" = "0,0,128" ] || fail "total damage bar fill is $fill"

# Key 3: the hits page, won drawn in red over thrown.
xdotool key --window "$wid" 3
sleep 0.5
/usr/bin/import -window "$wid" "$work/hits.png"
fill=$(pixel "$work/hits.png" 104 175)
[ "$fill" = "128,0,0" ] || fail "hits bar fill is $fill"

xdotool key --window "$wid" Escape 2>/dev/null
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end the program"
wait "$pid" || fail "exit status $?"
echo "ok"
