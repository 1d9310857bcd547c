#!/usr/bin/env bash
# Windowed under Xvfb: the reward screens drawn mid-animation. From the result screen
# of level 1 with three keys: the wheel turning with its bright segments, the chest
# room with a card opened and its best prize model drawn on the card, the gift box.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
windowed
fail_logs="*.err log.txt"
at_least() { python3 -c "import sys; sys.exit(0 if float('$1') >= float('$2') else 1)"; }

agree
record rare_coin=3 > /dev/null
C=Canvas_Chest/BackGround/Background/Middle/Background/Prizes/Item_Chest_
cat > "$work/shots.txt" <<SCRIPT
waitfor menu_open menu=Canvas_CoinResult timeout=60
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Reward/RewardCoin/Bonus/Button
waitfor spin timeout=20
wait 30
screenshot $work/spin.png
waitfor chest_open timeout=60
wait 30
tap ${C}4/PrizeInfo/Button
wait 40
screenshot $work/chest.png
wait 10
tap ${C}0/PrizeInfo/Button
wait 10
tap ${C}8/PrizeInfo/Button
wait 200
tap Canvas_Chest/BackGround/Background/Bottom/ButtonRoot/NoThanks/Button
waitfor menu_open menu=Canvas_GiftBox timeout=60
wait 20
screenshot $work/gift.png
quit
SCRIPT
timeout 240 xvfb-run -a -s "-screen 0 720x1280x24" "$game" --ads instant --seed 7 --open-screen result \
  --save-dir "$work/save" --script "$work/shots.txt" 2>> "$work/log.txt" || fail "windowed run exited with $?"
grep -Eq "^\[(warning|error)\] renderer:" "$work/log.txt" && fail "the renderer reported a problem"

# The wheel: its strawberry, sky and mint slices fill much of the disc (the sun slice is
# left out: the rim is sun too).
wheel=0
for colour in FF5A7A 7FD3FF 4ED6B5; do
  wheel=$(python3 -c "print($wheel + $(share "$work/spin.png" $colour 0.2 0.3 0.8 0.6))")
done
at_least "$wheel" 0.35 || fail "the wheel's segments cover only $wheel of the disc"
# The chest room: sealed strawberry cards, and the best prize's pie model drawn on its panel: the
# shaded brown of a lit crust, which the flat stand-in glyph does not have.
at_least "$(share "$work/chest.png" FF5A7A 0.1 0.35 0.9 0.8)" 0.3 || fail "no sealed cards in the chest room"
crust=$(share "$work/chest.png" 905838 0.42 0.23 0.58 0.31)
at_least "$crust" 0.05 || fail "the best prize shows no pie model (shaded crust $crust)"
# The gift box: the strawberry box in the middle.
at_least "$(share "$work/gift.png" FF5A7A 0.3 0.35 0.7 0.55)" 0.2 || fail "no gift box"
echo "windowed reward screens pass"
