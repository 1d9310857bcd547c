#!/usr/bin/env bash
# Headless: the game is closed at many moments of its start-up (every few frames
# from the first one to the main part, on a first run and on a run whose policy
# is already agreed) and each time ends cleanly. Under the sanitizer build a
# teardown that reaches a freed object fails here on every run, not now and then.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# The sanitizer's report from its first line, or else the end of the log.
fail() {
  echo "FAIL: $*"
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/log.txt" 2> /dev/null; then
    sed -n '/ERROR: AddressSanitizer\|runtime error:/,+40p' "$work/log.txt"
  else tail -30 "$work/log.txt" 2> /dev/null; fi
  exit 1
}

# The frame a full run's event first appears in.
frame_of() { grep -m1 "\"event\":\"$1\"" "$2" | sed 's/.*"frame":\([0-9]*\).*/\1/'; }

# close_at SAVE_DIR FRAMES...: one run closed after each number of frames.
close_at() {
  local save="$1"; shift
  for frames in "$@"; do
    rm -rf "$work/run" && cp -r "$save" "$work/run"
    "$game" --headless --frames "$frames" --save-dir "$work/run" --events "$work/events.jsonl" \
      2> "$work/log.txt" || fail "closed after $frames frames, the game exited with $?"
    grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/log.txt" && fail "closed after $frames frames, the sanitizer reported"
  done
  return 0
}

# A first run holds on the policy consent.
mkdir -p "$work/first"
"$game" --headless --frames 400 --save-dir "$work/first-probe" --events "$work/first.jsonl" 2> "$work/log.txt" ||
  fail "first run exited with $?"
hold=$(frame_of menu_open "$work/first.jsonl")
[ -n "$hold" ] || fail "the first run opened no menu"
close_at "$work/first" $(seq 1 3 $((hold + 6)))

# A run with the policy agreed goes on to the main part.
printf 'waitfor menu_open menu=Canvas_Policy timeout=30\ntap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor part_enter part=Main timeout=30\nquit\n' \
  > "$work/agree.txt"
"$game" --headless --frames 3000 --save-dir "$work/agreed" --script "$work/agree.txt" --events "$work/agree.jsonl" \
  2> "$work/log.txt" || fail "agreeing to the policy failed"
"$game" --headless --frames 400 --save-dir "$work/agreed" --events "$work/second.jsonl" 2> "$work/log.txt" ||
  fail "second run exited with $?"
main=$(grep -m1 '"event":"part_enter".*"part":"Main"' "$work/second.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/')
[ -n "$main" ] || fail "the second run did not reach the main part"
close_at "$work/agreed" $(seq 1 3 $((main + 6)))
echo "closed cleanly at every moment of the start-up (policy held at frame $hold, main part at frame $main)"
