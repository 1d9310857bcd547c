#!/usr/bin/env bash
# A headless run goes from the logo part to the main part and exits cleanly.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/agree.txt" <<'SCRIPT'
# A first run holds on the policy consent until it is agreed.
waitfor part_enter part=Logo timeout=10
waitfor menu_open menu=Canvas_Policy timeout=30
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor part_enter part=Main timeout=30
quit
SCRIPT

"$game" --headless --frames 300 --save-dir "$work/save" --events "$work/events.jsonl" 2> "$work/log.txt" || {
  echo "game exited with $?"; cat "$work/log.txt"; exit 1; }
grep -q '"event":"part_enter".*"part":"Logo"' "$work/events.jsonl" || { echo "no Logo part"; cat "$work/events.jsonl"; exit 1; }
if grep -q '"menu":"Canvas_Policy"' "$work/events.jsonl"; then
  # The policy screen exists: a first run must not reach Main without agreeing...
  if grep -q '"part":"Main"' "$work/events.jsonl"; then echo "reached Main without agreeing"; exit 1; fi
  # ...and reaches it once the player taps the agreement button.
  "$game" --headless --frames 3000 --save-dir "$work/save" --events "$work/events2.jsonl" --script "$work/agree.txt" \
    2> "$work/log2.txt" || { echo "scripted agreement failed"; cat "$work/log2.txt"; exit 1; }
else
  grep -q '"event":"part_enter".*"part":"Main"' "$work/events.jsonl" || { echo "no Main part"; cat "$work/events.jsonl"; exit 1; }
fi
echo "start-up reaches the main part"
