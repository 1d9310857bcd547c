#!/usr/bin/env bash
# The level loop played headless from a save, as a player meets it: level 1 to its
# end and back to the title one level on; a failed stage continued after an
# advertisement; a failed level retried from the title; level 2 skipped at once
# after a failure. Each run reads the events and the decrypted save.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

# A player who has agreed to the policy.
agree

# Level 1: one target straight ahead on each of its two stages; the free first gift on the way
# back to the title.
cat > "$work/level1.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 90
drag 360 900 360 600 0.3
waitfor stage_start timeout=20
wait 60
drag 360 900 360 600 0.3
waitfor menu_open menu=Canvas_CoinResult timeout=30
wait 120
tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button
waitfor menu_open menu=Canvas_GiftBox timeout=30
wait 30
tap Canvas_GiftBox/BackGround/GetFirst
waitfor title_ready timeout=30
quit
SCRIPT
run level1
has level1 level_start '.*"level":1,"stage":1,"bonus":false'
has level1 stage_cleared '.*"level":1,"stage":1'
has level1 slow_motion_start ''
has level1 level_cleared '.*"level":1,"bonus":false'
has level1 coin_award '.*"multiplier":1'
has level1 coin_flight ''
has level1 level_advance '.*"level":2,"cleared":true'
# The award is the coins picked up in the level and the clear bonus of 50.
picked=$(grep '"event":"coin_picked"' "$work/level1.jsonl" | tail -1 | sed 's/.*"counter":\([0-9]*\).*/\1/')
award=$(grep '"event":"level_cleared"' "$work/level1.jsonl" | sed 's/.*"coins":\([0-9]*\).*/\1/')
[ "$award" = $(( ${picked:-0} + 50 )) ] || fail "award $award for ${picked:-0} coins picked up"
[ "$(field level)" = 2 ] || fail "level 1 cleared, but the save is on level $(field level)"
[ "$(field coin_num)" = $((award + 200)) ] || fail "the award and the first gift were not saved (coins $(field coin_num), award $award)"
[ "$(field stage)" = 1 ] || fail "the next level does not start at stage 1"

# Level 1 again: stage 1 cleared, stage 2 failed, continued after an interstitial.
record level=1 stage=1 bonusPlayedLevel=1 isLosed=false coin_num=10
cat > "$work/continue.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 90
drag 360 900 360 600 0.3
waitfor stage_start timeout=20
wait 60
drag 360 900 0 600 0.3
wait 150
drag 360 900 0 600 0.3
wait 150
drag 360 900 0 600 0.3
waitfor menu_open menu=Canvas_LevelFailed timeout=30
wait 30
tap Canvas_LevelFailed/Root/Choices/ContinueRoot/Continue
waitfor level_start timeout=30
quit
SCRIPT
run continue
has continue stage_cleared '.*"level":1,"stage":1'
has continue stage_failed '.*"level":1,"stage":2'
has continue level_failed_open '.*"progress":50,"continue":true'
has continue failed_choice '.*"choice":"continue"'
grep '"event":"level_start"' "$work/continue.jsonl" | tail -1 | grep -q '"level":1,"stage":2' ||
  fail "continue did not start the level again at stage 2"
[ "$(field stage)" = 2 ] || fail "the failed stage was not kept"
[ "$(field isLosed)" = True ] || fail "the failure was not saved"

# Level 1 missed three times: only retry is offered; it goes back to the title.
record level=1 stage=1 isLosed=false retry_count=0
cat > "$work/retry.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 90
drag 360 900 0 600 0.3
wait 150
drag 360 900 0 600 0.3
wait 150
drag 360 900 0 600 0.3
waitfor menu_open menu=Canvas_LevelFailed timeout=30
wait 30
tap Canvas_LevelFailed/Root/Choices/RetryRoot/Retry
waitfor title_ready timeout=30
quit
SCRIPT
run retry
has retry level_failed_open '.*"level":1,"stage":1,"progress":0,"continue":false'
has retry failed_choice '.*"choice":"retry"'
[ "$(field retry_count)" = 1 ] || fail "retry_count is $(field retry_count)"
[ "$(field level)" = 1 ] || fail "a retry moved the level"

# Level 2 after a failure: the skip is offered at once and skips to level 3.
record level=2 stage=1 isLosed=true
cat > "$work/skip.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor skip_offer timeout=20
wait 30
tap Canvas_Level/Root/Skip
waitfor title_ready timeout=30
quit
SCRIPT
run skip
start=$(grep '"event":"level_start"' "$work/skip.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/')
offer=$(grep '"event":"skip_offer"' "$work/skip.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/')
[ "$start" = "$offer" ] || fail "after a failure the skip came at frame $offer, the level started at $start"
has skip skip '.*"level":2'
has skip level_advance '.*"level":3,"cleared":true'
[ "$(field level)" = 3 ] || fail "the skip did not move on to level 3"
echo "level loop checks pass"
