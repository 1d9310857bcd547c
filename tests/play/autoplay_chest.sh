#!/usr/bin/env bash
# The autoplay through the chest room: level 8 holds the third key, so its three cards are
# opened and the paid offers after it declined; with keys beyond a turn's three the room
# still opens three cards and the run goes on past it.
set -uo pipefail
source "$(dirname "$0")/autoplay_runs.bash"

play "$work/c" 1 agree
python3 "$here/save_record.py" "$game" "$work/c" level=8 bonusPlayedLevel=7 rare_coin=2 > /dev/null
play "$work/c" 1 chest
[ "$(grep -c '"event":"chest_card"' "$work/chest.jsonl")" = 3 ] || fail "the chest room did not open three cards"
[ "$(field rare_coin "$work/c")" = 0 ] || fail "keys left after the chest room: $(field rare_coin "$work/c")"
[ "$(field level "$work/c")" = 9 ] || fail "after the chest room the save is on level $(field level "$work/c")"
play "$work/d" 1 agree_more
python3 "$here/save_record.py" "$game" "$work/d" level=8 bonusPlayedLevel=7 rare_coin=4 > /dev/null
play "$work/d" 1 chest_more
[ "$(grep -c '"event":"chest_card"' "$work/chest_more.jsonl")" = 3 ] || fail "four keys did not open three cards"
[ "$(field level "$work/d")" = 9 ] || fail "after the chest room with four keys the save is on level $(field level "$work/d")"
echo "autoplay chest checks pass"
