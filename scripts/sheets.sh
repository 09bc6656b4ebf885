#!/usr/bin/env bash
# Contact sheets of every screen of the cabinet, drawn by the headless game.
#
#   bash scripts/sheets.sh OUTDIR [BUILD]      (BUILD defaults to build/)
#
# Plays the headless game on key scripts and --fight matches and takes
# screenshots of: the title build-up, the title, a demonstration fight, the
# high-score page, fighter select with no credit and with credits (and a
# second player joined), the versus screen, a fight, the continue countdown,
# name entry, game over, the ending story and its credits, and all twelve
# stages mid-fight - each at 640x480 and at 1920x1440. Writes the pictures to
# OUTDIR/640/ and OUTDIR/1920/ and the sheets (ImageMagick montage):
#   OUTDIR/screens_640.png    every screen at 640x480, full size
#   OUTDIR/screens_1920.png   every screen at 1920x1440, shown at half size
#   OUTDIR/stages_640.png, OUTDIR/stages_1920.png   the twelve stages
# Runs in private copies of the game directory; the build's own stays as it is.
set -euo pipefail

out=${1:?usage: sheets.sh OUTDIR [BUILD]}
build=${2:-build}
game="$build/kvo_system"
[ -x "$game" ] || { echo "sheets.sh: $game not found (build kvo_system first)" >&2; exit 1; }
command -v montage >/dev/null || { echo "sheets.sh: ImageMagick's montage is needed" >&2; exit 1; }

mkdir -p "$out/640" "$out/1920"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh copy of the game directory; extra fyr.conf lines as arguments.
fresh() {
  rm -rf "$work/game"
  cp -r "$build/game" "$work/game"
  local line
  for line in "$@"; do printf '%s\r\n' "$line" >>"$work/game/fyr.conf"; done
}

# The first frame whose trace line matches a pattern (a probe run at 640x480).
# probe KEYS PATTERN OPTIONS...
probe() {
  local keys=$1 pattern=$2
  shift 2
  local frame
  frame=$("$game" --headless --workdir "$work/game" --input "$keys" --trace /dev/stdout "$@" 2>/dev/null |
    grep -n -m1 -- "$pattern" | cut -d: -f1) || true
  [ -n "$frame" ] || { echo "sheets.sh: no frame matched $pattern" >&2; exit 1; }
  echo "$frame"
}

# shoot NAME-PREFIX KEYS "F:NAME F:NAME ..." OPTIONS... : one run per size.
shoot() {
  local keys=$1 shots=$2
  shift 2
  local size dir last=0 args=() s f
  for s in $shots; do
    f=${s%%:*}
    [ "$f" -gt "$last" ] && last=$f
  done
  for size in 640x480 1920x1440; do
    dir="$out/${size%%x*}"
    args=()
    for s in $shots; do args+=(--screenshot "${s%%:*}:$dir/${s#*:}.png"); done
    "$game" --headless --workdir "$work/game" --input "$keys" --size "$size" --frames $((last + 1)) \
      "${args[@]}" "$@" >/dev/null 2>&1
  done
}

keys() { printf '%s\n' "$@" >"$work/keys.txt"; echo "$work/keys.txt"; }

# SHEETS_ONLY="ending stages" (any of attract select fight continue ending
# stages) takes only those pictures again; the sheets are always remade.
want() { [ -z "${SHEETS_ONLY:-}" ] || [[ " $SHEETS_ONLY " == *" $1 "* ]]; }

if want attract; then
# 1. The attract sequence (50 ms frames to reach the high-score page sooner).
echo "attract sequence ..."
fresh
k=$(keys "# nobody plays")
hs=$(probe "$k" '"phase":"HIGHSCORES"' --frame-ms 50 --frames 4000)
title=$(probe "$k" '"phase":"TITLE"' --frame-ms 50 --frames 4000)
demo=$(probe "$k" '"phase":"PLAY"' --frame-ms 50 --frames 4000)
shoot "$k" "40:01_buildup_2s 82:02_buildup_4s 130:03_buildup_6s5 $((title + 120)):04_title \
  $((demo + 240)):05_demo_fight $((hs + 60)):06_highscores" --frame-ms 50
fi

if want select; then
# 2. Fighter select without a credit left, the cursor moved, versus.
echo "select and versus ..."
fresh
k=$(keys "10 1" "30 RETURN" "240 RIGHT" "260 RIGHT" "280 DOWN" "330 Z")
vs=$(probe "$k" '"gameState":3' --frames 1000)
shoot "$k" "220:07_select_0credits 300:08_select_cursor $((vs + 20)):09_versus_sliding $((vs + 150)):10_versus"

