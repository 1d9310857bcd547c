#!/usr/bin/env bash
# A first run as a player meets it sounds its moments: the consent popping up, the
# click of its agreement button and the consent going away, each playing the effect
# the sound package's table gives it. (The logo's chime is left out: whether the
# sounds have loaded by the first logo depends on how fast the machine reads them.)
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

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
echo "sound moment checks pass"
