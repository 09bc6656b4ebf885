#!/usr/bin/env bash
# The listening check: an automatic speech recogniser (pocketsphinx with its
# US English model) stands in for a player's ear and scores every spoken
# announcer sample of assets/sound/voices.txt.
#
#   free         the word or phrase heard with the recogniser's whole English
#                vocabulary (a harsh test; read it as a ranking)
#   picked       the recogniser chooses among the announcer's phrases (or,
#                for a name file, among the twelve fighter names)
#   disturbed    the same choice after small changes a real cabinet makes:
#                half a second of silence around the sample, tempo -7 % and
#                +7 %, light white noise (-35 dBFS, about 20 dB below the voice)
#
# The voices.txt column "check" says what a sample is: word (the round flow),
# phrase (the other announcer lines), name (a fighter's name, its expected
# pronunciation in tools/audio/names.dict) or - (not checked: cries, laughs).
#
# Usage: tools/audio/listen.sh [--sounds DIR] [--label TEXT] [--out FILE] [--quiet]
#   --sounds DIR  the samples to score (default content/data/sound)
#   --label TEXT  the voice named in the table's heading
#   --out FILE    also write the table to FILE
#   --quiet       print only the table, not the misheard samples
# Exits 1 when the aim is missed: every sample picked correctly and at least
# 90 % of the disturbed runs. Needs sox, pocketsphinx, pocketsphinx-en-us.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

sounds=content/data/sound
label=""
out=""
quiet=0
while [ $# -gt 0 ]; do
  case "$1" in
    --sounds) sounds="${2:?}"; shift 2 ;;
    --label) label="${2:?}"; shift 2 ;;
    --out) out="${2:?}"; shift 2 ;;
    --quiet) quiet=1; shift ;;
    *) echo "usage: $0 [--sounds DIR] [--label TEXT] [--out FILE] [--quiet]" >&2; exit 2 ;;
  esac
done

model=/usr/share/pocketsphinx/model/en-us
for tool in pocketsphinx_batch sox; do
  command -v "$tool" >/dev/null || { echo "listen: $tool is missing (run scripts/setup.sh --content-tools)" >&2; exit 1; }
done
[ -f "$model/cmudict-en-us.dict" ] || { echo "listen: no model in $model (package pocketsphinx-en-us)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
SOX=(sox -R -D -V1)
RAW=(-t raw -r 16000 -b 16 -e signed-integer -c 1)

trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; printf '%s' "${s%"${s##*[![:space:]]}"}"; }
# "Holy smoke! A draw!" -> "holy smoke a draw"
# Only plain letters: the words are looked up in the recogniser's dictionary.
# shellcheck disable=SC2018
words_of() { printf '%s' "$1" | tr '[:upper:]' '[:lower:]' | tr -c 'a-z' ' ' | tr -s ' ' | sed 's/^ //; s/ $//'; }

# ---- what is checked, and what each sample should be heard as
files=() kinds=() expect=()
while IFS='|' read -r name _style check _rest; do
  name="$(trim "$name")"
  case "$name" in ''|'#'*) continue ;; esac
  check="$(trim "$check")"
  case "$check" in
    word|phrase) text="${_rest##*|}"; files+=("$name"); kinds+=("$check"); expect+=("$(words_of "$(trim "$text")")") ;;
    name) files+=("$name"); kinds+=(name); expect+=("$name") ;;
    -) ;;
    *) echo "listen: $name: unknown check '$check'" >&2; exit 1 ;;
  esac
done < assets/sound/voices.txt

# ---- grammars and the pronunciations they need
phrases=() names=()
for i in "${!files[@]}"; do
  if [ "${kinds[$i]}" = name ]; then names+=("${expect[$i]}"); else phrases+=("${expect[$i]}"); fi
