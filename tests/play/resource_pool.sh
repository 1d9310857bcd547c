#!/usr/bin/env bash
# The resource scene brings the pool of game menus; the main part takes every
# menu whose template exists from it, and a missing one costs one log line.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

cat > "$work/run.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Kelvo.MenuManager/Canvas_Policy(Clone)/Root/Panel/Button_Agree
waitfor part_enter part=Main timeout=20
wait 30
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --events "$work/events.jsonl" --script "$work/run.txt" 2> "$work/err" ||
    fail "run exited with $?: $(tail -3 "$work/err")"
grep -q "brought no resource pack" "$work/err" && fail "the resource scene has no resource pack"
grep -q "no resource pack" "$work/err" && fail "the main part found no resource pack"

menus="Canvas_License Canvas_AppReview Canvas_Spin Canvas_CoinResult Canvas_Level Canvas_LevelFailed Canvas_Chest
Canvas_GiftBox Canvas_SkinList Canvas_ParameterUp Canvas_Title Canvas_Coin Canvas_CoinEffect Canvas_NewSkin
Canvas_Key Canvas_ComeBack"
for menu in $menus; do
    count=$(grep -c "menu '$menu' is not in the resource pack" "$work/err")
    if [ -f "$source_dir/content/AssetBundles/InApp/Resource/Menus/$menu.template.json" ]; then
        [ "$count" -eq 0 ] || fail "$menu has a template but was not taken from the pool"
    else
        [ "$count" -eq 1 ] || fail "$menu is missing and was reported $count times"
    fi
done
echo "resource pool checks pass"
