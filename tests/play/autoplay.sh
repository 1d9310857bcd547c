#!/usr/bin/env bash
# The autoplay plays on from level to level through the real screens, declining
# advertisements (buying a pie upgrade when the coins reach): six levels from a new save (one of them the bonus level before level 4),
# stopped after three and started again from the same save. Every level is
# cleared (no stage taking more pies than the level's minimal count), the level counter ends on 6, no coin is lost across the restart,
# and the same seed plays the same run. The chest room and the journey have scripts of their own.
set -uo pipefail
source "$(dirname "$0")/autoplay_runs.bash"

play "$work/a" 3 first
grep -q "\"event\":\"autoplay_done\".*\"levels\":3,\"cleared\":3,\"over_minimal\":0" "$work/first.jsonl" ||
  fail "not all three levels were cleared within the minimal pie count of each stage"
[ "$(field level "$work/a")" = 4 ] || fail "after levels 1-3 the save is on level $(field level "$work/a")"
coins=$(field coin_num "$work/a")
play "$work/a" 3 second
grep -q "\"event\":\"autoplay_done\".*\"levels\":3,\"cleared\":3" "$work/second.jsonl" || fail "not all three levels were cleared after the restart"
grep -q "\"event\":\"level_start\".*\"level\":4,\"stage\":1,\"bonus\":true" "$work/second.jsonl" || fail "the bonus level before level 4 was not played"
[ "$(field level "$work/a")" = 6 ] || fail "after levels 1-5 and a bonus level the save is on level $(field level "$work/a")"
sum() { grep -o "\"event\":\"$1\".*\"$2\":[0-9]*" "$work/second.jsonl" | sed "s/.*\"$2\"://" | paste -sd+ | bc; }
awarded=$(sum coin_award coins)
spent=$(sum upgrade cost)
[ "$(field coin_num "$work/a")" = $((coins + awarded - ${spent:-0})) ] ||
  fail "coins lost across the restart: $coins + $awarded - ${spent:-0}, saved $(field coin_num "$work/a")"
grep -q '^1 *level *yes' "$work/first.txt" || fail "no table row for level 1"

play "$work/b" 3 again
diff <(grep -v '"frame":0,' "$work/first.jsonl" | grep -v save) <(grep -v '"frame":0,' "$work/again.jsonl" | grep -v save) > /dev/null ||
  fail "the same seed played another run"
echo "autoplay checks pass"
