#!/usr/bin/env bash
# Touches reach what the player sees, on the default 720 x 1280 window: the skin list's
# "Pies" tab opens the pie page (the play screen's hidden "FINAL SHOT!" band lies over it),
# and a drag that starts on the pale throw marker ahead of the thrower throws.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
fail_logs="err"

# The marker sits 230 reference pixels below the middle of the 1080 x 1920 canvas: on a
# 720 x 1280 window (two thirds of it) that is 153 pixels below the middle, at y 793.
cat > "$work/script.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor title_ready timeout=30
tap Canvas_Title/Root/Skin
waitfor menu_open menu=Canvas_SkinList timeout=20
wait 20
tap Canvas_SkinList/Root/TabRow/Tabs/PieTabButton
waitfor skin_page tab=1 page=0 timeout=5
wait 10
tap Canvas_SkinList/Root/Top/Back
waitfor menu_close menu=Canvas_SkinList timeout=20
wait 30
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 90
drag 360 793 420 780 0.3
waitfor throw_release timeout=10
quit
SCRIPT
"$game" --headless --window 720x1280 --ads instant --save-dir "$work/save" --events "$work/events.jsonl" \
  --script "$work/script.txt" 2> "$work/err" || fail "the run exited with $?"
grep -q '"event":"skin_page".*"tab":1' "$work/events.jsonl" || fail "the pie tab did not open"
[ "$(grep -c '"event":"throw_release"' "$work/events.jsonl")" = 1 ] || fail "the drag from the marker threw no pie"
echo "touch target checks pass"