# 3. Select with credits, a second player joins, both confirm, versus.
fresh
k=$(keys "10 1" "20 1" "30 1" "40 1" "50 RETURN" "250 4" "280 K" "300 K" "320 I" "360 Z" "362 V")
shoot "$k" "240:11_select_credits 340:12_select_two_players 650:13_versus_two_players"
fi

if want fight; then
# 4. A fight.
echo "fight ..."
fresh
k=$(keys "300-330 RIGHT" "340 Z" "380 X" "420 C")
shoot "$k" "430:14_fight" --fight GEN:cpu-DAZIDI:9
fi

if want continue; then
# 5. A lost match: continue countdown, name entry, game over (--debug:
#    Shift+O knocks out side 1).
echo "continue, name entry, game over ..."
fresh
k=$(keys "60-20000 SHIFT+O")
cont=$(probe "$k" '"gameState":4' --fight GEN:cpu-DAZIDI --debug --frames 20000)
k=$(keys "60-$((cont - 1)) SHIFT+O" \
  "$((cont + 130)) 1" \
  "$((cont + 250)) Z" "$((cont + 260)) Z" "$((cont + 270)) Z" "$((cont + 280)) Z" "$((cont + 290)) Z" \
  "$((cont + 300)) Z" "$((cont + 310)) Z" "$((cont + 320)) Z" "$((cont + 330)) Z" "$((cont + 340)) Z")
entry=$(probe "$k" '"entryMode":2' --fight GEN:cpu-DAZIDI --debug --frames 20000)
k=$(keys "60-$((cont - 1)) SHIFT+O" \
  "$((cont + 130)) 1" \
  "$((cont + 250)) Z" "$((cont + 260)) Z" "$((cont + 270)) Z" "$((cont + 280)) Z" "$((cont + 290)) Z" \
  "$((cont + 300)) Z" "$((cont + 310)) Z" "$((cont + 320)) Z" "$((cont + 330)) Z" "$((cont + 340)) Z" \
  "$((entry + 20)) UP" "$((entry + 30)) UP" "$((entry + 40)) A" "$((entry + 60)) UP" "$((entry + 80)) A" \
  "$((entry + 140)) A" "$((entry + 170)) A")
shoot "$k" "$((cont + 60)):15_continue_no_credit $((cont + 200)):16_continue_credit \
  $((entry + 120)):17_name_entry $((entry + 260)):18_game_over" --fight GEN:cpu-DAZIDI --debug
fi

if want ending; then
# 6. The whole ladder (one round a match, --debug: Shift+P knocks out side 2),
#    then the ending story and its credits.
echo "ending ..."
fresh "max rounds to win 1"
k=$(keys "10 1" "30 RETURN" "160-40000 SHIFT+P")
for f in $(seq 200 100 12000); do echo "$f RETURN"; done >>"$k"
end=$(probe "$k" '"gameState":5' --debug --frame-ms 50 --frames 20000)
shoot "$k" "$((end + 200)):19_ending_story $((end + 540)):20_ending_part2 $((end + 1200)):21_ending_scroll \
  $((end + 1400)):22_ending_credits" --debug --frame-ms 50
fi

if want stages; then
# 7. All twelve stages mid-fight, computer against computer.
echo "stages ..."
fresh
k=$(keys "# watch")
for n in $(seq 1 12); do
  b=$((n % 11 + 1))
  shoot "$k" "560:stage_$(printf %02d "$n")" --fight "cpu-$n:cpu-$b:$n"
done
fi

echo "sheets ..."
for size in 640 1920; do
  geometry=640x480+4+4
  [ "$size" = 1920 ] && geometry=960x720+4+4
  (cd "$out/$size" &&
    montage -label '%t' -font DejaVu-Sans -pointsize 14 -fill white -background '#202020' -tile 4x -geometry "$geometry" \
      [0-9]*.png "$out/screens_$size.png" &&
    montage -label '%t' -font DejaVu-Sans -pointsize 14 -fill white -background '#202020' -tile 4x -geometry "$geometry" \
      stage_*.png "$out/stages_$size.png")
done
echo "written: $out/screens_640.png $out/screens_1920.png $out/stages_640.png $out/stages_1920.png"
