#!/usr/bin/env bash
# A level whose last target falls to a chain gets its finale: on level 4 (stage 3) the
# autoplay's last pie fells a target that topples the last one, and the slow motion plays
# on that fall as a hit, its finale music with it, before the result screen.
set -uo pipefail
source "$(dirname "$0")/autoplay_runs.bash"
# A failure shows how the last targets fell.
fail() { echo "FAIL: $*"; grep -E 'slow_motion|character_died|level_cleared|"bgm"' "$work/chain.jsonl" | tail -12; exit 1; }
play "$save" 1 agree
record level=4 bonusPlayedLevel=4 > /dev/null
play "$save" 1 chain
log="$work/chain.jsonl"
grep -q '"event":"level_cleared","frame":[0-9]*,"level":4' "$log" || fail "level 4 was not cleared"
# The last target of the last stage, and what felled it.
last=$(grep '"event":"character_died"' "$log" | grep '"target":true' | tail -1)
echo "$last" | grep -q '"cause":"chain"' || fail "level 4's last target did not fall to a chain here: $last"
grep -q '"event":"slow_motion_start"' "$log" || fail "no finale for a level ended by a chain"
grep -q '"event":"slow_motion_end".*"hit":true' "$log" || fail "the chain's finale did not end as a hit"
grep -q '"event":"bgm","frame":[0-9]*,"id":10' "$log" || fail "the finale music did not play"
echo "chain finale checks pass"
