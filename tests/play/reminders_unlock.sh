#!/usr/bin/env bash
# Reminders start in the run in which the player reaches them: a player on level 3
# who has never had reminders clears it, goes back to the title and sends the game to
# the background; the three reminders are scheduled then and there, not only from the
# next start. A player below that level clearing level 2 gets none.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# What notifications.json holds scheduled: the message ids in order.
scheduled() {
  python3 - "$work/save/notifications.json" <<'PY'
import json, os, sys
path = sys.argv[1]
print(" ".join(str(s["message"]) for s in json.load(open(path))["scheduled"]) if os.path.exists(path) else "")
PY
}

agree
cp -r "$work/save" "$work/agreed"

# Levels 2 and 3 have two stages; the drags below (where each ends, from 360 900 to X 600)
# clear them. No coins to spare, so the title follows the result screen. The game goes to
# the background on the title and quits from there.
drags() {  # drags "X ...": one throw for each, after the pie is in hand
  for x in $1; do printf 'wait 60\ndrag 360 900 %s 600 0.3\nwait 70\n' "$x"; done
}
play() {  # play NAME LEVEL "STAGE 1 DRAGS" "STAGE 2 DRAGS"
  local name="$1" level="$2"
  rm -rf "$work/save" && cp -r "$work/agreed" "$work/save"
  record level="$level" stage=1 bonusPlayedLevel="$level" coin_num=0 firstLocalNoticed=false
  {
    printf 'waitfor title_ready timeout=60\ntap Canvas_Title/Root/StartButton\nwaitfor level_start timeout=20\n'
    drags "$3"
    printf 'waitfor stage_start timeout=20\n'
    drags "$4"
    printf 'waitfor menu_open menu=Canvas_CoinResult timeout=30\nwait 150\n'
    printf 'tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button\nwaitfor title_ready timeout=30\n'
    printf 'pause\nwait 30\nquit\n'
  } > "$work/$name.txt"
  run "$name"
  grep -q "\"event\":\"level_cleared\",\"frame\":[0-9]*,\"level\":$level" "$work/$name.jsonl" ||
    fail "$name: level $level was not cleared"
}

play level3 3 "342 475" "302 432"
title=$(grep '"event":"title_ready"' "$work/level3.jsonl" | tail -1 | sed 's/.*"frame":\([0-9]*\).*/\1/')
reminders=$(grep '"event":"notification_scheduled"' "$work/level3.jsonl" |
  sed 's/.*"frame":\([0-9]*\),"message":\([0-9]*\).*/\1 \2/')
[ -n "$reminders" ] || fail "level 3 cleared and the game sent to the background, but no reminder was scheduled"
echo "$reminders" | while read -r frame message; do
  [ "$frame" -gt "$title" ] || fail "reminder $message was scheduled before the game went to the background"
done || exit 1
[ "$(echo "$reminders" | cut -d' ' -f2 | tr '\n' ' ')" = "200 201 202 " ] ||
  fail "the background scheduled: $(echo "$reminders" | cut -d' ' -f2 | tr '\n' ' ')"
[ "$(scheduled)" = "200 201 202" ] || fail "notifications.json holds: $(scheduled)"
[ "$(field firstLocalNoticed)" = True ] || fail "the record does not remember the reminders"

play level2 2 "378" "234 457"
grep -q '"event":"notification_scheduled"' "$work/level2.jsonl" && fail "level 2 cleared: a reminder was scheduled"
[ -z "$(scheduled)" ] || fail "level 2 cleared: notifications.json holds $(scheduled)"
[ "$(field firstLocalNoticed)" = False ] || fail "level 2 cleared: the record has the reminders"
echo "reminders: scheduled from the level-3 clear in the same run, none at level 2"
