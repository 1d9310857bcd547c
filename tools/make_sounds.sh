#!/usr/bin/env bash
# Regenerates the game's music and effects: builds the synthesiser, renders WAV
# files into a scratch folder, encodes them to Ogg Vorbis into the sound package
# and prints the figures of every file (tools/check_sounds.sh). Run by hand when
# tools/synth_sounds.cpp changes and commit the .ogg files; the build never runs it.
#
#     tools/make_sounds.sh            (needs g++, vorbis-tools and sox)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/content/AssetBundles/InApp/Sound"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for tool in oggenc sox; do
    command -v "$tool" > /dev/null || { echo "$tool is missing: apt-get install vorbis-tools sox"; exit 1; }
done
g++ -std=c++20 -O2 -o "$work/synth" "$here/tools/synth_sounds.cpp"
"$work/synth" "$work/wav" > /dev/null

# Music around 96 kb/s, effects a little higher (they are short and carry transients).
rm -f "$out"/BGM_*.wav "$out"/SE_*.wav "$out"/BGM_*.ogg "$out"/SE_*.ogg
for wav in "$work"/wav/*.wav; do
    name="$(basename "$wav" .wav)"
    case "$name" in BGM_*) quality=2 ;; *) quality=4 ;; esac
    oggenc --quiet --quality "$quality" --output "$out/$name.ogg" "$wav"
done
"$here/tools/check_sounds.sh" "$out" "$work/wav"
