#!/usr/bin/env bash
# A first run holds on the policy consent; tapping its agreement button saves the
# agreement and goes on to the main part, and the next run does not ask again.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

cat > "$work/agree.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor part_enter part=Main timeout=20
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --events "$work/events.jsonl" --script "$work/agree.txt" 2> "$work/err" ||
    fail "agreeing run exited with $?: $(tail -3 "$work/err")"
grep -q '"event":"menu_open".*"menu":"Canvas_Logo"' "$work/events.jsonl" || fail "the logos were not shown"
grep -q '"event":"menu_close".*"menu":"Canvas_Policy"' "$work/events.jsonl" || fail "the consent did not close"
# The agreement is saved before the main part starts.
awk '/"menu_open".*Canvas_Policy/{p=1} p && /"event":"save".*"record":"system".*"ok":true/{s=1} /"part":"Main"/{exit !s}' \
    "$work/events.jsonl" || fail "no system save between the consent and the main part"

cat > "$work/again.txt" <<'SCRIPT'
waitfor part_enter part=Main timeout=60
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --events "$work/events2.jsonl" --script "$work/again.txt" 2> "$work/err2" ||
    fail "second run exited with $?: $(tail -3 "$work/err2")"
if grep -q '"event":"menu_open".*"menu":"Canvas_Policy"' "$work/events2.jsonl"; then
    fail "the consent was asked for again after agreeing"
fi
echo "policy consent checks pass"
