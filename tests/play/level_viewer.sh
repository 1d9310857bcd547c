#!/usr/bin/env bash
# The level viewer plays a level by itself: throws, hits, a chain (level 6), a
# walker (level 24), the slow motion of the last target; the same seed gives the same run twice; the pie
# viewer shows a pie; names that are not levels are refused.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

view() {  # view LEVEL EVENTS: the viewer plays LEVEL, its events in the file EVENTS
    "$game" --headless --viewer "$1" --frames 3000 --seed 5 --save-dir "$work/s" --events "$2" 2> "$work/err" ||
        fail "viewer $1 failed: $(cat "$work/err")"
}
count() { grep -c "\"event\":\"$1\"" "$2"; }

view Level_001 "$work/a.jsonl"
grep -q '"event":"level_open".*"template":"Level_001".*"floor":2.*"stages":2' "$work/a.jsonl" || fail "level 1 did not open on the forest"
[ "$(count throw "$work/a.jsonl")" -ge 2 ] || fail "fewer than two throws"
[ "$(grep -c '"event":"character_died".*"target":true' "$work/a.jsonl")" -eq 2 ] || fail "not both targets fell"
[ "$(count slow_motion_start "$work/a.jsonl")" -eq 1 ] || fail "no slow motion on the last target"
grep -q '"event":"slow_motion_end".*"hit":true' "$work/a.jsonl" || fail "the slow motion did not end on a hit"
grep -q '"event":"throw".*"slow":false' "$work/a.jsonl" || fail "early throws should not be slow"
[ "$(count viewer_done "$work/a.jsonl")" -eq 1 ] || fail "level 1 was not played to its end"

view Level_001 "$work/b.jsonl"
cmp -s "$work/a.jsonl" "$work/b.jsonl" || { diff "$work/a.jsonl" "$work/b.jsonl" | head -5; fail "the same seed gave another run"; }

view Level_006 "$work/c.jsonl"
grep -q '"event":"character_died".*"target":true,"cause":"chain"' "$work/c.jsonl" ||
    fail "the cluster of level 6 did not go down in a chain"
view Level_024 "$work/d.jsonl"
grep -q '"event":"viewer_stage_end","frame":[0-9]*,"stage":3,"cleared":true' "$work/d.jsonl" ||
    fail "the walking target of level 24, stage 3 was never hit"

"$game" --headless --viewer BallSkin_04 --frames 200 --save-dir "$work/s" --events "$work/p.jsonl" 2> "$work/err" ||
    fail "pie viewer failed: $(cat "$work/err")"
[ "$(count viewer_burst "$work/p.jsonl")" -ge 1 ] || fail "the pie never burst"

for bad in Level_abc Level_999 "Level_../../x" BallSkin_77; do
    "$game" --headless --viewer "$bad" --frames 5 --save-dir "$work/s" 2> "$work/err"
    [ $? -ne 0 ] || fail "'$bad' was accepted"
done
echo "level viewer checks pass"
