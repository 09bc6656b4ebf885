#!/usr/bin/env bash
# Regenerates all of the game's audio content from the readable sources:
#   assets/sound/effects.sfx  synthesized effects      -> content/data/sound/*.wav
#   assets/sound/voices.txt   announcer and fighters   -> content/data/sound/*.wav
#   assets/music/*.song       music                    -> content/data/music/*.mp3
# then listens to the spoken announcer samples (tools/audio/listen.sh, which
# writes tools/audio/listening.txt) and writes the statistics report
# (tools/audio/stats.sh). The generator fails when the listening check misses
# its aim, after writing every file, so the misheard samples can be examined.
#
# Usage: tools/audio/generate.sh [--no-setup] [--only-sound|--only-music]
# The output is reproducible: the synthesizer seeds every random value from
# the source, flite and espeak-ng render the same text the same way, sox runs
# in repeatable mode without dither, lame is deterministic.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

setup=1
do_sound=1
do_music=1
for arg in "$@"; do
  case "$arg" in
    --no-setup) setup=0 ;;
    --only-sound) do_music=0 ;;
    --only-music) do_sound=0 ;;
    *) echo "usage: $0 [--no-setup] [--only-sound|--only-music]" >&2; exit 2 ;;
  esac
done

if [ "$setup" = 1 ]; then
  bash scripts/setup.sh --content-tools
fi
for tool in espeak-ng flite sox lame cmake pocketsphinx_batch; do
  command -v "$tool" >/dev/null || { echo "generate: $tool is missing (run scripts/setup.sh --content-tools)" >&2; exit 1; }
done

# The synthesizer, built on its own so the game's build is not needed.
tools_build="$root/build/audio-tools"
cmake -S tools/audio -B "$tools_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tools_build" -j2 >/dev/null
synth="$tools_build/kvo_synth"

sound_dir="$root/content/data/sound"
music_dir="$root/content/data/music"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$sound_dir" "$music_dir"

# sox in repeatable mode, no dither: same input, same bytes.
SOX=(sox -R -D -V1)

# Voice shaping. Announcer: a low shelf for a chest voice, a little presence,
# compressed, a short room, normalised; no overdrive or hall, which blur the
# consonants. Laugh: the big and dark hall voice of the god's laugh (lowered,
# compressed, overdriven, a slap echo and a hall). Fighters: compressed and
# slightly driven, a small room.
voice_chain() {
  local style="$1" shift="$2"
  local common=(silence 1 0.004 -42d pitch "$shift")
  case "$style" in
    announcer)
      echo "${common[@]}" highpass 60 bass +5 110 equalizer 2800 1.2q +2 \
        compand 0.005,0.12 6:-70,-60,-30,-16,0,-8 -3 -70 0.005 \
        reverb 20 60 25 100 5 -9 \
        gain -n -1 \
        reverse silence 1 0.01 -58d fade q 0.03 reverse fade q 0.004 \
        rate -v 22050 gain -n -1 ;;
    laugh)
      echo "${common[@]}" highpass 70 bass +6 100 treble +2 \
        compand 0.004,0.10 6:-70,-60,-30,-14,0,-5 -4 -70 0.004 \
        overdrive 7 12 highpass 30 \
        echo 0.9 0.75 70 0.22 150 0.10 \
        reverb 35 50 80 100 10 -6 \
        gain -n -1 \
        reverse silence 1 0.01 -58d fade q 0.03 reverse fade q 0.004 \
        rate -v 22050 gain -n -1 ;;
    fighter)
      echo "${common[@]}" highpass 70 bass +3 treble +2 \
        compand 0.003,0.08 6:-70,-60,-28,-12,0,-5 -3 -70 0.003 \
        overdrive 4 10 highpass 30 \
        reverb 18 50 40 100 0 -9 \
        gain -n -1 \
        reverse silence 1 0.01 -58d fade q 0.03 reverse fade q 0.003 \
        rate -v 22050 gain -n -2 ;;
    *) echo "generate: unknown voice style '$style'" >&2; return 1 ;;
  esac
}

trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

if [ "$do_sound" = 1 ]; then
  echo "generate: effects"
  "$synth" sfx assets/sound/effects.sfx "$sound_dir"

  echo "generate: voices"
  count=0
  while IFS='|' read -r name style _check voice pitch speed shift text; do
    name="$(trim "$name")"
    case "$name" in ''|'#'*) continue ;; esac
    style="$(trim "$style")"; voice="$(trim "$voice")"; pitch="$(trim "$pitch")"
    speed="$(trim "$speed")"; shift="$(trim "$shift")"; text="$(trim "$text")"
    raw="$work/$name.raw.wav"
    case "$voice" in
      flite:*)
        # flite's voices set their own pitch; speed is a duration stretch.
        [ "$pitch" = - ] || { echo "generate: $name: $voice keeps its own pitch, write - for it" >&2; exit 1; }
        flite -voice "${voice#flite:}" --setf duration_stretch="$speed" -t "$text" -o "$raw" ;;
      *) espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$raw" "$text" ;;
    esac
    # shellcheck disable=SC2046
    "${SOX[@]}" "$raw" -b 16 -c 1 "$sound_dir/$name.wav" $(voice_chain "$style" "$shift")
    count=$((count + 1))
  done < assets/sound/voices.txt
  echo "generate: $count voice samples"
fi

if [ "$do_music" = 1 ]; then
  echo "generate: music"
  for song in assets/music/*.song; do
    name="$(basename "$song" .song)"
    "$synth" song "$song" "$work/$name.wav"
    # Constant bit rate, mono; the LAME info tag carries the encoder delay and
    # padding so gapless decoders loop the stage tracks without a gap.
    lame --quiet --noreplaygain -m m --cbr -b 96 -q 2 "$work/$name.wav" "$music_dir/$name.mp3"
  done
fi

listened=0
if [ "$do_sound" = 1 ]; then
  echo "generate: listening"
  bash tools/audio/listen.sh --label "the shipped samples" --out tools/audio/listening.txt || listened=$?
fi
bash tools/audio/stats.sh
if [ "$listened" != 0 ]; then
  echo "generate: the spoken samples miss the listening check's aim (tools/audio/listening.txt)" >&2
  exit 1
fi
