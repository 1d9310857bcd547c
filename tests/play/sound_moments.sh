#!/usr/bin/env bash
# A first run as a player meets it sounds its moments: the consent popping up, the
# click of its agreement button and the consent going away, each playing the effect
# the sound package's table gives it. (The logo's chime is left out: whether the
# sounds have loaded by the first logo depends on how fast the machine reads them.)
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

cat > "$work/agree.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor part_enter part=Main timeout=20
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --events "$work/events.jsonl" --script "$work/agree.txt" 2> "$work/err" ||
    fail "run exited with $?: $(tail -3 "$work/err")"
if grep -q "sound:" "$work/err"; then fail "sound problems logged: $(grep 'sound:' "$work/err" | head -3)"; fi
# The consent pops up, then its button clicks and it goes (those two in the same frame).
heard="$(grep -o '"event":"se_play".*"moment":"[a-z_]*"' "$work/events.jsonl" | sed 's/.*"moment":"\([a-z_]*\)"/\1/' | tr '\n' ' ')"
for moment in dialog_open button_click dialog_close; do
    case " $heard " in *" $moment "*) ;; *) fail "no '$moment' sound; heard: $heard" ;; esac
done
case "$heard" in *dialog_open*button_click*) ;; *) fail "the consent clicked before it popped up: $heard" ;; esac
# The ids are the table's.
grep -q '"event":"se_play".*"moment":"button_click".*"id":1' "$work/events.jsonl" ||
    grep -q '"event":"se_play".*"id":1.*"moment":"button_click"' "$work/events.jsonl" || fail "the click is not effect 1"

# A level as a player plays it: each throw whooshes, each hit body splats and falls with a
# thud, the level's clear sounds its fanfare and the award's coins fly home with their
# sound. Then a stage thrown wide fails with its trombone.
played() { grep -o '"event":"se_play".*"moment":"[a-z_]*"' "$work/$1.jsonl" | sed 's/.*"moment":"\([a-z_]*\)"/\1/' | tr '\n' ' '; }
count() { grep -c "\"event\":\"$2\"" "$work/$1.jsonl"; }
level() {  # level NAME: run NAME (the script NAME.txt from the save), which logs no sound problem
  run "$1"
  if grep -q "sound:" "$work/$1.err"; then fail "$1: sound problems logged: $(grep 'sound:' "$work/$1.err" | head -3)"; fi
}
cat > "$work/clear.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 90
drag 360 900 360 600 0.3
wait 150
drag 360 900 277 600 0.3
wait 150
drag 360 900 443 600 0.3
waitfor menu_open menu=Canvas_CoinResult timeout=30
wait 120
tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button
waitfor menu_open menu=Canvas_GiftBox timeout=30
wait 30
tap Canvas_GiftBox/BackGround/GetFirst
waitfor title_ready timeout=30
quit
SCRIPT
level clear
grep -q '"event":"level_cleared"' "$work/clear.jsonl" || fail "level 1 was not cleared"
heard="$(played clear)"
for moment in throw splat ragdoll_land level_clear come_back_coins; do
    case " $heard " in *" $moment "*) ;; *) fail "level 1: no '$moment' sound; heard: $heard" ;; esac
done
n() { tr ' ' '\n' <<< "$heard" | grep -cx "$1"; }
[ "$(n throw)" = "$(count clear throw)" ] || fail "$(count clear throw) throws, $(n throw) throw sounds"
hits=$(grep -c '"event":"pie_hit".*"layer":2[45],' "$work/clear.jsonl")  # a body standing or fallen
[ "$(n splat)" = "$hits" ] || fail "$hits pies on a body, $(n splat) splats"
[ "$(n come_back_coins)" = "$(count clear coin_flight)" ] || fail "one coin sound per coin flight: $heard"

cat > "$work/fail.txt" <<'SCRIPT'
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
quit
SCRIPT
level fail
grep -q '"event":"stage_failed"' "$work/fail.jsonl" || fail "the wide throws did not fail the stage"
case " $(played fail) " in *" stage_fail "*) ;; *) fail "a failed stage plays no 'stage_fail': $(played fail)" ;; esac
case " $(played fail) " in *" level_clear "*) fail "a failed stage played the clear fanfare" ;; esac
echo "sound moment checks pass"
