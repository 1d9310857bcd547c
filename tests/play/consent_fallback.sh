#!/usr/bin/env bash
# The consent is never skipped: with a start-up package whose consent screen
# cannot be built (its template includes itself), a first run still holds on a
# consent screen, the built-in one, until the player agrees.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# A failure shows every log and event in full: the two runs are short.
fail_logs="*.txt *.jsonl"
fail_lines=+1
packer="$(dirname "$game")/tools/pack-packages"

# A package tree of the start-up package only, its consent screen broken; the other
# packages come from the built-in store.
logo="$work/content/AssetBundles/InApp/Part/Logo"
mkdir -p "$(dirname "$logo")"
cp -r "$source_dir/content/AssetBundles/InApp/Part/Logo" "$logo"
printf '{"name":"Canvas_Policy","template":"Canvas_Policy"}\n' > "$logo/Canvas_Policy.template.json"
"$packer" "$work/content" "$work/data" > "$work/pack.txt" 2>&1 || fail "packing failed"

cat > "$work/hold.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
wait 60
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --data-dir "$work/data" --events "$work/hold.jsonl" \
    --script "$work/hold.txt" 2> "$work/hold-log.txt" || fail "holding run exited with $?"
grep -q '"event":"menu_open".*"menu":"Canvas_Policy"' "$work/hold.jsonl" || fail "no consent screen was shown"
grep -q '"part":"Main"' "$work/hold.jsonl" && fail "the main part started without the consent"
grep -q "asking with the built-in one" "$work/hold-log.txt" || fail "no log line for the built-in consent"

cat > "$work/agree.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor part_enter part=Main timeout=20
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --data-dir "$work/data" --events "$work/agree.jsonl" \
    --script "$work/agree.txt" 2> "$work/agree-log.txt" || fail "agreeing run exited with $?"
grep -q '"event":"part_enter".*"part":"Main"' "$work/agree.jsonl" || fail "agreeing did not lead to the main part"
awk '/"menu_open".*Canvas_Policy/{p=1} p && /"event":"save".*"record":"system".*"ok":true/{s=1} /"part":"Main"/{exit !s}' \
    "$work/agree.jsonl" || fail "no system save between the consent and the main part"
echo "the consent holds with a broken start-up package"