done
grammar() {  # name, alternatives...
  local g="$1"; shift
  printf '#JSGF V1.0;\ngrammar %s;\npublic <say> = ' "$g"
  local sep=""
  for a in "$@"; do printf '%s%s' "$sep" "$a"; sep=" | "; done
  printf ';\n'
}
grammar phrases "${phrases[@]}" > "$work/phrases.gram"
grammar names "${names[@]}" > "$work/names.gram"
{
  for w in $(printf '%s\n' "${phrases[@]}" | tr ' ' '\n' | sort -u); do
    grep -m1 "^$w " "$model/cmudict-en-us.dict" || { echo "listen: '$w' is not in the dictionary" >&2; exit 1; }
  done
  for n in "${names[@]}"; do
    grep -m1 "^$n " tools/audio/names.dict || { echo "listen: no pronunciation for '$n' in tools/audio/names.dict" >&2; exit 1; }
  done
} > "$work/words.dict"

# ---- the recordings: clean, and each disturbance
disturbances=(pad slow fast noise)
mkdir -p "$work/clean" "${disturbances[@]/#/$work/}"
for f in "${files[@]}"; do
  wav="$sounds/$f.wav"
  [ -f "$wav" ] || { echo "listen: missing $wav" >&2; exit 1; }
  clean="$work/clean/$f.raw"
  "${SOX[@]}" "$wav" "${RAW[@]}" "$clean" rate -v 16000
  "${SOX[@]}" "${RAW[@]}" "$clean" "${RAW[@]}" "$work/pad/$f.raw" pad 0.5 0.5
  "${SOX[@]}" "${RAW[@]}" "$clean" "${RAW[@]}" "$work/slow/$f.raw" tempo -s 0.93
  "${SOX[@]}" "${RAW[@]}" "$clean" "${RAW[@]}" "$work/fast/$f.raw" tempo -s 1.07
  "${SOX[@]}" -n "${RAW[@]}" "$work/hiss.raw" synth "$(( $(stat -c %s "$clean") / 2 ))s" whitenoise vol 0.03
  "${SOX[@]}" -m -v 1 "${RAW[@]}" "$clean" -v 1 "${RAW[@]}" "$work/hiss.raw" "${RAW[@]}" "$work/noise/$f.raw"
done

# Decodes the listed utterances in one recogniser run; writes "uttid<TAB>words".
decode() {  # out, list, extra options...
  local out="$1" list="$2"; shift 2
  [ -s "$list" ] || { : > "$out"; return; }
  pocketsphinx_batch -hmm "$model/en-us" -ctl "$list" -cepdir "$work" -cepext .raw \
    -adcin yes -adchdr 0 -hyp "$work/hyp.txt" -logfn "$work/decode.log" "$@" \
    || { echo "listen: the recogniser failed; its log:" >&2; tail -20 "$work/decode.log" >&2; exit 1; }
  # "words (uttid score)"; words may be empty
  sed -E 's/^(.*) ?\(([^ ]+) -?[0-9]+\)$/\2\t\1/; s/[[:space:]]+$//' "$work/hyp.txt" > "$out"
}
: > "$work/free.ctl"; : > "$work/phrases.ctl"; : > "$work/names.ctl"
for i in "${!files[@]}"; do
  f="${files[$i]}"
  if [ "${kinds[$i]}" = name ]; then list="$work/names.ctl"; else list="$work/phrases.ctl"; echo "clean/$f" >> "$work/free.ctl"; fi
  for d in clean "${disturbances[@]}"; do echo "$d/$f" >> "$list"; done
done
decode "$work/free.hyp" "$work/free.ctl" -lm "$model/en-us.lm.bin" -dict "$model/cmudict-en-us.dict"
decode "$work/phrases.hyp" "$work/phrases.ctl" -jsgf "$work/phrases.gram" -dict "$work/words.dict"
decode "$work/names.hyp" "$work/names.ctl" -jsgf "$work/names.gram" -dict "$work/words.dict"

