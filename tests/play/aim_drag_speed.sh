#!/usr/bin/env bash
# The throw bends as far as the drag went, from where the finger went down to where it let
# go, however quickly it was done: one drag as a flick (0.05 s), at an ordinary pace (0.3 s)
# and slowly (1 s), on the 720-pixel-wide window, gives the pie the same curve,
# (x2 - x1) / 720 x 2 (the curve slope). The pie's own throw event says which curve it flew.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

throw_x() {  # throw_x NAME X1 Y1 X2 Y2 SECONDS: the x of the pie thrown by that drag
  cat > "$work/$1.script" <<SCRIPT
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor title_ready timeout=30
wait 30
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 30
drag $2 $3 $4 $5 $6
waitfor throw timeout=10
quit
SCRIPT
  "$game" --headless --window 720x1280 --ads instant --seed 3 --save-dir "$work/$1" --events "$work/$1.jsonl" \
    --script "$work/$1.script" > /dev/null 2> "$work/$1.err" || fail "$1: the run exited with $?"
  local x
  x=$(grep '"event":"throw"' "$work/$1.jsonl" | head -1 | grep -o '"x":[-0-9.e]*' | cut -d: -f2)
  [ -n "$x" ] || fail "$1: the drag threw no pie"
  echo "$x"
}

# name         x1  y1  x2  y2  seconds  expected x
cases="flick       300 900 400 900 0.05   0.277778
ordinary    300 900 400 900 0.3    0.277778
slow        300 900 400 900 1      0.277778
left_flick  480 950 330 820 0.05  -0.416667
left_slow   480 950 330 820 1     -0.416667"
while read -r name x1 y1 x2 y2 seconds expected; do
  x=$(throw_x "$name" "$x1" "$y1" "$x2" "$y2" "$seconds")
  [ "${x:0:5}" = FAIL: ] && { echo "$x"; exit 1; }
  python3 -c "import sys; sys.exit(abs($x - $expected) > 1e-4)" ||
    fail "$name: the drag from ($x1, $y1) to ($x2, $y2) in $seconds s threw x = $x, not $expected"
done <<< "$cases"
echo "aim checks pass"
