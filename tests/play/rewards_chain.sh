#!/usr/bin/env bash
# The reward screens as a player meets them, headless from a save: after a cleared
# level with three keys the chain runs result, bonus wheel, chest room, gift box and
# title in that order; and a returning player with the coin bonus raised is paid for
# the minutes away at start-up, tripled for a video; the wheel closed by the back key and
# the upgrade offer claimed.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

agree

# Level 1 with three keys: the wheel after a video, then six cards (three, a video for
# three more keys, three), then the free first gift.
record rare_coin=3
C=Canvas_Chest/BackGround/Background/Middle/Background/Prizes/Item_Chest_
B=Canvas_Chest/BackGround/Background/Bottom/ButtonRoot
cat > "$work/chain.txt" <<SCRIPT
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
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Reward/RewardCoin/Bonus/Button
waitfor chest_open timeout=60
wait 30
tap ${C}4/PrizeInfo/Button
wait 5
tap ${C}0/PrizeInfo/Button
wait 5
tap ${C}8/PrizeInfo/Button
waitfor menu_open menu=Canvas_CoinEffect timeout=10
wait 120
tap $B/Get/Button
waitfor chest_keys timeout=20
wait 60
tap ${C}1/PrizeInfo/Button
wait 5
tap ${C}3/PrizeInfo/Button
wait 5
tap ${C}5/PrizeInfo/Button
waitfor menu_open menu=Canvas_CoinEffect timeout=10
wait 150
tap $B/NoThanks/Button
waitfor menu_open menu=Canvas_GiftBox timeout=20
wait 30
tap Canvas_GiftBox/BackGround/GetFirst
waitfor title_ready timeout=30
quit
SCRIPT
run chain
order=$(grep -o '"event":"menu_open","frame":[0-9]*,"menu":"Canvas_\(CoinResult\|Spin\|Chest\|GiftBox\|Title\)"' \
          "$work/chain.jsonl" | grep -o 'Canvas_[A-Za-z]*' | tr '\n' ' ')
[ "$order" = "Canvas_Title Canvas_CoinResult Canvas_Spin Canvas_Chest Canvas_GiftBox Canvas_Title " ] ||
  fail "the screens came as: $order"
has chain spin '.*"multiplier":[2-9]'
segment=$(grep -o '"event":"spin","frame":[0-9]*,"segment":[0-9]*' "$work/chain.jsonl" | grep -o '[0-9]*$')
has chain spin_stop ".*\"segment\":$segment.*\"under_pointer\":$segment"
has chain coin_award '.*"multiplier":[2-9]'
[ "$(grep -c '"event":"chest_card"' "$work/chain.jsonl")" = 6 ] || fail "not six cards opened"
has chain chest_card '.*"n":2.*"keys":1'
has chain chest_keys '.*"keys":3'
has chain gift '.*"prize":"Coin","value":200'
has chain level_advance '.*"level":2,"cleared":true'
[ "$(field rare_coin)" = 0 ] || fail "keys after the room: $(field rare_coin), not 0"
[ "$(field level)" = 2 ] || fail "the level did not advance"
record | python3 -c "
import json, sys
r = json.load(sys.stdin)
assert any(s['id'] == 13 and s['isOpen'] for s in r['skinList']), 'the first chest skin is not owned'
assert r['pie_skinId'] == 13, 'the first chest skin is not equipped'
assert r['day_later_ticks'] > 0, 'the spin time was not stored'
" || fail "the chest's skin or the spin time"

# The back key while the wheel turns closes it at once; the multiplier drawn when the spin
# began still counts, and the spin ends unseen.
record level=2 rare_coin=0 end_game_time=0 coin_recoveryrate_level=1
cat > "$work/back.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_CoinResult timeout=60
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Reward/RewardCoin/Bonus/Button
waitfor spin timeout=20
wait 10
key escape
waitfor menu_close menu=Canvas_Spin timeout=5
waitfor spin_stop timeout=20
wait 40
quit
SCRIPT
run back back --open-screen result
close_frame=$(grep -o '"event":"menu_close","frame":[0-9]*,"menu":"Canvas_Spin"' "$work/back.jsonl" | head -1 |
              grep -o 'frame":[0-9]*' | grep -o '[0-9]*')
stop_frame=$(grep -o '"event":"spin_stop","frame":[0-9]*' "$work/back.jsonl" | grep -o '[0-9]*$')
[ -n "$close_frame" ] && [ -n "$stop_frame" ] && [ "$close_frame" -lt "$stop_frame" ] ||
  fail "the wheel did not close before its spin ended (closed $close_frame, stopped $stop_frame)"
m=$(grep -o '"event":"spin","frame":[0-9]*,"segment":[0-9]*,"multiplier":[0-9]*' "$work/back.jsonl" | grep -o '[0-9]*$')
has back coin_award ".*\"multiplier\":$m"

# Level 3 with 80 coins: the pie upgrade of 100 is offered (80 is at least 75 %), a video
# claims it and it is stored at once.
record level=3 bonusPlayedLevel=1 pie_count_level=1 coin_num=80
cat > "$work/offer.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_CoinResult timeout=60
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button
waitfor menu_open menu=Canvas_ParameterUp timeout=30
wait 20
tap Canvas_ParameterUp/BackGround/Claim
waitfor offer timeout=20
quit
SCRIPT
run offer offer --open-screen result
has offer offer '.*"kind":"pie_count","taken":true,"level":2'
[ "$(field pie_count_level)" = 2 ] || fail "the claimed pie level was not stored"

# Coin bonus level 5, away 42 minutes: 210 coins, tripled to 630 for a video.
ago=$(python3 -c "import time; print(621355968000000000 + int((time.time() - 42 * 60 - 20) * 10**7))")
record coin_recoveryrate_level=5 coin_num=100 end_game_time="$ago"
cat > "$work/comeback.txt" <<'SCRIPT'
waitfor comeback timeout=60
waitfor title_ready timeout=30
wait 10
tap Canvas_ComeBack/BackGround/Bonus
waitfor comeback ad=true timeout=20
waitfor menu_close menu=Canvas_ComeBack timeout=20
quit
SCRIPT
run comeback
has comeback comeback '.*"minutes":42,"coins":210,"ad":false'
has comeback comeback '.*"minutes":42,"coins":630,"ad":true'
[ "$(field coin_num)" = 730 ] || fail "coins after the come-back bonus: $(field coin_num), not 730"

# Straight back: no minutes away, no screen.
printf 'waitfor title_ready timeout=60\nwait 30\nquit\n' > "$work/again.txt"
run again
if grep -q '"event":"comeback"' "$work/again.jsonl"; then fail "a come-back bonus without time away"; fi
echo "reward chain checks pass"
