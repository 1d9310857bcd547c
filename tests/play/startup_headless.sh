#!/usr/bin/env bash
# A headless run goes from the logo part to the main part and exits cleanly.
set -euo pipefail
source "$(dirname "$0")/play_common.bash"
# A failure shows the logs and the events in full: the runs are short.
fail_logs="log*.txt events*.jsonl"
fail_lines=+1

cat > "$work/agree.txt" <<'SCRIPT'
# A first run holds on the policy consent until it is agreed.
waitfor part_enter part=Logo timeout=10
waitfor menu_open menu=Canvas_Policy timeout=30
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor part_enter part=Main timeout=30
quit
SCRIPT

"$game" --headless --frames 300 --save-dir "$work/save" --events "$work/events.jsonl" 2> "$work/log.txt" || fail "game exited with $?"
grep -q '"event":"part_enter".*"part":"Logo"' "$work/events.jsonl" || fail "no Logo part"
if grep -q '"menu":"Canvas_Policy"' "$work/events.jsonl"; then
  # The policy screen exists: a first run must not reach Main without agreeing...
  if grep -q '"part":"Main"' "$work/events.jsonl"; then fail "reached Main without agreeing"; fi
  # ...and reaches it once the player taps the agreement button.
  "$game" --headless --frames 3000 --save-dir "$work/save" --events "$work/events2.jsonl" --script "$work/agree.txt" \
    2> "$work/log2.txt" || fail "scripted agreement failed"
else
  grep -q '"event":"part_enter".*"part":"Main"' "$work/events.jsonl" || fail "no Main part"
fi
echo "start-up reaches the main part"
