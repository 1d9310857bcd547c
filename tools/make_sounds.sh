#!/usr/bin/env bash
# Regenerates the game's music and effects: builds the synthesiser, renders WAV
# files into a scratch folder, encodes them to Ogg Vorbis into the sound package
# and prints the figures of every file (tools/check_sounds.sh). Run by hand when
# tools/synth_sounds.cpp changes and commit the .ogg files; the build never runs it.
#
# The floor music and the finale are played from their scores (standard MIDI files the
# synthesiser writes) through FluidSynth with the General MIDI soundfont: its sampled
# brass, marimba, steel drums, celesta and drum kit carry harmonics the synthesiser's
# voices cut off, and its hats and shakers roll off where the synthesiser's are flat
# noise. A loop is played twice over and its second pass kept, so the tails of the
# first ring on into its start and the seam is clean; each piece is brought to the RMS
# level of the synthesiser's own rendering, with a limiter on its peaks. The drum roll
# and the effects stay the synthesiser's.
#
#     tools/make_sounds.sh            (needs g++, vorbis-tools, sox, fluidsynth and fluid-soundfont-gm)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/content/AssetBundles/InApp/Sound"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
scored="BGM_0000 BGM_0001 BGM_0002 BGM_0003 BGM_0010"
for tool in oggenc sox fluidsynth; do
    command -v "$tool" > /dev/null ||
        { echo "$tool is missing: apt-get install vorbis-tools sox fluidsynth fluid-soundfont-gm"; exit 1; }
done
[ -f "$soundfont" ] || { echo "$soundfont is missing: apt-get install fluid-soundfont-gm"; exit 1; }
g++ -std=c++20 -O2 -o "$work/synth" "$here/tools/synth_sounds.cpp"
"$work/synth" "$work/wav" > /dev/null
"$work/synth" --scores "$work/scores" > /dev/null
rms() { sox "$1" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}'; }
for name in $scored; do
    wav="$work/wav/$name.wav"
    length="$(sox --info -D "$wav")"
    fluidsynth -n -i -q -g 0.6 -r 44100 -F "$work/$name.played.wav" "$soundfont" "$work/scores/$name.mid" > /dev/null
    sox "$work/$name.played.wav" "$work/$name.loop.wav" trim "$length" "$length"
    gain="$(python3 -c "print(round($(rms "$wav") - ($(rms "$work/$name.loop.wav")), 2))")"
    sox "$work/$name.loop.wav" "$wav" gain -l "$gain"
done

# Music around 96 kb/s, effects a little higher (they are short and carry transients).
rm -f "$out"/BGM_*.wav "$out"/SE_*.wav "$out"/BGM_*.ogg "$out"/SE_*.ogg
for wav in "$work"/wav/*.wav; do
    name="$(basename "$wav" .wav)"
    case "$name" in BGM_*) quality=2 ;; *) quality=4 ;; esac
    oggenc --quiet --quality "$quality" --output "$out/$name.ogg" "$wav"
done
"$here/tools/check_sounds.sh" "$out" "$work/wav"
