#!/usr/bin/env bash
# Contact sheets of every screen and moment, windowed under Xvfb, one sheet per group:
#   tools/contact_sheet.sh GAME OUT_DIR [WxH]      (default 720x1280)
# writes OUT_DIR/shots/<group>_<nn>_<moment>.png and OUT_DIR/<group>.png (the sheet).
# A by-hand tool for judging layout: it checks nothing, and a moment a run could not reach
# is left out of its sheet with a line saying so. Needs xvfb-run and Pillow (Debian's
# python3-pil) for the layout.
set -uo pipefail
game="$(realpath "${1:?usage: contact_sheet.sh GAME OUT_DIR [WxH]}")"
out="$(mkdir -p "${2:?usage: contact_sheet.sh GAME OUT_DIR [WxH]}" && realpath "$2")"
size="${3:-720x1280}"
here="$(cd "$(dirname "$0")" && pwd)"
w="${size%x*}"
h="${size#*x}"
command -v xvfb-run > /dev/null || { echo "xvfb-run is missing: apt-get install xvfb xauth"; exit 1; }
# Pillow is a Debian package, so the layout runs on the system's python whatever python3 is.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" -c "import PIL" 2> /dev/null || { echo "Pillow is missing: apt-get install python3-pil"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$out/shots"
rm -rf "$shots"
mkdir -p "$shots"
# Points of the play screen scale with the window; the drags below are drawn for 720x1280.
sx() { python3 -c "print(round($1 * $w / 720))"; }
sy() { python3 -c "print(round($1 * $h / 1280))"; }
X=$(sx 360) Y0=$(sy 900) Y1=$(sy 600) XL=$(sx 277) XR=$(sx 443)

fresh() {  # fresh NAME: a save directory with the policy agreed, at $work/NAME
  printf 'waitfor menu_open menu=Canvas_Policy timeout=60\ntap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=30\nquit\n' \
    > "$work/agree.txt"
  "$game" --headless --save-dir "$work/$1" --script "$work/agree.txt" 2>> "$work/log.txt" ||
    echo "could not agree to the policy in save $1"
}
record() { local save="$1"; shift; python3 "$here/../tests/play/save_record.py" "$game" "$work/$save" "$@" > /dev/null; }
shoot() {  # shoot SAVE SCRIPT [options...]: one windowed run; SCRIPT's screenshot names are shot names
  local save="$1" script="$2"
  shift 2
  sed "s|^screenshot |screenshot $shots/|" "$script" > "$script.run"
  timeout 300 xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$game" --window "$size" --ads instant --seed 7 \
    --save-dir "$work/$save" --script "$script.run" "$@" 2>> "$work/log.txt" ||
    echo "run $(basename "$script" .txt) ended with $? (its later moments are missing)"
}

# Start: the logos, the consent, the title with its options panel.
cat > "$work/start.txt" <<'SCRIPT'
wait 40
screenshot start_01_logo.png
waitfor menu_open menu=Canvas_Policy timeout=60
wait 30
screenshot start_02_policy.png
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor title_ready timeout=30
wait 20
screenshot start_03_title.png
tap Canvas_Title/Root/Options
wait 40
screenshot start_04_options.png
quit
SCRIPT
shoot start "$work/start.txt"

# The come-back bonus: coin recovery at 5 a minute, away for 42 minutes.
fresh back
ago=$(python3 -c "import time; print(621355968000000000 + int((time.time() - 42 * 60) * 10**7))")
record back coin_recoveryrate_level=5 coin_num=100 end_game_time="$ago"
cat > "$work/back.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_ComeBack timeout=60
wait 40
screenshot start_05_comeback.png
quit
SCRIPT
shoot back "$work/back.txt"

# The skin list: each tab, and the pages of the character tab.
fresh skins
record skins coin_num=2000 level=5
cat > "$work/skins.txt" <<SCRIPT
waitfor title_ready timeout=60
tap Canvas_Title/Root/Skin
waitfor menu_open menu=Canvas_SkinList timeout=20
wait 40
screenshot skins_01_characters.png
drag $(sx 600) $(sy 800) $(sx 200) $(sy 800) 0.15
wait 40
screenshot skins_02_characters_page2.png
drag $(sx 600) $(sy 800) $(sx 200) $(sy 800) 0.15
wait 40
screenshot skins_03_characters_page3.png
tap Canvas_SkinList/Root/TabRow/Tabs/PieTabButton
wait 40
screenshot skins_04_pies.png
quit
SCRIPT
shoot skins "$work/skins.txt"

