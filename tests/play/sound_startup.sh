#!/usr/bin/env bash
# The start-up registers the shipped sounds, and a run without a sound card stays quiet about it.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

printf 'waitfor sounds_loaded timeout=60\nquit\n' > "$work/script.txt"
"$game" --headless --save-dir "$work/s" --script "$work/script.txt" --events "$work/events.jsonl" 2> "$work/err"; code=$?
[ $code -eq 0 ] || fail "headless run exited with $code: $(tail -3 "$work/err")"
grep -q '"event":"sounds_loaded".*"package":"AssetBundles/InApp/Sound"' "$work/events.jsonl" ||
    fail "the sound package was not loaded at start-up"
count=$(grep '"event":"sounds_loaded"' "$work/events.jsonl" | head -1 | sed 's/.*"count":\([0-9]*\).*/\1/')
[ "${count:-0}" -ge 12 ] || fail "only ${count:-0} sounds registered"
if grep -q "sound:" "$work/err"; then fail "sound problems logged: $(grep 'sound:' "$work/err" | head -3)"; fi
if grep -qi "ALSA\|AL lib" "$work/err"; then fail "a headless run touched the sound card"; fi
echo "sound start-up checks pass"
