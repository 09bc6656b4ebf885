#!/usr/bin/env bash
# The layers of the game, lowest first: platform/ <- engine/ <- fight/ <-
# fighters/ <- game/ <- net/ (linked cabinets; the program's main installs it). A file may include headers of its own layer and the
# layers below it, never above; fight/ and fighters/ talk to the machine only
# through the engine, never platform/ directly.
#
# Prints every include that breaks the rule and exits 1 when one is not among
# the known exceptions below (today's, to be taken out as the fight code is
# freed of the arcade screens). An exception that no longer occurs is
# reported too, so the list only shrinks.
set -u
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    platform) echo 0 ;; engine) echo 1 ;; fight) echo 2 ;; fighters) echo 3 ;; game) echo 4 ;; net) echo 5 ;; *) echo -1 ;;
  esac
}

# file -> included header, as "FILE HEADER".
known=$(cat <<'LIST'
fight/fight_draw.cpp fighters/computer.h
fight/fight_draw.cpp game/gameflow.h
fight/fight_draw.cpp game/roster.h
fight/fight_draw.cpp game/round.h
fight/fight_draw.cpp game/settings.h
fight/fight_update.cpp fighters/computer.h
fight/fight_update.cpp fighters/moveset.h
fight/fight_update.cpp game/duelstats.h
fight/fight_update.cpp game/gameflow.h
fight/fight_update.cpp game/round.h
fight/fight_update.cpp game/screens.h
fight/fight_update.cpp game/settings.h
fight/fight_update.cpp platform/platform.h
fight/fighter.cpp game/settings.h
fight/hits.cpp game/duelstats.h
fight/hits.cpp game/gameflow.h
fight/hits.cpp game/settings.h
fight/motions.cpp game/settings.h
fight/physics.cpp game/roster.h
fight/physics.cpp game/settings.h
fighters/computer.cpp game/settings.h
fighters/hyker.cpp game/settings.h
fighters/mako.cpp game/settings.h
fighters/moveset.cpp game/roster.h
game/main.cpp net/netplay.h
LIST
)

status=0
found=""
for dir in platform engine fight fighters game net; do
  own=$(rank "$dir")
  for file in "$dir"/*.cpp "$dir"/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r header; do
      layer=${header%%/*}
      other=$(rank "$layer")
      [ "$other" -lt 0 ] && continue
      bad=0
      [ "$other" -gt "$own" ] && bad=1
      if [ "$layer" = platform ] && { [ "$dir" = fight ] || [ "$dir" = fighters ]; }; then bad=1; fi
      [ "$bad" = 1 ] || continue
      found+="$file $header"$'\n'
      if ! grep -qxF "$file $header" <<<"$known"; then
        echo "upward include: $file includes $header"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done
while IFS= read -r entry; do
  [ -n "$entry" ] || continue
  if ! grep -qxF "$entry" <<<"$found"; then
    echo "known exception no longer occurs (take it out of scripts/check_layers.sh): $entry"
    status=1
  fi
done <<<"$known"
known_count=$(grep -c . <<<"$known")
[ "$status" = 0 ] && echo "layers: no new upward include ($known_count known exceptions left)"
exit $status