# Level 1 played through: start, a hit, the stage move, the finale, the result and its coins.
fresh play
cat > "$work/play.txt" <<SCRIPT
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 60
screenshot play_01_level_start.png
wait 30
drag $X $Y0 $X $Y1 0.3
waitfor pie_hit timeout=10
wait 6
screenshot play_03_hit.png
waitfor stage_cleared timeout=20
wait 30
screenshot play_04_stage_move.png
waitfor stage_start timeout=20
wait 60
drag $X $Y0 $XL $Y1 0.3
waitfor slow_motion_start timeout=10
wait 20
screenshot play_05_finale.png
waitfor level_cleared timeout=30
wait 20
screenshot play_06_cleared.png
waitfor menu_open menu=Canvas_CoinResult timeout=30
wait 10
screenshot result_01_coming_in.png
wait 150
screenshot result_02_shown.png
tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button
waitfor menu_open menu=Canvas_CoinEffect timeout=10
wait 20
screenshot result_03_coins_flying.png
waitfor menu_open menu=Canvas_GiftBox timeout=30
wait 40
screenshot rewards_07_first_gift.png
tap Canvas_GiftBox/BackGround/GetFirst
wait 30
screenshot rewards_08_first_gift_open.png
quit
SCRIPT
shoot play "$work/play.txt"

# Aiming: the level viewer holds a drag on the pie's curve.
fresh aim
cat > "$work/aim.txt" <<'SCRIPT'
waitfor viewer_aim timeout=60
wait 10
screenshot play_02_aiming.png
quit
SCRIPT
shoot aim "$work/aim.txt" --viewer Level_001

# The reward chain from level 1's result with three keys: the wheel, the chest room.
fresh chain
record chain rare_coin=3
C=Canvas_Chest/BackGround/Background/Middle/Background/Prizes/Item_Chest_
cat > "$work/chain.txt" <<SCRIPT
waitfor menu_open menu=Canvas_CoinResult timeout=60
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Reward/RewardCoin/Bonus/Button
waitfor spin timeout=20
wait 30
screenshot rewards_01_wheel_spinning.png
waitfor spin_stop timeout=20
wait 20
screenshot rewards_02_wheel_stopped.png
waitfor menu_close menu=Canvas_Spin timeout=20
wait 30
screenshot result_04_bonus_count.png
waitfor chest_open timeout=60
wait 40
screenshot rewards_03_chest.png
tap ${C}4/PrizeInfo/Button
wait 8
screenshot rewards_04_chest_turning.png
wait 40
screenshot rewards_05_chest_card.png
tap ${C}0/PrizeInfo/Button
wait 10
tap ${C}8/PrizeInfo/Button
wait 200
screenshot rewards_06_chest_done.png
quit
SCRIPT
shoot chain "$work/chain.txt" --open-screen result

# A paid gift box (level 5), the upgrade offer (level 3), the new-skin offer.
fresh gift
record gift level=5 bonusPlayedLevel=4
cat > "$work/gift.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_CoinResult timeout=60
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button
waitfor menu_open menu=Canvas_GiftBox timeout=30
wait 180
screenshot rewards_09_gift_box.png
tap Canvas_GiftBox/BackGround/Get
waitfor gift timeout=20
wait 20
screenshot rewards_10_gift_open.png
quit
SCRIPT
shoot gift "$work/gift.txt" --open-screen result
fresh offer
record offer level=3 bonusPlayedLevel=1 pie_count_level=1 coin_num=80
cat > "$work/offer.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_CoinResult timeout=60
wait 150
tap Canvas_CoinResult/BackGround/Bottom/Next/Stick/Button
waitfor menu_open menu=Canvas_ParameterUp timeout=30
wait 40
screenshot rewards_11_upgrade_offer.png
tap Canvas_ParameterUp/BackGround/Claim
waitfor offer timeout=20
wait 10
screenshot rewards_12_upgrade_claimed.png
quit
SCRIPT
shoot offer "$work/offer.txt" --open-screen result
fresh newskin
record newskin level=5 coin_num=3000
cat > "$work/newskin.txt" <<'SCRIPT'
waitfor new_skin_shown timeout=60
wait 30
screenshot rewards_13_new_skin.png
quit
SCRIPT
shoot newskin "$work/newskin.txt" --open-screen newskin

# The failed screen on stage 1 of level 1 and later in a level.
fresh failed
cat > "$work/failed.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_LevelFailed timeout=60
wait 60
screenshot failed_01_level1.png
quit
SCRIPT
shoot failed "$work/failed.txt" --open-screen failed
record failed level=9
cat > "$work/failed9.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_LevelFailed timeout=60
wait 60
screenshot failed_02_level9.png
quit
SCRIPT
shoot failed "$work/failed9.txt" --open-screen failed

# Each floor at a level's start, and a bonus level.
n=1
for level in 3 9 15 21 4; do
  fresh "floor$level"
  record "floor$level" level=$level bonusPlayedLevel=1 pie_count_level=2
  name="floors_0${n}_level$level.png"
  [ "$level" = 4 ] && name="floors_0${n}_bonus_level4.png"
  cat > "$work/floor$level.txt" <<SCRIPT
waitfor title_ready timeout=60
wait 10
screenshot floors_0${n}_title_level$level.png
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 60
screenshot $name
quit
SCRIPT
  shoot "floor$level" "$work/floor$level.txt"
  n=$((n + 1))
done

grep -E "^\[(error)\]" "$work/log.txt" | sort | uniq -c | head -20
"$py" "$here/contact_sheet.py" "$shots" "$out"
