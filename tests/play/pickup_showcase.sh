#!/usr/bin/env bash
# The pickup showcase plays as a player would see it: a pie sweeping through a
# coin and a key collects each once, three breakables come apart in three
# steps each, every effect plays (loops until stopped, one-shots by
# themselves), and cream lands on the character. The same seed gives the same run.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
events="$work/events.jsonl"

"$game" --headless --viewer Pickups --seed 4 --seconds 70 --save-dir "$work/s" --events "$events" 2> "$work/err" ||
    fail "showcase run failed: $(cat "$work/err")"
count() { grep -c "$1" "$events"; }
grep -q '"event":"viewer_done"' "$events" || fail "the show did not reach its end"
[ "$(count '"event":"coin_picked"')" -eq 1 ] || fail "the coin was not collected exactly once"
grep -q '"event":"coin_picked".*"stage_coins":2' "$events" || fail "the coin did not credit two coins"
[ "$(count '"event":"key_picked"')" -eq 1 ] || fail "the key was not collected exactly once"
grep -q '"event":"key_picked".*"stage_keys":1' "$events" || fail "the key did not count one key"
[ "$(count '"event":"break"')" -eq 3 ] || fail "not every breakable broke"
[ "$(count '"event":"break_step"')" -eq 9 ] || fail "the breakables did not come apart in three steps each"
for id in 1 2 4 5 6 102 105; do
    grep -q "\"event\":\"effect_loop\",\"frame\":[0-9]*,\"id\":$id}" "$events" || fail "loop effect $id did not play"
done
for id in 3 11 12 13 21 22 201 202; do
    grep -q "\"event\":\"effect\",\"frame\":[0-9]*,\"id\":$id}" "$events" || fail "effect $id did not play"
done
grep -q '"event":"paint".*Head_Mesh' "$events" || fail "no cream on the face"
grep -q '"event":"paint".*Torso_Mesh' "$events" || fail "no cream on the chest"
grep -q '"error"\|\[error\]' "$work/err" && fail "errors in the log: $(grep error "$work/err")"

"$game" --headless --viewer Pickups --seed 4 --seconds 70 --save-dir "$work/s" --events "$work/again.jsonl" 2> /dev/null ||
    fail "second run failed"
grep -v '"event":"save' "$events" > "$work/a"
grep -v '"event":"save' "$work/again.jsonl" > "$work/b"
cmp -s "$work/a" "$work/b" || fail "the same seed gave a different run"
echo "pickup showcase checks pass"