heard() {  # hyp file, uttid
  awk -F'\t' -v id="$2" '$1 == id { print $2; found = 1 } END { if (!found) print "" }' "$1" | head -1
}

# ---- scores
declare -A free_ok picked_ok dist_ok count
misses=()
for k in word phrase name; do free_ok[$k]=0; picked_ok[$k]=0; dist_ok[$k]=0; count[$k]=0; done
for i in "${!files[@]}"; do
  f="${files[$i]}" k="${kinds[$i]}" want="${expect[$i]}"
  count[$k]=$((count[$k] + 1))
  hyp="$work/phrases.hyp"; [ "$k" = name ] && hyp="$work/names.hyp"
  if [ "$k" != name ]; then
    got="$(heard "$work/free.hyp" "clean/$f")"
    if [ "$got" = "$want" ]; then free_ok[$k]=$((free_ok[$k] + 1)); else misses+=("$f.wav free: \"$got\""); fi
  fi
  got="$(heard "$hyp" "clean/$f")"
  if [ "$got" = "$want" ]; then picked_ok[$k]=$((picked_ok[$k] + 1)); else misses+=("$f.wav picked: \"$got\" for \"$want\""); fi
  for d in "${disturbances[@]}"; do
    got="$(heard "$hyp" "$d/$f")"
    if [ "$got" = "$want" ]; then dist_ok[$k]=$((dist_ok[$k] + 1)); else misses+=("$f.wav $d: \"$got\" for \"$want\""); fi
  done
done

nd=${#disturbances[@]}
table() {
  echo "Listening check (tools/audio/listen.sh)${label:+: $label}"
  echo
  echo "| samples | heard freely | picked among the choices | disturbed runs picked |"
  echo "|---|---|---|---|"
  local total_picked=0 total=0 total_dist=0 total_runs=0
  for k in word phrase name; do
    local n=${count[$k]}
    [ "$n" -gt 0 ] || continue
    local what free
    case "$k" in
      word) what="round-flow words" ;;
      phrase) what="other announcer phrases" ;;
      name) what="fighter names" ;;
    esac
    free="${free_ok[$k]} / $n"; [ "$k" = name ] && free="-"
    printf '| %s (%d) | %s | %d / %d | %d / %d |\n' "$what" "$n" "$free" "${picked_ok[$k]}" "$n" \
      "${dist_ok[$k]}" $((n * nd))
    total_picked=$((total_picked + picked_ok[$k])); total=$((total + n))
    total_dist=$((total_dist + dist_ok[$k])); total_runs=$((total_runs + n * nd))
  done
  printf '| all (%d) | | %d / %d | %d / %d (%d %%) |\n' "$total" "$total_picked" "$total" \
    "$total_dist" "$total_runs" $((100 * total_dist / total_runs))
  echo
  echo "Choices: ${#phrases[@]} announcer phrases, ${#names[@]} fighter names."
  echo "Disturbances: 0.5 s silence before and after, tempo -7 %, tempo +7 %, white noise at -35 dBFS."
  echo "Recogniser: pocketsphinx $(dpkg-query -W -f='${Version}' pocketsphinx 2>/dev/null || echo '?'), US English model."
  echo "Aim: every sample picked, 90 % of the disturbed runs: $verdict."
}
total=${#files[@]}
picked=$((picked_ok[word] + picked_ok[phrase] + picked_ok[name]))
dist=$((dist_ok[word] + dist_ok[phrase] + dist_ok[name]))
verdict=met
if [ "$picked" -ne "$total" ] || [ $((10 * dist)) -lt $((9 * total * nd)) ]; then verdict="MISSED"; fi

if [ -n "$out" ]; then table > "$out"; fi
table
if [ "$quiet" = 0 ] && [ ${#misses[@]} -gt 0 ]; then
  echo
  echo "Misheard:"
  printf '  %s\n' "${misses[@]}"
fi
[ "$verdict" = met ]
