#!/usr/bin/env bash
# The layers of the game, lowest first: platform/ <- engine/ <- fight/ <-
# fighters/ <- game/ <- net/ (linked cabinets) and training/ (the training
# mode), the two modes side by side. A file may include headers of its own
# layer and the layers below it, never above; fight/ and fighters/ talk to the machine only
# through the engine, never platform/ directly. (Each layer is its own
# library linking only the ones below, so a call upward does not link
# either.)
#
# Prints every include that breaks the rule and exits 1 when there is one.
#
# The program's main (game/main.cpp, in no layer's library) installs the game
# and the link above it, so it may include them all.
#
# Given the layer libraries (platform, engine, fight, fighters, game and,
# where it is built, net, in that order: the `layers` CTest passes them), it
# checks the same on the
# symbols: no library uses a function or value defined in a higher one, and
# the fight and the fighters use none of the platform's. (A static library
# can still link such a call when the higher library's object happens to be
# pulled in for another reason; the symbols tell.)
#   scripts/check_layers.sh [PLATFORM.a ENGINE.a FIGHT.a FIGHTERS.a GAME.a [NET.a]]
set -u
libs=()
for lib in "$@"; do
  if [ ! -f "$lib" ]; then
    echo "no such library: $lib" >&2
    exit 2
  fi
  libs+=("$(realpath "$lib")")
done
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    platform) echo 0 ;; engine) echo 1 ;; fight) echo 2 ;; fighters) echo 3 ;; game) echo 4 ;; net | training) echo 5 ;; *) echo -1 ;;
  esac
}

status=0
for dir in platform engine fight fighters game net training; do
  own=$(rank "$dir")
  for file in "$dir"/*.cpp "$dir"/*.h; do
    [ -e "$file" ] || continue
    [ "$file" = game/main.cpp ] && continue
    while IFS= read -r header; do
      layer=${header%%/*}
      other=$(rank "$layer")
      [ "$other" -lt 0 ] && continue
      if [ "$other" -gt "$own" ]; then
        echo "upward include: $file includes $header"
        status=1
      elif [ "$layer" = platform ] && { [ "$dir" = fight ] || [ "$dir" = fighters ]; }; then
        echo "platform include: $file includes $header (only the engine talks to the platform)"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done

if [ "${#libs[@]}" = 5 ] || [ "${#libs[@]}" = 6 ]; then
  names=(platform engine fight fighters game net)
  top=$((${#libs[@]} - 1))
  export LC_ALL=C
  defined() { nm -C --defined-only "$1" | sed -n 's/^[0-9a-fA-F]* [TDBRVW] //p' | sort -u; }
  undefined() { nm -C --undefined-only "$1" | sed 's/^ *U //' | sort -u; }
  for low in $(seq 1 $((top - 1))); do
    for high in $(seq $((low + 1)) $top) 0; do
      [ "$high" = 0 ] && { [ "$low" = 1 ] || [ "$low" -ge 4 ]; } && continue
      while IFS= read -r symbol; do
        [ -n "$symbol" ] || continue
        echo "upward call: ${names[$low]} uses $symbol of ${names[$high]}"
        status=1
      done < <(comm -12 <(undefined "${libs[$low]}") <(defined "${libs[$high]}"))
    done
  done
elif [ "${#libs[@]}" != 0 ]; then
  echo "usage: $0 [PLATFORM.a ENGINE.a FIGHT.a FIGHTERS.a GAME.a [NET.a]]" >&2
  exit 2
fi
[ "$status" = 0 ] && echo "layers: every include and every call goes down"
exit $status
