#!/usr/bin/env bash
# A player who clears a level and leaves on the result screen (the coins are banked by
# then) comes back to the next level, with the same coins: the level is not played again
# and nothing is paid twice. A bonus level left the same way is used up, as after its clear;
# a level left half-way is started again from its first stage.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# clear NAME: the autoplay plays the saved level through to its result screen, where the run ends.
clear() {
  "$game" --headless --ads instant --seed 7 --autoplay --levels 1 --save-dir "$work/save" \
    --events "$work/$1.jsonl" --script "$work/quit_on_result.txt" 2> "$work/$1.err" > /dev/null ||
    fail "run $1 exited with $?"
}

printf 'waitfor menu_open menu=Canvas_CoinResult timeout=120\nquit\n' > "$work/quit_on_result.txt"
# start: the game started once more and a tap to play on the title.
printf 'waitfor title_ready timeout=60\ntap Canvas_Title/Root/StartButton\nwaitfor level_start timeout=20\nquit\n' \
  > "$work/start.txt"

# Level 1, cleared and left on the result screen.
clear level1
has level1 level_cleared '.*"level":1,"bonus":false'
has level1 coin_award ''
coins=$(field coin_num)
[ "$coins" -gt 0 ] || fail "no coins banked by the result screen"
[ "$(field level)" = 1 ] || fail "the level moved before the title"
run level1_again start
has level1_again level_advance '.*"level":2,"cleared":true,"first":true'
has level1_again title_ready '.*"level":2'
has level1_again level_start '.*"level":2,"stage":1'
[ "$(field level)" = 2 ] || fail "the level after the restart is $(field level), not 2"
[ "$(field stage)" = 1 ] || fail "the stage after the restart is $(field stage), not 1"
[ "$(field coin_num)" = "$coins" ] || fail "coins after the restart: $(field coin_num), banked $coins"
if grep -q '"event":"coin_award"' "$work/level1_again.jsonl"; then fail "the level's coins were paid again"; fi

# Level 4 as a bonus level, cleared and left on its result screen: used up, played next
# as the normal level 4.
record level=4 bonusPlayedLevel=1 bonusPlayCount=0 stage=1
clear bonus
has bonus level_cleared '.*"level":4,"bonus":true'
coins=$(field coin_num)
run bonus_again start
has bonus_again title_ready '.*"level":4'
has bonus_again level_start '.*"level":4,"stage":1,.*"bonus":false'
[ "$(field bonusPlayedLevel)" = 4 ] || fail "the bonus level was not used up (bonusPlayedLevel $(field bonusPlayedLevel))"
[ "$(field bonusPlayCount)" = 1 ] || fail "bonusPlayCount $(field bonusPlayCount), not 1"
[ "$(field coin_num)" = "$coins" ] || fail "coins after the restart: $(field coin_num), banked $coins"

# Level 5 left after its first stage (a failed second stage saved the stage): the same level again.
record level=5 stage=2
run halfway start
has halfway title_ready '.*"level":5'
has halfway level_start '.*"level":5,"stage":1'
echo "quit in reward chain checks pass"
