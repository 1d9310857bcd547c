#!/usr/bin/env bash
# Figures of every sound file: length, channels, rate, peak, RMS and the loudest
# 400 ms window (sox stats -w 0.4, a momentary loudness), and for the looping music the seam: the step from the last
# decoded sample back to the first against the largest step inside the piece.
# With a second folder of the source WAVs, also how far encoding moved the seam.
#
#     tools/check_sounds.sh content/AssetBundles/InApp/Sound [wav-folder]
set -euo pipefail
folder="$1"
sources="${2:-}"
loops="BGM_0000 BGM_0001 BGM_0002 BGM_0003 BGM_0010"

printf '%-9s %7s %3s %6s %8s %8s %8s %8s\n' file seconds ch rate "pk dB" "RMS dB" "400ms dB" kB
for file in "$folder"/*.ogg; do
    name="$(basename "$file" .ogg)"
    stats="$(sox "$file" -n stats -w 0.4 2>&1)"
    field() { echo "$stats" | awk -v key="$1" 'index($0, key) == 1 { print $(NF) }' | head -1; }
    printf '%-9s %7.2f %3s %6s %8s %8s %8s %8d\n' "$name" "$(soxi -D "$file")" "$(soxi -c "$file")" \
        "$(soxi -r "$file")" "$(field 'Pk lev dB')" "$(field 'RMS lev dB')" "$(field 'RMS Pk dB')" \
        "$(($(stat -c %s "$file") / 1024))"
done
echo "total $(du -ck "$folder"/*.ogg | tail -1 | cut -f1) kB"

seam() {
    # Largest sample step in the piece, and the step across the loop point, per channel.
    python3 - "$1" <<'EOF'
import array, sys
data = array.array('h', open(sys.argv[1], 'rb').read())
worst_inside, seam = 0, 0
for ch in (0, 1):
    x = data[ch::2]
    steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
    worst_inside = max(worst_inside, steps[int(len(steps) * 0.999)])
    seam = max(seam, abs(x[0] - x[-1]))
print(f"{seam} {worst_inside} {len(data) // 2}")
EOF
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "loop seams (step across the loop point / 99.9th percentile step inside, in 16-bit units):"
for name in $loops; do
    sox "$folder/$name.ogg" -t s16 -e signed -c 2 "$work/$name.raw"
    read -r step inside frames < <(seam "$work/$name.raw")
    line="  $name  seam $step / inside $inside  ($frames frames)"
    if [ -n "$sources" ] && [ -f "$sources/$name.wav" ]; then
        sox "$sources/$name.wav" -t s16 -e signed -c 2 "$work/$name.src.raw"
        read -r sstep _ sframes < <(seam "$work/$name.src.raw")
        line="$line; before encoding seam $sstep ($sframes frames)"
    fi
    echo "$line"
    [ "$step" -le "$inside" ] || { echo "  $name: the loop point jumps more than any step inside the piece"; exit 1; }
done
