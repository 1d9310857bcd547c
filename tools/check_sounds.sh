#!/usr/bin/env bash
# Figures of every sound file of a folder: length, channels, rate and size (soxi),
# peak and RMS level (sox stats), the RMS of the loudest 400 ms (a momentary
# loudness, what the ear judges a piece by), and for the looping music the seam:
# the step from the last decoded sample back to the first against the 99.9th
# percentile step inside the piece. With the folder of the source WAVs, also the
# seam before encoding. Fails when a seam jumps more than the piece does inside.
#
#     tools/check_sounds.sh content/AssetBundles/InApp/Sound [wav-folder]
set -euo pipefail
folder="$1"
sources="${2:-}"
loops=" BGM_0000 BGM_0001 BGM_0002 BGM_0003 BGM_0010 "
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Loudest 400 ms in dBFS, and (for loops) "seam inside" in 16-bit units, of a raw stereo s16 file.
measure() {
    python3 - "$1" "$2" <<'EOF'
import array, math, sys
data = array.array('h', open(sys.argv[1], 'rb').read())
frames = len(data) // 2
window = min(frames, int(0.4 * 44100))
power = [0.0] * (frames + 1)
for i in range(frames):
    l, r = data[2 * i], data[2 * i + 1]
    power[i + 1] = power[i] + l * l + r * r
best = max(power[i + window] - power[i] for i in range(0, frames - window + 1, 441))
loud = 10 * math.log10(best / (2 * window) / 32768.0 ** 2) if best > 0 else -math.inf
out = f"{loud:.1f}"
if sys.argv[2] == "loop":
    worst, seam = 0, 0
    for ch in (0, 1):
        x = data[ch::2]
        steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
        worst = max(worst, steps[int(len(steps) * 0.999)])
        seam = max(seam, abs(x[0] - x[-1]))
    out += f" {seam} {worst}"
print(out)
EOF
}

printf '%-9s %7s %3s %6s %7s %7s %8s %6s  %s\n' file seconds ch rate "peak" "RMS" "loud400" kB "loop seam / inside"
failed=0
for file in "$folder"/*.ogg; do
    name="$(basename "$file" .ogg)"
    stats="$(sox "$file" -n stats 2>&1)"
    field() { echo "$stats" | awk -v key="$1" 'index($0, key) == 1 { print $(NF) }' | head -1; }
    sox "$file" -t s16 -e signed -c 2 "$work/$name.raw"
    kind=shot
    case "$loops" in *" $name "*) kind=loop ;; esac
    read -r loud step inside < <(measure "$work/$name.raw" "$kind")
    seam=""
    if [ "$kind" = loop ]; then
        seam="$step / $inside"
        if [ -n "$sources" ] && [ -f "$sources/$name.wav" ]; then
            sox "$sources/$name.wav" -t s16 -e signed -c 2 "$work/$name.src.raw"
            read -r _ sstep _ < <(measure "$work/$name.src.raw" loop)
            seam="$seam (before encoding $sstep)"
        fi
        [ "$step" -le "$inside" ] || { seam="$seam  JUMPS"; failed=1; }
    fi
    printf '%-9s %7.2f %3s %6s %7s %7s %8s %6d  %s\n' "$name" "$(soxi -D "$file")" "$(soxi -c "$file")" \
        "$(soxi -r "$file")" "$(field 'Pk lev dB')" "$(field 'RMS lev dB')" "$loud" \
        "$(($(stat -c %s "$file") / 1024))" "$seam"
done
echo "total $(du -ck "$folder"/*.ogg | tail -1 | cut -f1) kB (levels in dBFS; seams in 16-bit sample units)"
exit "$failed"
