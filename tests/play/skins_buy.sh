#!/usr/bin/env bash
# The skin list as a player meets it: from the title with enough coins, open the list,
# tap the first coin skin that is for sale, buy it, flick to the next page and come
# back with the arrow, and go back; the coins are paid and the skin is saved as
# equipped, and after a restart the list shows it equipped. Then the new-skin offer sells
# the cheapest skin the player can afford.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# These runs keep the game's default seed.
run_options=(--ads instant)
skin_open() { record | python3 -c "import json,sys; print(any(s['id']==$1 and s['isOpen'] for s in json.load(sys.stdin)['skinList']))"; }

agree first

record coin_num=600 level=3
L=Canvas_SkinList/Root/Panel
cat > "$work/buy.txt" <<SCRIPT
waitfor title_ready timeout=60
tap Canvas_Title/Root/Skin
waitfor menu_open menu=Canvas_SkinList timeout=20
wait 10
tap $L/Tabs/CharaTab/Viewport/Strip/CoinPage/Grid/Skin_2
wait 10
tap $L/CoinReward/Buy
waitfor skin_buy timeout=10
wait 40
drag 600 800 200 800 0.15
waitfor skin_page page=1 timeout=10
wait 30
tap Canvas_SkinList/Root/Panel/Left
waitfor skin_page page=0 timeout=10
wait 40
tap Canvas_SkinList/Root/Top/Back
waitfor menu_close menu=Canvas_SkinList timeout=20
wait 20
quit
SCRIPT
run buy
grep -q '"event":"skin_buy".*"id":2.*"price":500' "$work/buy.jsonl" || fail "skin 2 was not bought for 500"
grep -q '"event":"skin_unlock".*"id":2.*"via":"coin"' "$work/buy.jsonl" || fail "no unlock event for skin 2"
[ "$(field coin_num)" = 100 ] || fail "coins after the purchase: $(field coin_num), not 100"
[ "$(field chara_skinId)" = 2 ] || fail "the bought skin is not equipped (chara_skinId $(field chara_skinId))"
[ "$(skin_open 2)" = True ] || fail "skin 2 is not saved as open"
# A quick swipe turned one page, the arrow back again, and the page came to rest there.
if grep -q '"event":"skin_page".*"page":2' "$work/buy.jsonl"; then fail "a flick turned more than one page"; fi

# After a restart the list opens with the bought skin equipped on the thrower's tab.
cat > "$work/again.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/Skin
waitfor menu_open menu=Canvas_SkinList timeout=20
wait 5
quit
SCRIPT
run again
grep -q '"event":"skin_equip".*"id":2' "$work/again.jsonl" || fail "the list did not show skin 2 equipped after a restart"
[ "$(field chara_skinId)" = 2 ] || fail "the restart lost the equipped skin"
# The new-skin offer at the end of the reward chain: with 600 coins the thrower skin for 1000
# is out of reach and skin 2 is open, so the pie skin for 300 is offered; taking it pays,
# equips it on the pies, and the title follows.
cat > "$work/offer.txt" <<'SCRIPT'
waitfor new_skin_shown timeout=60
wait 20
tap Canvas_NewSkin/BackGround/Get
waitfor title_ready timeout=30
quit
SCRIPT
record coin_num=600
run offer offer --open-screen newskin
grep -q '"event":"offer".*"kind":"new_skin".*"id":12.*"taken":true' "$work/offer.jsonl" || fail "the pie skin was not offered and taken"
[ "$(field coin_num)" = 300 ] || fail "coins after the offer: $(field coin_num), not 300"
[ "$(field pie_skinId)" = 12 ] || fail "the offered skin is not equipped on the pies"
echo "skin purchase checks pass"
